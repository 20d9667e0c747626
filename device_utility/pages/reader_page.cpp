// The reader pages' shared part; see reader_page.h.
#include "reader_page.h"

#include "page_resource.h"
#include "page_support.h"

#include <utility>

namespace {

// Gives SwitchStateText the CString return type for its place in the m_statusRead entry.
CString SwitchText(std::int32_t state) {
    return SwitchStateText(state);
}

}  // namespace

IMPLEMENT_DYNAMIC(CReaderPage, CDevicePage)

BEGIN_MESSAGE_MAP(CReaderPage, CDevicePage)
ON_BN_CLICKED(ReaderResource::IDC_BUTTON_SET_CONTROL, &CReaderPage::ApplyReaderControl)
END_MESSAGE_MAP()

CReaderPage::CReaderPage(UINT templateId, PageHost& host, const Reader& reader, RefreshCycle refresh)
    : CDevicePage(templateId, host, std::move(refresh)),
      m_reader(reader),
      m_statusRead{reader.getStatus, {{ReaderResource::IDC_EDIT_READER_STATE, 0, SwitchText}}} {}

void CReaderPage::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    DDX_Control(pDX, ReaderResource::IDC_COMBO_READER_SWITCH, m_readerSwitch);
}

BOOL CReaderPage::OnInitDialog() {
    // The base call goes first: MFC's dialog initialisation runs DoDataExchange, which attaches
    // m_readerSwitch to its control, and the combo can only be filled after that.
    CDevicePage::OnInitDialog();
    FillComboBox(m_readerSwitch, {"Disable", "Enable"}, 0);
    return TRUE;
}

void CReaderPage::ReadReaderStatus() {
    ShowValueRead(*this, m_statusRead);
}

void CReaderPage::ApplyReaderControl() {
    // The combo position is itself the state code, 0 for "Disable" and 1 for "Enable", so
    // reordering the items in OnInitDialog would change what is sent.
    ReportSetting(m_reader.setControl(m_readerSwitch.GetCurSel()), m_reader.setSuccessText, m_reader.setFailureText,
                  [this] { ReadReaderStatus(); });
}
