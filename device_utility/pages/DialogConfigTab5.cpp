#include "DialogConfigTab5.h"

#include <cstdint>

#include "TQR7300.h"
#include "main_status.h"
#include "rfid_card_records.h"

namespace {

enum : int {
    IDC_RFID_STATE = 1001,
    IDC_RFID_CARD_NUMBER = 1003,
    IDC_RFID_CARD_INDEX = 1032,
    IDC_RFID_READER_SWITCH = 1034,
    IDC_RFID_SET_CARD = 1035,
    IDC_RFID_SET_CONTROL = 1037,
    IDC_RFID_REFRESH = 1046,
    IDC_RFID_CARD_LIST = 1081,
};

using dlgkit::ControlKind;
using dlgkit::Style;

constexpr Style kEditStyle = Style::AutoHScroll | Style::Border | Style::TabStop;
constexpr Style kComboStyle = Style::DropDown | Style::Sort | Style::VScroll | Style::TabStop;
constexpr int kNoId = dlgkit::kNoControlId;

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab5::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8,
    {
        {ControlKind::Label, kNoId, "RFID :", {8, 10, 22, 8}},
        {ControlKind::Edit, IDC_RFID_STATE, "", {34, 7, 40, 14}, kEditStyle | Style::ReadOnly},
        {ControlKind::ComboBox, IDC_RFID_READER_SWITCH, "", {80, 7, 39, 272}, kComboStyle},
        {ControlKind::Button, IDC_RFID_SET_CONTROL, "Set", {125, 7, 50, 14}, Style::TabStop},
        {ControlKind::Label, kNoId, "RFID Index :", {8, 34, 42, 8}},
        {ControlKind::ComboBox, IDC_RFID_CARD_INDEX, "", {53, 34, 48, 253}, kComboStyle},
        {ControlKind::Button, IDC_RFID_SET_CARD, "Set RFID Card Number", {107, 29, 87, 22}, Style::TabStop},
        {ControlKind::Edit, IDC_RFID_CARD_NUMBER, "", {201, 33, 152, 14}, kEditStyle},
        {ControlKind::ListView, IDC_RFID_CARD_LIST, "", {7, 56, 382, 171},
         Style::ReportView | Style::AlignLeft | Style::Border | Style::TabStop},
        {ControlKind::Button, IDC_RFID_REFRESH, "Refresh", {394, 56, 65, 37}, Style::TabStop},
    }});

constexpr UINT kPauseBeforeReadBackMs = 100;

struct ListColumn {
    const char* heading;
    int width;
};
constexpr ListColumn kListColumns[] = {{"Num", 40}, {"Card Number", 100}};

const char* ReaderStateText(std::int32_t state)
{
    switch (state) {
    case 0:
        return "Disable";
    case 1:
        return "Enable";
    default:
        return "Undefined";
    }
}

CString CardIndexText(int index)
{
    CString text;
    text.Format("%02d", index + 1);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab5, CDialog)

CDialogConfigTab5::CDialogConfigTab5(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab5::~CDialogConfigTab5() = default;

void CDialogConfigTab5::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFID_STATE, m_readerState);
    DDX_Control(pDX, IDC_RFID_CARD_INDEX, m_cardIndex);
    DDX_Control(pDX, IDC_RFID_CARD_NUMBER, m_cardNumber);
    DDX_Control(pDX, IDC_RFID_READER_SWITCH, m_readerSwitch);
    DDX_Control(pDX, IDC_RFID_CARD_LIST, m_cardList);
}

BOOL CDialogConfigTab5::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_cardIndex.ResetContent();
    for (int i = 0; i < kRfidCardCount; ++i) {
        m_cardIndex.InsertString(i, CardIndexText(i));
    }
    m_cardIndex.SetCurSel(0);

    m_readerSwitch.ResetContent();
    m_readerSwitch.InsertString(0, "Disable");
    m_readerSwitch.InsertString(1, "Enable");
    m_readerSwitch.SetCurSel(0);

    m_cardList.DeleteAllItems();
    int column = 0;
    for (const ListColumn& c : kListColumns) {
        m_cardList.InsertColumn(column++, c.heading, LVCFMT_LEFT);
    }
    column = 0;
    for (const ListColumn& c : kListColumns) {
        m_cardList.SetColumnWidth(column++, c.width);
    }
    return TRUE;
}

void CDialogConfigTab5::ReadRFIDStatus()
{
    std::int32_t state = 0;
    if (GetRFIDStatus(&state) != 1) {
        m_readerState.SetWindowText("?");
        return;
    }
    m_readerState.SetWindowText(ReaderStateText(state));
}

void CDialogConfigTab5::StoreCardNumber()
{
    const int index = m_cardIndex.GetCurSel();
    char number[kRfidCardNumberBufferSize] = {};
    m_cardNumber.GetWindowText(number, kRfidCardNumberMaxLength + 1);
    if (SetRFIDKey(index, number, 1) != 1) {
        SetMainStatusText("Set RFID Key Failed!!!");
        return;
    }
    SetMainStatusText("Set RFID Key Success.");
    Sleep(kPauseBeforeReadBackMs);
    RefreshCardList();
}

void CDialogConfigTab5::ApplyRFIDControl()
{
    if (SetRFIDControl(m_readerSwitch.GetCurSel()) != 1) {
        SetMainStatusText("Set RFID Control Failed!!!");
        return;
    }
    SetMainStatusText("Set RFID Control Success.");
    Sleep(kPauseBeforeReadBackMs);
    ReadRFIDStatus();
}

void CDialogConfigTab5::RefreshCardList()
{
    m_cardList.DeleteAllItems();
    m_cardList.UpdateWindow();

    char records[kRfidCardCount * kRfidRecordSize] = {};
    if (GetRFIDKey(0, records, kRfidCardCount) != 1) {
        SetMainStatusText("Get all RFID key Failed!!!");
        return;
    }
    for (int i = 0; i < kRfidCardCount; ++i) {
        const int row = m_cardList.InsertItem(m_cardList.GetItemCount(), CardIndexText(i));
        m_cardList.SetItemText(row, 1, RfidCardNumberOfRecord(records, i));
    }
    SetMainStatusText("Get all RFID key Success.");
}

BEGIN_MESSAGE_MAP(CDialogConfigTab5, CDialog)
    ON_BN_CLICKED(IDC_RFID_SET_CARD, &CDialogConfigTab5::StoreCardNumber)
    ON_BN_CLICKED(IDC_RFID_SET_CONTROL, &CDialogConfigTab5::ApplyRFIDControl)
    ON_BN_CLICKED(IDC_RFID_REFRESH, &CDialogConfigTab5::RefreshCardList)
END_MESSAGE_MAP()
