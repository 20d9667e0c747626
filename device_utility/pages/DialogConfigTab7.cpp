#include "DialogConfigTab7.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab7::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

}  // namespace

CDialogConfigTab7::CDialogConfigTab7(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDialogConfigTab7::StartRefreshCycle() {}

BEGIN_MESSAGE_MAP(CDialogConfigTab7, CDialog)
END_MESSAGE_MAP()
