// The "G-Sensor" page (tab 2 of the device utility's main window).
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab3 : public CDialog {
public:
    enum { IDD = 131 };
    explicit CDialogConfigTab3(CWnd* pParent = nullptr);

    // Actions the main window runs when the tab is first selected.
    void WriteSelectedRegister();
    void ReadSelectedRegister();
    void RefreshRegisterList();

    // Guards the first-time action; 0 at construction.
    int m_nRefreshStarted = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
