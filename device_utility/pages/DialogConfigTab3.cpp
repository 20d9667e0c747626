#include "DialogConfigTab3.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab3::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

}  // namespace

CDialogConfigTab3::CDialogConfigTab3(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDialogConfigTab3::WriteSelectedRegister() {}

void CDialogConfigTab3::ReadSelectedRegister() {}

void CDialogConfigTab3::RefreshRegisterList() {}

BEGIN_MESSAGE_MAP(CDialogConfigTab3, CDialog)
END_MESSAGE_MAP()
