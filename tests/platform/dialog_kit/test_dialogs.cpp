/*
 * Supplies the dialog templates and the handlers of the test application. The static resource
 * objects are not referred to by name again; dialogs and strings are reached through their IDs.
 * InitInstance creates the main dialog, lets the test's configure function install hooks, and runs
 * it modally; OnInitDialog then binds and fills the controls, creates the page and calls onInit
 * last. From there the message maps lead to handlers that record what happened in public members
 * or call a hook, and tests read those members or the controls.
 */
#include "test_dialogs.h"

namespace kit_test {

using dlgkit::ControlKind;
using dlgkit::DialogStyle;
using dlgkit::Style;

static const dlgkit::StringResource kAboutString(kAboutStringId, "&About kit_test...");

// CTestAboutDlg maps no handler for the OK button, so closing the box is left to CDialog.
static const dlgkit::DialogResource kAboutDialog({
    kAboutId,
    "About kit_test",
    180,
    62,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::ModalFrame,
    "MS Shell Dlg",
    8,
    {
        {ControlKind::Icon, IDC_STATIC, "128", {14, 14, 21, 20}},
        {ControlKind::Label, IDC_STATIC, "kit_test, Version 1.0", {42, 14, 114, 8}},
        {ControlKind::Button, IDOK, "OK", {123, 41, 50, 14}, Style::DefaultButton | Style::TabStop},
    },
});

// Each entry gives kind, ID, text, position with size, and styles. The IDs must agree with the
// message map and DoDataExchange below. The group box at 315, 110 with size 80 by 100 reaches to
// 395, 210 and so encloses the address, progress, notice, disabled and help controls.
static const dlgkit::DialogResource kMainDialog({
    kMainId,
    "kit_test",
    400,
    260,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::MinimizeBox | DialogStyle::ModalFrame |
        DialogStyle::AppWindow,
    "MS Shell Dlg",
    8,
    {
        {ControlKind::Button, kCount, "Count", {7, 7, 50, 14}, Style::TabStop},
        {ControlKind::ComboBox, kCombo, "", {60, 7, 60, 100}, Style::DropDown | Style::VScroll | Style::Sort},
        {ControlKind::Edit, kStatus, "", {7, 240, 300, 14}, Style::ReadOnly | Style::AutoHScroll | Style::Border},
        {ControlKind::ListBox, kLog, "", {7, 30, 180, 80}, Style::Border | Style::VScroll},
        {ControlKind::ListView, kTable, "", {200, 30, 190, 80}, Style::ReportView | Style::AlignLeft | Style::Border},
        {ControlKind::Tab, kTab, "", {7, 115, 300, 120}},
        {ControlKind::IpAddress, kAddress, "", {320, 115, 70, 15}},
        {ControlKind::Progress, kProgress, "", {320, 135, 70, 8}, Style::Border},
        {ControlKind::Edit, kNotice, "", {320, 150, 70, 14}, Style::ReadOnly | Style::Hidden},
        {ControlKind::Button, kDisabled, "Disabled", {320, 170, 50, 14}, Style::Disabled},
        {ControlKind::Button, kReadCombo, "Read", {125, 7, 40, 14}},
        {ControlKind::Button, kSleep, "Sleep", {170, 7, 40, 14}},
        {ControlKind::Button, kBoxes, "Boxes", {215, 7, 40, 14}},
        {ControlKind::Button, kSend, "Send", {260, 7, 40, 14}, Style::DefaultButton},
        {ControlKind::ComboBox, kSorted, "", {305, 7, 60, 60}, Style::DropDownList | Style::Sort},
        {ControlKind::Button, kHelpButton, "Help", {320, 190, 50, 14}},
        {ControlKind::GroupBox, IDC_STATIC, "Group", {315, 110, 80, 100}},
    },
});

// Has the child style because it is created inside the tab control, not run modally. The size
// given here is replaced by MoveWindow in the main dialog's OnInitDialog.
static const dlgkit::DialogResource kPageDialog({
    kPageId,
    "",
    290,
    90,
    DialogStyle::Child,
    "MS Shell Dlg",
    8,
    {
        {ControlKind::Edit, kPageEdit, "page", {7, 7, 100, 14}, Style::Border},
        {ControlKind::Button, kPageButton, "Page", {110, 7, 40, 14}},
    },
});

// ---- CTestPage -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTestPage, CDialog)

BEGIN_MESSAGE_MAP(CTestPage, CDialog)
ON_BN_CLICKED(kPageButton, &CTestPage::OnBnClickedPageButton)
END_MESSAGE_MAP()

void CTestPage::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPageEdit, m_edit);
}

// Counts on the page's own member, apart from the main dialog's clicks, and relies on m_edit
// having been bound by DoDataExchange.
void CTestPage::OnBnClickedPageButton() {
    ++clicks;
    m_edit.SetWindowText("page clicked");
}

// ---- CTestAboutDlg ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTestAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CTestAboutDlg, CDialog)
END_MESSAGE_MAP()

// ---- CTestMainDlg ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTestMainDlg, CDialog)

BEGIN_MESSAGE_MAP(CTestMainDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(kCount, &CTestMainDlg::OnBnClickedCount)
ON_BN_CLICKED(kReadCombo, &CTestMainDlg::OnBnClickedReadCombo)
ON_BN_CLICKED(kSleep, &CTestMainDlg::OnBnClickedSleep)
ON_BN_CLICKED(kBoxes, &CTestMainDlg::OnBnClickedBoxes)
ON_BN_CLICKED(kSend, &CTestMainDlg::OnBnClickedSend)
ON_NOTIFY(TCN_SELCHANGE, kTab, &CTestMainDlg::OnTcnSelchangeTab)
ON_MESSAGE(kAddLineMessage, &CTestMainDlg::OnAddLineMessage)
END_MESSAGE_MAP()

CTestMainDlg::CTestMainDlg(CWnd* parent) : CDialog(IDD, parent) {
    // Without an application object the icon stays null, so the dialog can still be constructed.
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(kIconId) : nullptr;
}

void CTestMainDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCombo, m_combo);
    DDX_Control(pDX, kSorted, m_sorted);
    DDX_Control(pDX, kStatus, m_status);
    DDX_Control(pDX, kTable, m_table);
    DDX_Control(pDX, kTab, m_tab);
    DDX_Control(pDX, kAddress, m_address);
    DDX_Control(pDX, kProgress, m_progress);
    DDX_Control(pDX, kNotice, m_notice);
}

BOOL CTestMainDlg::OnInitDialog() {
    // Must come first: it leads to DoDataExchange, and until that has run the control members are
    // not attached to any window.
    CDialog::OnInitDialog();

    CString aboutMenu;
    if (aboutMenu.LoadString(kAboutStringId) && !aboutMenu.IsEmpty()) {
        // FALSE asks for the window's own copy of the menu, which may be changed; TRUE would put
        // the default menu back.
        CMenu* systemMenu = GetSystemMenu(FALSE);
        systemMenu->AppendMenu(MF_SEPARATOR);
        systemMenu->AppendMenu(MF_STRING, kAboutCommand, aboutMenu);
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // Explicit positions: the template's sort style does not reorder them.
    m_combo.ResetContent();
    m_combo.InsertString(0, "Charlie");
    m_combo.InsertString(1, "Alpha");
    m_combo.InsertString(2, "Bravo");
    // Selects Alpha, which stands at 1 only because of the explicit positions; in sorted order it
    // would be at 0.
    m_combo.SetCurSel(1);

    m_table.DeleteAllItems();
    m_table.InsertColumn(0, "Num", LVCFMT_LEFT);
    m_table.InsertColumn(1, "Name", LVCFMT_LEFT);
    m_table.SetColumnWidth(0, 40);
    m_table.SetColumnWidth(1, 110);

    m_tab.InsertItem(0, "One");
    m_tab.InsertItem(1, "Two");
    m_tab.InsertItem(2, "Three");
    m_tab.SetCurSel(0);

    m_address.SetAddress(0);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_notice.SetWindowText("Low battery");

    // The page: a child of the tab control, placed in its display area.
    m_page.Create(kPageId, &m_tab);
    CRect area;
    m_tab.GetClientRect(&area);
    // The page's parent is the tab control, so these are the tab's client coordinates. A client
    // area of 300 by 200 puts the page at 1, 41 with size 298 by 158.
    area.top += 41;
    area.left += 1;
    area.right -= 1;
    area.bottom -= 1;
    m_page.MoveWindow(area.left, area.top, area.Width(), area.Height(), TRUE);
    // Tab 0 is selected at the start, and OnTcnSelchangeTab shows the page for index 1 only.
    m_page.ShowWindow(SW_HIDE);

    // Called last, so the hook finds all controls filled and may start timers or threads. Calling
    // an empty std::function would throw, hence the test.
    if (onInit) {
        onInit(*this);
    }
    return TRUE;
}

void CTestMainDlg::AddLine(const CString& line) {
    CListBox* log = static_cast<CListBox*>(GetDlgItem(kLog));
    // Dropping the oldest line first keeps the list at three: with a, b, c, adding d removes a and
    // inserts d at index 2.
    if (log->GetCount() >= 3) {
        log->DeleteString(0);
    }
    log->InsertString(log->GetCount(), line);
}

void CTestMainDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0x0012 still matches 0x0010. The kAboutCommand value must therefore keep those bits zero.
    if ((nID & 0xFFF0) == kAboutCommand) {
        CTestAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CTestMainDlg::OnPaint() {
    if (IsIconic()) {
        // Constructing the paint DC also validates the window; without that, WM_PAINT would keep
        // coming.
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centres the icon, with an odd gap rounded up: width 41 and icon 32 give (41 - 32 + 1) /
        // 2 = 5.
        const int x = (rect.Width() - cxIcon + 1) / 2;
        const int y = (rect.Height() - cyIcon + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

HCURSOR CTestMainDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

// The hook may block here, for example to wait for a worker. WM_DESTROY arrives before the child
// windows are destroyed, so the status box still exists for the text set at the end.
void CTestMainDlg::OnDestroy() {
    CDialog::OnDestroy();
    ++destroyCount;
    if (onDestroy) {
        onDestroy(*this);
    }
    m_status.SetWindowText("Close.\r\n");
}

void CTestMainDlg::OnTimer(UINT_PTR nIDEvent) {
    // Recorded before the hook runs, so the hook already finds its own tick in the list.
    ticks.emplace_back(nIDEvent, GetTickCount());
    if (onTimer) {
        onTimer(*this, nIDEvent);
    }
    CDialog::OnTimer(nIDEvent);
}

HBRUSH CTestMainDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The colour is set after the base call, so that nothing the base sets on the DC replaces it.
    // Other controls keep the base's colours.
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == kNotice) {
        pDC->SetTextColor(RGB(255, 0, 0));
    }
    return brush;
}

void CTestMainDlg::OnBnClickedCount() {
    ++clicks;
    CString text;
    text.Format("Clicked %d", clicks);
    m_status.SetWindowText(text);
}

void CTestMainDlg::OnBnClickedReadCombo() {
    CString text;
    // GetCurSel gives -1 when no item is selected; straight after OnInitDialog the text is
    // "Selection 1".
    text.Format("Selection %d", m_combo.GetCurSel());
    m_status.SetWindowText(text);
}

void CTestMainDlg::OnBnClickedSleep() {
    // The hook runs inside the click handler, so the UI thread handles no further posted input
    // until it returns, unless the hook pumps messages itself.
    if (onSleep) {
        onSleep(*this);
    }
}

void CTestMainDlg::OnBnClickedBoxes() {
    // Modal, so the second box appears only after this one has been dismissed.
    MessageBox("From the window");
    AfxMessageBox("From the application", MB_OK | MB_ICONWARNING);
}

void CTestMainDlg::OnBnClickedSend() {
    ++sendClicks;
}

void CTestMainDlg::OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult) {
    // The notification comes after the change, so this is the newly chosen tab; moving from 0 to 1
    // records 1 and shows the page.
    tabChanges.push_back(m_tab.GetCurSel());
    m_page.ShowWindow(m_tab.GetCurSel() == 1 ? SW_SHOW : SW_HIDE);
    if (pNMHDR != nullptr && pNMHDR->idFrom != static_cast<UINT_PTR>(kTab)) {
        tabChanges.push_back(-100);  // would show a wrong notification header
    }
    *pResult = 0;
}

LRESULT CTestMainDlg::OnAddLineMessage(WPARAM wParam, LPARAM lParam) {
    // The text is read through the sender's pointer, which must stay valid until this returns.
    // SendMessage ensures that by waiting; a posted message would not.
    AddLine(reinterpret_cast<const char*>(lParam));
    // Returning wParam + 1 proves both directions: a sender passing 41 gets 42.
    return static_cast<LRESULT>(wParam) + 1;
}

// ---- CTestApp --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTestApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CTestApp::OnHelpCommand)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance() {
    INITCOMMONCONTROLSEX controls;
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    CWinAppEx::InitInstance();
    AfxEnableControlContainer();
    SetRegistryKey(_T("Local AppWizard-Generated Applications"));

    CTestMainDlg dlg;
    m_pMainWnd = &dlg;
    // Valid only while dlg lives on this stack frame, so it is set before configure and cleared
    // once DoModal returns.
    dialog = &dlg;
    if (configure) {
        // Runs before the window exists, the last chance to install onInit in time for
        // OnInitDialog.
        configure(dlg);
    }
    modalResult = dlg.DoModal();
    dialog = nullptr;
    // FALSE ends the application after the dialog instead of entering the main message loop.
    return FALSE;
}

}  // namespace kit_test
