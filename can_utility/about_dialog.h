// The About box (dialog 100), opened from the system menu.
#ifndef TQR7300_CAN_UTILITY_ABOUT_DIALOG_H
#define TQR7300_CAN_UTILITY_ABOUT_DIALOG_H

#include "dialog_kit/dialog_kit.h"
#include "resource.h"

class CAboutDlg : public CDialog {
public:
    enum { IDD = IDD_ABOUTBOX };
    CAboutDlg();

protected:
    DECLARE_MESSAGE_MAP()
};

#endif
