// The "iButton" page (tab 3 of the device utility's main window).
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab4 : public CDialog {
public:
    enum { IDD = 132 };
    explicit CDialogConfigTab4(CWnd* pParent = nullptr);

    // Actions the main window runs when the tab is first selected.
    void ReadiButtonStatus();
    void ShowSelectedKey();
    void RefreshKeyList();

    // Guards the first-time action; 0 at construction.
    int m_nRefreshStarted = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
