// The base of the device pages: a child dialog on the main window's
// tab control that reaches the status box and the settle pause through its
// host, reads the device by its refresh cycle and has one entry for the
// selection of its tab.
#pragma once

#include "dialog_kit/dialog_kit.h"
#include "page_host.h"
#include "refresh_cycle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDevicePage : public CDialog {
    DECLARE_DYNAMIC(CDevicePage)
public:
    CDevicePage(UINT templateId, PageHost& host, RefreshCycle refresh);

    // The main window calls this each time the page's tab is selected: it
    // starts the refresh cycle as the cycle's restart policy allows.
    void OnTabSelected() { StartRefreshCycle(); }
    // Starts the refresh cycle unless its restart policy says otherwise.
    void StartRefreshCycle();

    // The refresh cycle's state, for the tests.
    bool RefreshStarted() const { return m_refresh.Started(); }
    int RefreshStep() const { return m_refresh.NextStep(); }
    bool RefreshFinished() const { return m_refresh.Finished(); }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // The page's combo box `id`, bound to its control on first use (once
    // the page's window exists).
    CComboBox& Combo(int id);

    void ShowStatus(const CString& text) { m_host.ShowStatus(text); }
    void SettlePause() { m_host.SettlePause(); }

    // A setting's outcome: the success or failure text in the status box
    // and, after success, the settle pause and `readBack` (when there is
    // one), so that the page shows what the device now reports.
    void ReportSetting(std::int32_t result, const char* successText, const char* failureText,
                       const std::function<void()>& readBack = nullptr);

private:
    PageHost& m_host;
    RefreshCycle m_refresh;
    std::map<int, std::unique_ptr<CComboBox>> m_combos;
};

// The steps of a page whose refresh cycle runs each of its read routines
// once, in the order of its ReadRoutine enumeration.
template <typename Page>
std::vector<RefreshCycle::Step> EveryReadRoutine(Page& page) {
    std::vector<RefreshCycle::Step> steps;
    for (int routine = 0; routine < Page::kReadRoutineCount; ++routine) {
        steps.push_back([&page, routine] { page.Read(static_cast<typename Page::ReadRoutine>(routine)); });
    }
    return steps;
}
