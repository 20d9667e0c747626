// The application object of TQR7300_CAN_Utility: runs the main window as a
// modal dialog and ends when it closes.
#pragma once

#include "dialog_kit/dialog_kit.h"

class CTQR7300_CAN_UtilityApp : public CWinAppEx {
public:
    CTQR7300_CAN_UtilityApp();

    BOOL InitInstance() override;
    // 0, or 2 when the command line could not be used.
    int ExitInstance() override;

    DECLARE_MESSAGE_MAP()

private:
    int exitCode_ = 0;
};

// The program's one application object (application_object.cpp; tests make
// their own).
extern CTQR7300_CAN_UtilityApp theApp;
