/*
 * Finds the application's main window and sets its status control's text.
 */
#include "main_status.h"

void SetMainStatusText(const CString& text)
{
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr) {
        return;
    }
    main->SetDlgItemText(kMainStatusBoxId, text);
}
