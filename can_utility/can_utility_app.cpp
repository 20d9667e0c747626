#include "can_utility_app.h"

#include "command_line.h"
#include "main_dialog.h"

#include <cstdio>

BEGIN_MESSAGE_MAP(CTQR7300_CAN_UtilityApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTQR7300_CAN_UtilityApp::CTQR7300_CAN_UtilityApp() = default;

BOOL CTQR7300_CAN_UtilityApp::InitInstance() {
    INITCOMMONCONTROLSEX initControls;
    initControls.dwSize = sizeof(initControls);
    initControls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&initControls);

    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    const CommandLine options = ParseCommandLine(GetProgramArguments());
    if (options.help) {
        std::fputs(kUsageText, stdout);
        return FALSE;
    }
    if (!options.error.empty()) {
        // Standard error on Linux; a Windows program started from a shortcut
        // has none, so the message box says it too.
        std::fprintf(stderr, "%s: %s\n", GetAppName(), options.error.c_str());
        AfxMessageBox(options.error.c_str(), MB_OK);
        exitCode_ = 2;
        return FALSE;
    }

    CTQR7300_CAN_UtilityDlg dlg;
    dlg.SetPort(options.port.c_str());
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has closed: end the application instead of running a message loop.
    return FALSE;
}

int CTQR7300_CAN_UtilityApp::ExitInstance() {
    CWinAppEx::ExitInstance();
    return exitCode_;
}
