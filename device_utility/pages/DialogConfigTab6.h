// The "Tracker" page (tab 5 of the device utility's main window).
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab6 : public CDialog {
public:
    enum { IDD = 134 };
    explicit CDialogConfigTab6(CWnd* pParent = nullptr);

    // Actions the main window runs when the tab is first selected.
    void StartFirstRead();

    // Guards the first-time action; 0 at construction.
    int m_nFirstReadDone = 0;
    int m_nRefreshStep = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
