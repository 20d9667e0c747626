// The "GPIO" page (tab 6 of the device utility's main window).
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab7 : public CDialog {
public:
    enum { IDD = 135 };
    explicit CDialogConfigTab7(CWnd* pParent = nullptr);

    // Actions the main window runs when the tab is first selected.
    void StartRefreshCycle();

    // Guards the first-time action; 0 at construction.
    int m_nRefreshStarted = 0;
    int m_nRefreshStep = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
