#include "DialogConfigTab1.h"

namespace {

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab1::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, {}});

constexpr UINT_PTR kRefreshTimer = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab1, CDialog)

CDialogConfigTab1::CDialogConfigTab1(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab1::~CDialogConfigTab1() = default;

void CDialogConfigTab1::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CDialogConfigTab1::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

void CDialogConfigTab1::StartRefreshCycle()
{
    if (m_nRefreshStarted != 0) {
        return;
    }
    m_nRefreshStarted = 1;
    m_nRefreshStep = 0;
    SetTimer(kRefreshTimer, 0);
}

void CDialogConfigTab1::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRefreshTimer) {
        KillTimer(kRefreshTimer);
    }
    CDialog::OnTimer(nIDEvent);
}

BEGIN_MESSAGE_MAP(CDialogConfigTab1, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
