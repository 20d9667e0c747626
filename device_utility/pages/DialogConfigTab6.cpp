#include "DialogConfigTab6.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab6::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

}  // namespace

CDialogConfigTab6::CDialogConfigTab6(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDialogConfigTab6::StartFirstRead() {}

BEGIN_MESSAGE_MAP(CDialogConfigTab6, CDialog)
END_MESSAGE_MAP()
