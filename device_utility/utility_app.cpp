#include "utility_app.h"

#include "main_dialog.h"

BEGIN_MESSAGE_MAP(CTQR7300_UtilityApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CTQR7300_UtilityApp::CTQR7300_UtilityApp() = default;

BOOL CTQR7300_UtilityApp::InitInstance() {
    INITCOMMONCONTROLSEX initControls;
    initControls.dwSize = sizeof(initControls);
    initControls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&initControls);

    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    // Only named; the program stores nothing under it.
    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    CTQR7300_UtilityDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The dialog has closed: end the application instead of running a message loop.
    return FALSE;
}
