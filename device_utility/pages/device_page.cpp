// The device pages' base; see device_page.h.
#include "device_page.h"

#include <utility>

IMPLEMENT_DYNAMIC(CDevicePage, CDialog)

BEGIN_MESSAGE_MAP(CDevicePage, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CDevicePage::CDevicePage(UINT templateId, PageHost& host, RefreshCycle refresh)
    : CDialog(templateId, nullptr), m_host(host), m_refresh(std::move(refresh)) {}

void CDevicePage::StartRefreshCycle() {
    m_refresh.Start(*this, m_host);
}

// The map keeps one heap-allocated object for each control ID, so a returned reference stays valid
// as long as the page does, even when other combos are added later.
CComboBox& CDevicePage::Combo(int id) {
    std::unique_ptr<CComboBox>& combo = m_combos[id];
    if (!combo) {
        combo = std::make_unique<CComboBox>();
        CDataExchange binding(this, FALSE);
        DDX_Control(&binding, id, *combo);
    }
    return *combo;
}

void CDevicePage::OnTimer(UINT_PTR nIDEvent) {
    // Ticks with another timer ID skip the refresh step but still reach the base handler below.
    if (nIDEvent == RefreshCycle::kTimerId) {
        m_refresh.Tick(*this);
    }
    CDialog::OnTimer(nIDEvent);
}

void CDevicePage::ReportSetting(std::int32_t result, const char* successText, const char* failureText,
                                const std::function<void()>& readBack) {
    // Only 1 counts as success. Zero or a negative result shows the failure text and leaves out
    // both the pause and the read-back.
    if (result != 1) {
        ShowStatus(failureText);
        return;
    }
    ShowStatus(successText);
    if (readBack) {
        SettlePause();
        readBack();
    }
}
