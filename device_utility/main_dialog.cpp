// Main window: start-up (pages, library version, connection), the system
// menu, painting and shutdown.
#include "main_dialog.h"

#include "TQR7300.h"
#include "about_dialog.h"

namespace {

// The tab items are made this much taller than the control would make them.
constexpr int kTabItemExtraHeight = 20;

// Margins of the page area inside the tab control's client area (pixels).
constexpr int kPageMarginTop = 41;
constexpr int kPageMarginLeft = 1;
constexpr int kPageMarginRight = 1;
constexpr int kPageMarginBottom = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CTQR7300_UtilityDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB_PAGES, &CTQR7300_UtilityDlg::OnTcnSelchangeTab)
ON_BN_CLICKED(IDC_BUTTON_SAVE, &CTQR7300_UtilityDlg::OnBnClickedSave)
END_MESSAGE_MAP()

CTQR7300_UtilityDlg::CTQR7300_UtilityDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {
    for (const PageListEntry& entry : PageList()) {
        m_pages.push_back(entry.make(*this));
    }
}

void CTQR7300_UtilityDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB_PAGES, m_tab);
    DDX_Control(pDX, IDC_EDIT_STATUS, m_status);
}

BOOL CTQR7300_UtilityDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CString aboutMenu;
    if (aboutMenu.LoadString(IDS_ABOUTBOX) && !aboutMenu.IsEmpty()) {
        CMenu* systemMenu = GetSystemMenu(FALSE);
        if (systemMenu != nullptr) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    for (int i = 0; i < PageCount(); ++i) {
        m_tab.InsertItem(i, PageList()[i].tabText);
    }
    m_tab.SetCurSel(0);

    CRect itemRect;
    m_tab.GetItemRect(0, &itemRect);
    m_tab.SetItemSize(CSize(itemRect.Width(), itemRect.Height() + kTabItemExtraHeight));

    CreatePages();
    PlacePages();

    m_pages[0]->ShowWindow(SW_SHOW);
    for (int i = 1; i < PageCount(); ++i) {
        m_pages[i]->ShowWindow(SW_HIDE);
    }

    int32_t major = 0;
    int32_t minor = 0;
    Get_DLL_Version(&major, &minor);
    CString version;
    version.Format("DLL ver : %d.%d", static_cast<int>(major), static_cast<int>(minor));
    m_status.SetWindowText(version);

    if (Connect() != 1) {
        MessageBox("Connect to device failed!!!", nullptr, MB_OK);
    }

    // Config 1 reads the device at once, connected or not: a failed connect
    // shows up as the pages' failure texts.
    for (int i = 0; i < PageCount(); ++i) {
        if (PageList()[i].readsAtStart) {
            m_pages[i]->StartRefreshCycle();
        }
    }
    return TRUE;
}

void CTQR7300_UtilityDlg::CreatePages() {
    for (int i = 0; i < PageCount(); ++i) {
        m_pages[i]->Create(PageList()[i].templateId, &m_tab);
    }
}

// Every page fills the tab control's client area below the (enlarged) tab
// items, one pixel in from the other edges.
void CTQR7300_UtilityDlg::PlacePages() {
    CRect pageRect;
    m_tab.GetClientRect(&pageRect);
    pageRect.top += kPageMarginTop;
    pageRect.left += kPageMarginLeft;
    pageRect.right -= kPageMarginRight;
    pageRect.bottom -= kPageMarginBottom;
    for (const std::unique_ptr<CDevicePage>& page : m_pages) {
        page->MoveWindow(pageRect.left, pageRect.top, pageRect.Width(), pageRect.Height(), TRUE);
    }
}

void CTQR7300_UtilityDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// Minimised, the window shows the program icon centred in its client area.
void CTQR7300_UtilityDlg::OnPaint() {
    if (!PaintMinimisedIcon(m_hIcon)) {
        CDialog::OnPaint();
    }
}

// The system asks for the cursor to show while the minimised window is dragged.
HCURSOR CTQR7300_UtilityDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

void CTQR7300_UtilityDlg::OnDestroy() {
    CDialog::OnDestroy();
    Disconnect();
}

void CTQR7300_UtilityDlg::OnBnClickedSave() {
    ShowStatus(SetFlashUpdate() == 1 ? "Update Flash Success." : "Update Flash Failed!!!");
}

void CTQR7300_UtilityDlg::OnTcnSelchangeTab(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    for (const std::unique_ptr<CDevicePage>& page : m_pages) {
        page->ShowWindow(SW_HIDE);
    }

    int selection = m_tab.GetCurSel();
    if (selection < 0 || selection >= PageCount()) {
        // No tab selected: back to Config 1.
        m_tab.SetCurSel(0);
        selection = 0;
    }
    m_pages[selection]->ShowWindow(SW_SHOW);
    m_pages[selection]->OnTabSelected();

    if (pResult != nullptr) {
        *pResult = 0;
    }
}

void CTQR7300_UtilityDlg::ShowStatus(const CString& text) {
    m_status.SetWindowText(text);
}

void CTQR7300_UtilityDlg::SettlePause() {
    Sleep(kDeviceSettleMs);
}
