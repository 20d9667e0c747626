#include "DialogConfigTab5.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab5::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

}  // namespace

CDialogConfigTab5::CDialogConfigTab5(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDialogConfigTab5::ReadRFIDStatus() {}

void CDialogConfigTab5::RefreshCardList() {}

BEGIN_MESSAGE_MAP(CDialogConfigTab5, CDialog)
END_MESSAGE_MAP()
