#include "DialogConfigTab2.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab2::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

constexpr UINT_PTR kRefreshTimer = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab2, CDialog)

CDialogConfigTab2::CDialogConfigTab2(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab2::~CDialogConfigTab2() = default;

void CDialogConfigTab2::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CDialogConfigTab2::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDialogConfigTab2::StartRefreshCycle()
{
    if (m_nRefreshStarted != 0) {
        return;
    }
    m_nRefreshStarted = 1;
    m_nRefreshStep = 0;
    SetTimer(kRefreshTimer, 0);
}

void CDialogConfigTab2::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRefreshTimer) {
        KillTimer(kRefreshTimer);
    }
    CDialog::OnTimer(nIDEvent);
}

BEGIN_MESSAGE_MAP(CDialogConfigTab2, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
