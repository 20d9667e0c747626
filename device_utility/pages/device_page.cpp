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

void CDevicePage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == RefreshCycle::kTimerId) {
        m_refresh.Tick(*this);
    }
    CDialog::OnTimer(nIDEvent);
}

void CDevicePage::ReportSetting(std::int32_t result, const char* successText, const char* failureText,
                                const std::function<void()>& readBack) {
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
