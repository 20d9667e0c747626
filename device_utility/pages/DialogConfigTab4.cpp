#include "DialogConfigTab4.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab4::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

}  // namespace

CDialogConfigTab4::CDialogConfigTab4(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDialogConfigTab4::ReadiButtonStatus() {}

void CDialogConfigTab4::ShowSelectedKey() {}

void CDialogConfigTab4::RefreshKeyList() {}

BEGIN_MESSAGE_MAP(CDialogConfigTab4, CDialog)
END_MESSAGE_MAP()
