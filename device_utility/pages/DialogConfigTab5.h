// The "RFID" page (tab 4 of the device utility's main window).
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab5 : public CDialog {
public:
    enum { IDD = 133 };
    explicit CDialogConfigTab5(CWnd* pParent = nullptr);

    // Actions the main window runs when the tab is first selected.
    void ReadRFIDStatus();
    void RefreshCardList();

    // Guards the first-time action; 0 at construction.
    int m_nRefreshStarted = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
