// The About box (dialog 100), opened from the system menu.
#pragma once

#include "dialog_kit/dialog_kit.h"
#include "resource.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};
