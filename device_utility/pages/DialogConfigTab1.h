// The "Config 1" page (tab 0 of the device utility's main window): power
// management and RTC wake-up.
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab1 : public CDialog {
    DECLARE_DYNAMIC(CDialogConfigTab1)
public:
    enum { IDD = 129 };
    explicit CDialogConfigTab1(CWnd* pParent = nullptr);
    ~CDialogConfigTab1() override;

    // Reads every box once, one read per timer tick, from the first call on;
    // later calls do nothing.
    void StartRefreshCycle();

    // 1 once the refresh cycle has been started (never cleared).
    int m_nRefreshStarted = 0;
    // The next step of the refresh cycle.
    int m_nRefreshStep = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()
};
