// The self-test's dialog program: every control kind of the dialog kit in one
// dialog built from a template, two pages in a tab, an About box, timers,
// workers that hand work to the UI thread, and a message box.
#include "selftest_dialog.h"

#include "dialog_kit/dialog_kit.h"
#include "dialog_kit/win32/win32_backend.h"
#include "selftest_native.h"

#include <cstdio>
#include <string>

namespace selftest {
namespace {

using dlgkit::ControlKind;
using dlgkit::DialogStyle;
using dlgkit::Style;

// The icon items of the main and About templates name this icon by the text "128", so the number
// and those texts change together.
constexpr int kIconId = 128;
constexpr int kAboutMenuText = 101;
constexpr UINT kTickTimer = 1;
// Five ticks take the progress bar exactly to its end: CheckIpAndProgress leaves a range of 0 to
// 10 and a step of 2, and 5 * 2 = 10.
constexpr int kLastTick = 5;

// ---- resources ---------------------------------------------------------------------------

dlgkit::IconPicture MakeIconPicture() {
    // A blue tile with a white frame and a yellow diagonal, corners transparent.
    dlgkit::IconPicture picture;
    picture.size = 32;
    // The corner character '.' has no palette entry; it stands for a transparent pixel. Colours
    // are written with red in the top byte, unlike a Win32 COLORREF.
    picture.palette = {{'b', 0x1F4E99}, {'w', 0xFFFFFF}, {'y', 0xFFD200}};
    for (int y = 0; y < 32; ++y) {
        std::string row(32, 'b');
        for (int x = 0; x < 32; ++x) {
            // Two by two pixels in each corner (x and y in 0, 1, 30, 31). They also meet the
            // frame's condition below, so they must be tested first. The diagonal comes last so
            // that the three-pixel frame stays white; in row 10 it covers x = 8 to 12.
            const bool corner = (x < 2 || x > 29) && (y < 2 || y > 29);
            if (corner) {
                row[x] = '.';
            } else if (x < 3 || x > 28 || y < 3 || y > 28) {
                row[x] = 'w';
            } else if (x - y >= -2 && x - y <= 2) {
                row[x] = 'y';
            }
        }
        picture.rows.push_back(row);
    }
    return picture;
}

// The code below reaches the resources by ID (LoadIcon, LoadString, the template IDs given to
// CDialog) and not through these objects' names.
const dlgkit::IconResource kIconResource(kIconId, MakeIconPicture());
const dlgkit::StringResource kAboutMenu(kAboutMenuText, "&About the self-test...");

// Positions and sizes are dialog units. CheckEditsAndWindows repeats the size 400 by 262, and the
// checks rely on the items' starting texts, list entries and styles, so edit both sides together.
// The height of 80 given to the combo boxes includes the dropped-down list. The hidden edit
// kSelfTestResults carries the summary of the checks.
const dlgkit::DialogResource kMainDialog(
    {kMainTemplate,
     kMainCaption,
     400,
     262,
     DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::MinimizeBox | DialogStyle::ModalFrame |
         DialogStyle::AppWindow,
     "MS Shell Dlg",
     8,
     {
         {ControlKind::Icon, kIcon, "128", {7, 7, 21, 20}},
         {ControlKind::Label, IDC_STATIC, "Items", {36, 10, 30, 8}},
         {ControlKind::ComboBox,
          kCombo,
          "",
          {68, 8, 60, 80},
          Style::DropDown | Style::VScroll | Style::TabStop,
          {"alpha", "beta"}},
         {ControlKind::ComboBox,
          kSortedCombo,
          "",
          {134, 8, 60, 80},
          Style::DropDownList | Style::Sort | Style::VScroll | Style::TabStop,
          {"pear", "apple", "fig"}},
         {ControlKind::Button, kAskButton, "Ask", {202, 7, 40, 14}, Style::TabStop},
         {ControlKind::Button, kWorkerButton, "Start worker", {246, 7, 60, 14}, Style::TabStop},
         {ControlKind::Button, kDisabledButton, "Disabled", {310, 7, 50, 14}, Style::Disabled | Style::TabStop},
         {ControlKind::Edit,
          kEdit,
          "typed here",
          {36, 30, 120, 14},
          Style::AutoHScroll | Style::Border | Style::TabStop},
         {ControlKind::Edit,
          kMultiLineEdit,
          "",
          {162, 30, 60, 30},
          Style::MultiLine | Style::AutoVScroll | Style::VScroll | Style::Border},
         {ControlKind::IpAddress, kIpAddress, "", {228, 30, 100, 14}, Style::TabStop},
         {ControlKind::Progress, kProgress, "", {228, 48, 100, 10}, Style::Border},
         {ControlKind::Label, kTicks, "ticks: 0", {336, 32, 56, 8}},
         {ControlKind::GroupBox, IDC_STATIC, "Lists", {7, 64, 386, 100}},
         {ControlKind::ListBox, kLog, "", {14, 76, 150, 82}, Style::Border | Style::VScroll | Style::NoIntegralHeight},
         {ControlKind::ListView,
          kListView,
          "",
          {172, 76, 214, 82},
          Style::ReportView | Style::SingleSelection | Style::Border | Style::TabStop},
         {ControlKind::Tab, kTab, "", {7, 170, 250, 70}, Style::TabStop},
         {ControlKind::Edit, kStatus, "", {265, 170, 128, 14}, Style::ReadOnly | Style::AutoHScroll | Style::Border},
         {ControlKind::Label, kRedLabel, "Drawn in red", {265, 190, 80, 8}},
         {ControlKind::Edit,
          kSelfTestResults,
          "",
          {265, 204, 20, 10},
          Style::Hidden | Style::ReadOnly | Style::MultiLine},
         {ControlKind::Button, kCloseButton, "Close", {343, 241, 50, 14}, Style::TabStop},
     }});

// The size here is only a starting value: CreatePages moves both pages to the display area of the
// tab control.
const dlgkit::DialogResource kPageOne(
    {kPageOneTemplate,
     "",
     240,
     44,
     DialogStyle::Child,
     "MS Shell Dlg",
     8,
     {
         {ControlKind::Label, IDC_STATIC, "Page one", {6, 6, 60, 8}},
         {ControlKind::Edit, kPageOneEdit, "page one edit", {6, 18, 100, 14}, Style::Border | Style::AutoHScroll},
     }});

// The font differs from the main dialog's on purpose of the check in CreatePages, which expects
// this page to use Tahoma 9. CheckNestedDialogs also creates this template directly in the dialog.
const dlgkit::DialogResource kPageTwo(
    {kPageTwoTemplate,
     "",
     240,
     44,
     DialogStyle::Child,
     "Tahoma",
     9,
     {
         {ControlKind::Label, IDC_STATIC, "Page two", {6, 6, 60, 8}},
         {ControlKind::Button, kPageTwoButton, "Page button", {6, 18, 60, 14}, Style::TabStop},
     }});

// CSelfEndingDlg uses this template too, so a change here also affects the nested dialogs that run
// during initialisation.
const dlgkit::DialogResource kAboutBox(
    {kAboutTemplate,
     "About dialog_kit_win32_selftest",
     180,
     62,
     DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::ModalFrame,
     "MS Shell Dlg",
     8,
     {
         {ControlKind::Icon, IDC_STATIC, "128", {14, 14, 21, 20}},
         {ControlKind::Label, IDC_STATIC, "Dialog kit self-test, Version 1.0", {42, 14, 130, 8}},
         {ControlKind::Label, IDC_STATIC, "Win32 backend", {42, 26, 130, 8}},
         {ControlKind::Button, IDOK, "OK", {123, 41, 50, 14}, Style::DefaultButton | Style::TabStop},
     }});

// ---- checks made inside the program ------------------------------------------------------

struct Results {
    int passed = 0;
    // Becomes the program's exit code through ExitInstance.
    int failed = 0;
    // Each line ends in CR LF because the text is shown in a multi-line edit.
    std::string failures;
};

Results g_results;

// Counts one check. A failure is kept for the results edit and also written to standard output,
// flushed at once so that the line is there even if the program ends abruptly afterwards. Text
// that does not fit the buffer is cut.
bool Record(bool ok, const char* what, int line) {
    if (ok) {
        ++g_results.passed;
    } else {
        ++g_results.failed;
        char text[300];
        std::snprintf(text, sizeof text, "FAILED (dialog) line %d: %s\r\n", line, what);
        g_results.failures += text;
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
    return ok;
}

// Evaluates the condition exactly once and in every build, so many checks do real work inside it,
// such as inserting the rows that later checks count. Removing a check can therefore remove a
// step.
#define EXPECT(cond) Record((cond), #cond, __LINE__)

std::string TextOf(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text.str();
}

// ---- dialogs ----------------------------------------------------------------------------

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(kAboutTemplate) {}
};

// Ends itself from its timer, in the way `endByDestroy` says: EndDialog with
// a result, or DestroyWindow without one (DoModal then gives -1).
class CSelfEndingDlg : public CDialog {
public:
    // Both ways of ending are driven by the same timer, so CheckNestedDialogs can expect the same
    // tick count from each.
    explicit CSelfEndingDlg(bool endByDestroy) : CDialog(kAboutTemplate), m_endByDestroy(endByDestroy) {}
    // Public, like m_destroyed, because CheckNestedDialogs reads both after DoModal has returned;
    // the object outlives its window.
    int m_ticks = 0;
    bool m_destroyed = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The timer belongs to this window, so its ID cannot clash with a timer of the main
        // dialog. Its ticks arrive through the message loop of DoModal.
        SetTimer(7, 10);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR) {
        // Ticks 1 and 2 return here; the third goes on and ends the dialog, which leaves m_ticks
        // at 3.
        if (++m_ticks < 3) {
            return;
        }
        // Stopped while the window still exists, and before the dialog ends, so no further tick
        // can raise the count or end it twice.
        KillTimer(7);
        if (m_endByDestroy) {
            DestroyWindow();
        } else {
            // A value unlike IDOK (1), IDCANCEL (2) and the -1 of the other way, so the caller can
            // tell that it came from here.
            EndDialog(42);
        }
    }
    afx_msg void OnDestroy() { m_destroyed = true; }
    DECLARE_MESSAGE_MAP()

private:
    bool m_endByDestroy;
};

// The handlers are not virtual: without its entry here, a handler is never called.
BEGIN_MESSAGE_MAP(CSelfEndingDlg, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CPage : public CDialog {
public:
    explicit CPage(UINT templateId) : CDialog(templateId) {}
};

// The main dialog. OnInitDialog runs the inside checks and leaves the controls in a known state;
// after that each handler writes what it saw to the status edit, where a driver outside the
// process can read it.
class CSelfTestDlg : public CDialog {
public:
    // Loads the icon through the application object, which must therefore exist before the dialog
    // is constructed.
    CSelfTestDlg() : CDialog(kMainTemplate), m_hIcon(AfxGetApp()->LoadIcon(kIconId)) {}

    // Inserting at the current count appends. Touches the list box, so the worker functions do not
    // call it directly but hand the call to the UI thread.
    void AddLogLine(const std::string& line) { m_log.InsertString(m_log.GetCount(), line.c_str()); }

protected:
    // Binds the members to the template's controls. The base class's OnInitDialog triggers it, so
    // the members cannot be used before that call, and a new control member needs a line here.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kCombo, m_combo);
        DDX_Control(pDX, kSortedCombo, m_sorted);
        DDX_Control(pDX, kEdit, m_edit);
        DDX_Control(pDX, kMultiLineEdit, m_multiLine);
        DDX_Control(pDX, kIpAddress, m_ip);
        DDX_Control(pDX, kProgress, m_progress);
        DDX_Control(pDX, kLog, m_log);
        DDX_Control(pDX, kListView, m_list);
        DDX_Control(pDX, kTab, m_tab);
        DDX_Control(pDX, kStatus, m_status);
    }

    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon() { return m_hIcon; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnComboChange();
    afx_msg void OnSortedComboChange();
    afx_msg void OnEditChange();
    afx_msg void OnAsk();
    afx_msg void OnStartWorker();
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void CheckCombos();
    void CheckListBox();
    void CheckListView();
    void CheckTab();
    void CheckIpAndProgress();
    void CheckEditsAndWindows();
    void CreatePages();
    void CheckNestedDialogs();
    // Replaces the whole text, so the edit shows only the latest event.
    void SetStatus(const std::string& text) { m_status.SetWindowText(text.c_str()); }

    HICON m_hIcon;
    CComboBox m_combo;
    CComboBox m_sorted;
    CEdit m_edit;
    CEdit m_multiLine;
    CIPAddressCtrl m_ip;
    CProgressCtrl m_progress;
    CListBox m_log;
    CListCtrl m_list;
    CTabCtrl m_tab;
    CEdit m_status;
    // The pages are members so that they live as long as the tab control that holds their windows.
    CPage m_pageOne{kPageOneTemplate};
    CPage m_pageTwo{kPageTwoTemplate};
    int m_ticks = 0;
    // False while the checks run, so that their own changes to the edit do not show up in the
    // status text.
    bool m_initialised = false;
};

// Lets the functions handed over by the workers reach the dialog. OnInitDialog sets it before any
// worker can be started.
CSelfTestDlg* g_dialog = nullptr;

// Windows sends CBN_SELCHANGE and TCN_SELCHANGE for a user's choice but not for a selection set by
// message, so the checks do not run those handlers. EN_CHANGE does follow a text set by the
// program, hence m_initialised.
BEGIN_MESSAGE_MAP(CSelfTestDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_WM_CTLCOLOR()
ON_CBN_SELCHANGE(kCombo, &CSelfTestDlg::OnComboChange)
ON_CBN_SELCHANGE(kSortedCombo, &CSelfTestDlg::OnSortedComboChange)
ON_EN_CHANGE(kEdit, &CSelfTestDlg::OnEditChange)
ON_BN_CLICKED(kAskButton, &CSelfTestDlg::OnAsk)
ON_BN_CLICKED(kWorkerButton, &CSelfTestDlg::OnStartWorker)
ON_NOTIFY(TCN_SELCHANGE, kTab, &CSelfTestDlg::OnTabChange)
END_MESSAGE_MAP()

void CSelfTestDlg::CheckCombos() {
    // Editable drop-down, template items "alpha", "beta".
    EXPECT(m_combo.GetCount() == 2);
    EXPECT(m_combo.GetCurSel() == CB_ERR);
    EXPECT(m_combo.InsertString(1, "gamma") == 1);   // alpha gamma beta
    EXPECT(m_combo.InsertString(-1, "delta") == 3);  // ... delta at the end
    // The list holds four items here, so 4 would be the last valid insert position.
    EXPECT(m_combo.InsertString(9, "beyond") == CB_ERR);
    EXPECT(m_combo.SetCurSel(2) == 2);
    EXPECT(m_combo.GetCurSel() == 2);
    EXPECT(TextOf(m_combo) == "beta");
    // Case is ignored, but the whole text must match: "BETA" finds "beta", "bet" does not. The
    // start index -1 searches from the top.
    EXPECT(m_combo.FindStringExact(-1, "BETA") == 2);
    EXPECT(m_combo.FindStringExact(-1, "bet") == CB_ERR);
    CString item;
    m_combo.GetLBText(1, item);
    EXPECT(item == "gamma");
    EXPECT(m_combo.GetLBTextLen(3) == 5);
    // Returns the number of items left, 4 - 1 = 3. The selection follows its item from index 2 to
    // 1.
    EXPECT(m_combo.DeleteString(0) == 3);  // gamma beta delta; "beta" stays selected
    EXPECT(m_combo.GetCurSel() == 1);
    EXPECT(m_combo.DeleteString(7) == CB_ERR);
    // An index out of range is an error and also clears the selection and the edit field. A tab
    // control keeps its selection in that case, see CheckTab.
    EXPECT(m_combo.SetCurSel(7) == CB_ERR);
    EXPECT(m_combo.GetCurSel() == CB_ERR);
    EXPECT(TextOf(m_combo).empty());
    // Rebuilds the list that stays for the rest of the run: alpha, beta, gamma, with alpha
    // selected.
    m_combo.ResetContent();
    EXPECT(m_combo.GetCount() == 0);
    for (const char* text : {"alpha", "beta", "gamma"}) {
        m_combo.InsertString(m_combo.GetCount(), text);
    }
    EXPECT(m_combo.SetCurSel(0) == 0);

    // Sorted drop-down list, template items "pear", "apple", "fig".
    CString first;
    CString last;
    m_sorted.GetLBText(0, first);
    m_sorted.GetLBText(2, last);
    EXPECT(first == "apple");
    EXPECT(last == "pear");
    // The sorted list is apple, fig, pear, so banana goes to index 1 and moves fig to 2, which the
    // next line selects regardless of case.
    EXPECT(m_sorted.AddString("banana") == 1);
    EXPECT(m_sorted.SelectString(-1, "FIG") == 2);
}

void CSelfTestDlg::CheckListBox() {
    EXPECT(m_log.GetCount() == 0);
    EXPECT(m_log.AddString("one") == 0);
    EXPECT(m_log.InsertString(-1, "three") == 1);
    EXPECT(m_log.InsertString(1, "two") == 1);
    EXPECT(m_log.InsertString(4, "beyond") == LB_ERR);
    EXPECT(m_log.InsertString(0, "Grüße €") == 0);
    CString text;
    m_log.GetText(0, text);
    EXPECT(text == "Grüße €");
    // Lengths count UTF-8 bytes: ü and ß take two each and the euro sign three, so these 7
    // characters give 11.
    EXPECT(m_log.GetTextLen(0) == static_cast<int>(std::string("Grüße €").size()));
    m_log.GetText(2, text);
    EXPECT(text == "two");
    EXPECT(m_log.SetCurSel(3) == 3);
    EXPECT(m_log.GetCurSel() == 3);
    // Four lines become three, and the selected "three" moves from index 3 to 2.
    EXPECT(m_log.DeleteString(0) == 3);
    EXPECT(m_log.GetCurSel() == 2);  // still "three"
    EXPECT(m_log.GetTopIndex() == 0);
    EXPECT(m_log.DeleteString(3) == LB_ERR);
    // Leaves the log empty, so the lines seen later are those of the workers.
    m_log.ResetContent();
    EXPECT(m_log.GetCount() == 0);
    EXPECT(m_log.GetCurSel() == LB_ERR);
}

void CSelfTestDlg::CheckListView() {
    EXPECT(m_list.GetColumnCount() == 0);
    EXPECT(m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 90) == 0);
    EXPECT(m_list.InsertColumn(1, "Value", LVCFMT_LEFT, 120) == 1);
    EXPECT(m_list.GetColumnCount() == 2);
    EXPECT(m_list.GetColumnWidth(1) == 120);
    EXPECT(m_list.SetColumnWidth(1, 100));
    EXPECT(m_list.GetColumnWidth(1) == 100);
    EXPECT(!m_list.SetColumnWidth(5, 10));
    EXPECT(m_list.InsertItem(0, "row two") == 0);
    // Inserted at 0 as well, so it pushes "row two" down to index 1.
    EXPECT(m_list.InsertItem(0, "row one") == 0);
    EXPECT(m_list.InsertItem(9, "Grüße €") == 2);  // past the end: appended
    EXPECT(m_list.InsertItem(-1, "negative") == -1);
    EXPECT(m_list.GetItemCount() == 3);
    EXPECT(m_list.SetItemText(0, 1, "1"));
    EXPECT(m_list.SetItemText(1, 1, "2"));
    EXPECT(m_list.SetItemText(2, 1, "3"));
    EXPECT(!m_list.SetItemText(3, 1, "no row"));
    EXPECT(!m_list.SetItemText(0, 2, "no column"));
    EXPECT(m_list.GetItemText(1, 0) == "row two");
    EXPECT(m_list.GetItemText(2, 0) == "Grüße €");
    EXPECT(m_list.GetItemText(2, 1) == "3");
    EXPECT(m_list.GetItemText(5, 0).IsEmpty());
    // Long enough to show that reading an item is not limited to a short fixed buffer. The row is
    // deleted again, which leaves the three rows numbered 1 to 3 in the second column.
    std::string longText(600, 'x');
    EXPECT(m_list.InsertItem(3, longText.c_str()) == 3);
    EXPECT(m_list.GetItemText(3, 0).str() == longText);
    EXPECT(m_list.DeleteItem(3));
    EXPECT(!m_list.DeleteItem(3));
    EXPECT(m_list.GetItemCount() == 3);
}

void CSelfTestDlg::CheckTab() {
    EXPECT(m_tab.GetItemCount() == 0);
    EXPECT(m_tab.GetCurSel() == -1);
    EXPECT(m_tab.InsertItem(0, "First") == 0);
    EXPECT(m_tab.GetCurSel() == 0);  // the first tab is the selected one
    EXPECT(m_tab.InsertItem(1, "Second") == 1);
    EXPECT(m_tab.GetItemCount() == 2);
    // Returns the previously selected index, not the new one as a combo box does: selecting 1
    // gives 0, and selecting 0 again below gives 1.
    EXPECT(m_tab.SetCurSel(1) == 0);
    EXPECT(m_tab.GetCurSel() == 1);
    EXPECT(m_tab.SetCurSel(5) == -1);
    EXPECT(m_tab.GetCurSel() == 1);
    EXPECT(m_tab.SetCurSel(0) == 1);
    CRect item;
    EXPECT(m_tab.GetItemRect(1, &item));
    EXPECT(item.Width() > 0 && item.Height() > 0);
    CRect first;
    m_tab.GetItemRect(0, &first);
    // A selected tab is drawn slightly larger than the others and may overlap its neighbour, so up
    // to 4 pixels are allowed.
    EXPECT(item.left >= first.right - 4);  // side by side
    EXPECT(!m_tab.GetItemRect(2, &item));
    CRect display;
    m_tab.GetClientRect(&display);
    const CRect whole = display;
    // FALSE turns the control's rectangle into the area left for a page. The rectangle is changed
    // in place, which is why a copy was taken first. The top must move below the tabs, while the
    // sides lose less than 20 pixels.
    m_tab.AdjustRect(FALSE, &display);
    EXPECT(display.top > whole.top + item.Height() / 2);
    EXPECT(display.Width() < whole.Width() && display.Width() > whole.Width() - 20);
}

void CSelfTestDlg::CheckIpAndProgress() {
    EXPECT(m_ip.IsBlank());
    // Starts at 1 so that the check for 0 proves that GetAddress wrote to it. The return value is
    // the number of fields filled in.
    DWORD address = 1;
    EXPECT(m_ip.GetAddress(address) == 0);
    EXPECT(address == 0);
    m_ip.SetAddress(10, 0, 0, 1);
    BYTE f0 = 0, f1 = 0, f2 = 0, f3 = 0;
    EXPECT(m_ip.GetAddress(f0, f1, f2, f3) == 4);
    EXPECT(f0 == 10 && f1 == 0 && f2 == 0 && f3 == 1);
    EXPECT(!m_ip.IsBlank());
    m_ip.ClearAddress();
    EXPECT(m_ip.IsBlank());
    m_ip.SetAddress(static_cast<DWORD>(0xC0A80114));  // 192.168.1.20
    EXPECT(m_ip.GetAddress(address) == 4);
    EXPECT(address == 0xC0A80114);

    m_progress.SetRange(0, 200);
    int lower = -1, upper = -1;
    m_progress.GetRange(lower, upper);
    EXPECT(lower == 0 && upper == 200);
    EXPECT(m_progress.SetPos(50) == 0);
    EXPECT(m_progress.GetPos() == 50);
    // Returns the old position, 50, although the new one is beyond the range.
    EXPECT(m_progress.SetPos(500) == 50);
    EXPECT(m_progress.GetPos() == 200);  // clamped to the range
    // Sets up the bar for the ticks: from 0 to 10 in steps of 2.
    m_progress.SetRange32(0, 10);
    m_progress.SetPos(0);
    m_progress.SetStep(2);
}

void CSelfTestDlg::CheckEditsAndWindows() {
    m_edit.SetWindowText("hello world");
    m_edit.SetSel(0, 5);
    m_edit.ReplaceSel("HELLO");
    EXPECT(TextOf(m_edit) == "HELLO world");
    int start = -1, end = -1;
    m_edit.GetSel(start, end);
    EXPECT(start == 5 && end == 5);
    // Positions count UTF-8 bytes: "Grüße" is 7 bytes in 5 characters.
    m_edit.SetWindowText("Grüße!");
    m_edit.SetSel(0, 7);
    m_edit.ReplaceSel("Hi");
    EXPECT(TextOf(m_edit) == "Hi!");
    m_edit.SetWindowText(u"\u00c4rger");
    EXPECT(TextOf(m_edit) == "Ärger");
    // Again in bytes: Ä takes two, so five characters give 6.
    EXPECT(m_edit.GetWindowTextLength() == 6);
    // Room for three bytes and the terminator: the two of Ä and the "r".
    char buffer[4] = {};
    EXPECT(m_edit.GetWindowText(buffer, 4) == 3);
    EXPECT(std::string(buffer) == "Är");
    // Restores the template's text, so the edit looks untouched when the dialog appears.
    m_edit.SetWindowText("typed here");

    m_multiLine.SetWindowText("a\r\nbb\r\nccc");
    EXPECT(m_multiLine.GetLineCount() == 3);
    EXPECT(m_multiLine.GetLineText(1) == "bb");
    char line[8] = {};
    EXPECT(m_multiLine.GetLine(2, line, 8) == 3);
    // The length is given explicitly because, as with EM_GETLINE, the copied line is not relied on
    // to end with a terminator.
    EXPECT(std::string(line, 3) == "ccc");
    EXPECT(m_multiLine.GetLineText(3).IsEmpty());
    EXPECT(m_multiLine.SetReadOnly(TRUE));

    CWnd* label = GetDlgItem(kRedLabel);
    EXPECT(label != nullptr && label->GetDlgCtrlID() == kRedLabel);
    EXPECT(GetDlgItem(9999) == nullptr);
    // ShowWindow reports the label's own visible flag, which is set although the dialog is not on
    // the screen yet; IsWindowVisible needs the ancestors to be visible too. The label is shown
    // again at the end, since it has to be painted later.
    EXPECT(label != nullptr && label->ShowWindow(SW_HIDE) != FALSE);  // was visible
    EXPECT(label != nullptr && !label->IsWindowVisible());
    EXPECT(label != nullptr && label->ShowWindow(SW_SHOW) == FALSE);
    CWnd* disabled = GetDlgItem(kDisabledButton);
    EXPECT(disabled != nullptr && !disabled->IsWindowEnabled());
    EXPECT(GetDlgItem(kAskButton)->IsWindowEnabled());
    EXPECT(!GetDlgItem(kSelfTestResults)->IsWindowVisible());

    // Four by eight dialog units are one average character of the dialog's font, so the result is
    // the base unit in pixels.
    CRect units(0, 0, 4, 8);
    MapDialogRect(&units);
    EXPECT(units.right >= 4 && units.bottom >= 8);
    CRect client;
    GetClientRect(&client);
    // The template's size describes the client area, without caption and frame.
    CRect expected(0, 0, 400, 262);
    MapDialogRect(&expected);
    EXPECT(client.Width() == expected.Width() && client.Height() == expected.Height());
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    EXPECT(window.PtInRect(origin) || (origin.x == window.left && origin.y == window.top));

    EXPECT(std::string(AfxGetAppName()) == kProgramName);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT(now.wYear >= 2024 && now.wMonth >= 1 && now.wMonth <= 12);
    EXPECT(GetSystemMetrics(SM_CXICON) > 0);
}

// Needs the tabs from CheckTab, because the row of tabs decides how much room a page gets. The
// pages are children of the tab control, so its client coordinates can be passed to MoveWindow as
// they are. Page one is shown to match the selected first tab; page two stays hidden until
// OnTabChange.
void CSelfTestDlg::CreatePages() {
    EXPECT(m_pageOne.Create(kPageOneTemplate, &m_tab));
    EXPECT(m_pageTwo.Create(kPageTwoTemplate, &m_tab));
    EXPECT(m_pageOne.GetParent() == &m_tab);
    EXPECT(!m_pageOne.IsWindowVisible());  // created hidden
    CRect area;
    m_tab.GetClientRect(&area);
    m_tab.AdjustRect(FALSE, &area);
    m_pageOne.MoveWindow(&area);
    m_pageTwo.MoveWindow(&area);
    // Shown, though not yet visible: the dialog itself appears after its
    // initialisation.
    EXPECT(m_pageOne.ShowWindow(SW_SHOW) == FALSE);
    EXPECT(!m_pageOne.IsWindowVisible());
    EXPECT(m_pageOne.GetDlgItem(kPageOneEdit) != nullptr);
    EXPECT(GetDlgItem(kPageOneEdit) == nullptr);                 // a page's control is not the dialog's
    EXPECT(UsesFont(m_pageTwo.GetNativeHandle(), "Tahoma", 9));  // a font of its own
}

void CSelfTestDlg::CheckNestedDialogs() {
    // Modal loops nested in this dialog's initialisation run their own timers.
    CSelfEndingDlg ended(false);
    EXPECT(ended.DoModal() == 42);
    EXPECT(ended.m_ticks == 3 && ended.m_destroyed);
    EXPECT(ended.m_hWnd == nullptr);
    CSelfEndingDlg destroyed(true);
    EXPECT(destroyed.DoModal() == -1);
    EXPECT(destroyed.m_ticks == 3 && destroyed.m_destroyed);

    // A child dialog destroyed on its own: its window goes, and with it the
    // object's handle.
    CPage page(kPageTwoTemplate);
    EXPECT(page.Create(kPageTwoTemplate, this));
    // Copied first, because DestroyWindow clears m_hWnd and the check below still needs the old
    // handle.
    const HWND handle = page.m_hWnd;
    EXPECT(::IsWindow(handle));
    EXPECT(page.GetDlgItem(kPageTwoButton) != nullptr);
    EXPECT(page.DestroyWindow());
    EXPECT(!::IsWindow(handle));
    EXPECT(page.m_hWnd == nullptr);
    EXPECT(page.GetDlgItem(kPageTwoButton) == nullptr);
}

// The order matters: the base class binds the controls, CheckTab adds the tabs that CreatePages
// needs, and the tick timer starts only after the nested dialogs, whose message loops would
// otherwise already deliver its ticks.
BOOL CSelfTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    g_dialog = this;

    CString about;
    if (about.LoadString(kAboutMenuText) && !about.IsEmpty()) {
        // FALSE asks for this window's own copy of the system menu, which may be changed; TRUE
        // would reset it to the default.
        CMenu* menu = GetSystemMenu(FALSE);
        if (menu != nullptr) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, kAboutCommand, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    EXPECT(HasWindowIcons(GetNativeHandle()));
    EXPECT(AnswersDragIconWithItsIcon(GetNativeHandle()));
    EXPECT(SystemMenuEndsWith(GetNativeHandle(), kAboutCommand, "&About the self-test..."));
    // "MS Shell Dlg" is the shell's dialog font, "MS Shell Dlg 2".
    EXPECT(UsesFont(GetNativeHandle(), "MS Shell Dlg", 8));

    CheckCombos();
    CheckListBox();
    CheckListView();
    CheckTab();
    CheckIpAndProgress();
    CheckEditsAndWindows();
    CreatePages();
    CheckNestedDialogs();

    EXPECT(SetTimer(kTickTimer, 40, nullptr) == kTickTimer);
    // From here on, changes to the edit are reported in the status text.
    m_initialised = true;
    SetStatus("ready");

    // Covers the checks made so far. Later failures, from the timer or the workers, appear only on
    // standard output and in the exit code.
    CString summary;
    summary.Format("%d passed, %d failed\r\n", g_results.passed, g_results.failed);
    summary += g_results.failures.c_str();
    SetDlgItemText(kSelfTestResults, summary);
    // Lets Windows give the focus to the first control that can take it.
    return TRUE;
}

void CSelfTestDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing; the command's own ID must have them zero. Other commands must reach the base
    // class, or moving, minimising and closing would stop working.
    if ((nID & 0xFFF0) == kAboutCommand) {
        CAboutDlg about;
        // Does not return until the box is closed, so the status changes only then.
        const INT_PTR result = about.DoModal();
        CString text;
        text.Format("about closed %d", static_cast<int>(result));
        SetStatus(text.str());
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CSelfTestDlg::OnPaint() {
    // The paint DC is created only in this branch, because the base class does its own painting in
    // the other one.
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        const int cxIcon = GetSystemMetrics(SM_CXICON);
        const int cyIcon = GetSystemMetrics(SM_CYICON);
        CRect rect;
        GetClientRect(&rect);
        // Centres the icon, rounding the half pixel up: a width of 37 and an icon of 32 give (37 -
        // 32 + 1) / 2 = 3.
        dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, m_hIcon);
    } else {
        CDialog::OnPaint();
    }
}

void CSelfTestDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTickTimer) {
        return;
    }
    ++m_ticks;
    m_progress.StepIt();
    CString text;
    text.Format("ticks: %d", m_ticks);
    SetDlgItemText(kTicks, text);
    // At the fifth tick the timer is stopped, so the label rests at "ticks: 5". The second
    // KillTimer must fail because the timer is already gone.
    if (m_ticks >= kLastTick) {
        EXPECT(KillTimer(kTickTimer));
        EXPECT(!KillTimer(kTickTimer));
    }
}

HBRUSH CSelfTestDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Called first, so that the red set below is not overwritten by the default colours. The brush
    // it returns still paints the background.
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == kRedLabel) {
        pDC->SetTextColor(RGB(255, 0, 0));
    }
    return brush;
}

void CSelfTestDlg::OnComboChange() {
    CString text;
    text.Format("combo %d selection %d", kCombo, m_combo.GetCurSel());
    SetStatus(text.str());
}

void CSelfTestDlg::OnSortedComboChange() {
    CString item;
    // The index refers to the sorted order, not to the order of the template.
    m_sorted.GetLBText(m_sorted.GetCurSel(), item);
    SetStatus("sorted " + item.str());
}

void CSelfTestDlg::OnEditChange() {
    if (m_initialised) {
        SetStatus("edit: " + TextOf(m_edit));
    }
}

// The worker of "Ask": while the message box is open, hands a line to the UI
// thread, which must run it inside the box's own message loop.
UINT PostDuringBox(LPVOID param) {
    // The worker receives the window handle rather than the dialog object, which belongs to the UI
    // thread.
    HWND window = static_cast<HWND>(param);
    // Gives the message box time to open while OnAsk waits in it.
    Sleep(300);
    EXPECT(dlgkit::PostToWindowThread(window, [] { g_dialog->AddLogLine("posted during box"); }));
    return 0;
}

void CSelfTestDlg::OnAsk() {
    // Started before the box, because AfxMessageBox returns only once it is answered. The status
    // then shows the button's ID, for example "answer 1" for OK.
    EXPECT(AfxBeginThread(&PostDuringBox, m_hWnd) != nullptr);
    const int answer = AfxMessageBox("Proceed with the check?", MB_OKCANCEL | MB_ICONQUESTION);
    CString text;
    text.Format("answer %d", answer);
    SetStatus(text.str());
}

// Three waiting hand-offs, two queued ones, then a waiting one that reports
// how many of the first three ran.
UINT HandOffWorker(LPVOID param) {
    HWND window = static_cast<HWND>(param);
    int sent = 0;
    for (int i = 0; i < 3; ++i) {
        // Captured by value, so each function handed over owns its text. The queued ones below
        // need this, as they may run after the loop's variable is gone.
        const std::string line = "send " + std::to_string(i);
        if (dlgkit::SendToWindowThread(window, [line] { g_dialog->AddLogLine(line); })) {
            ++sent;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const std::string line = "post " + std::to_string(i);
        EXPECT(dlgkit::PostToWindowThread(window, [line] { g_dialog->AddLogLine(line); }));
    }
    // Reads "worker done, sent 3" when all three waiting hand-offs ran. Nothing here checks its
    // place in the log relative to the two queued lines.
    const std::string done = "worker done, sent " + std::to_string(sent);
    EXPECT(dlgkit::SendToWindowThread(window, [done] { g_dialog->AddLogLine(done); }));
    return 0;
}

void CSelfTestDlg::OnStartWorker() {
    // Must not wait for the worker: the waiting hand-offs need this thread's message loop, so both
    // threads would block each other.
    EXPECT(AfxBeginThread(&HandOffWorker, m_hWnd) != nullptr);
}

void CSelfTestDlg::OnTabChange(NMHDR* pNMHDR, LRESULT* pResult) {
    // The notification arrives after the switch, so this is already the new tab. Both pages are
    // set every time, which leaves at most one shown.
    const int selection = m_tab.GetCurSel();
    m_pageOne.ShowWindow(selection == 0 ? SW_SHOW : SW_HIDE);
    m_pageTwo.ShowWindow(selection == 1 ? SW_SHOW : SW_HIDE);
    CString text;
    text.Format("tab %d from %d", selection, pNMHDR != nullptr ? static_cast<int>(pNMHDR->idFrom) : -1);
    SetStatus(text.str());
    *pResult = 0;
}

// ---- the application ---------------------------------------------------------------------

class CSelfTestApp : public CWinApp {
public:
    BOOL InitInstance() override {
        // The control classes must be registered before the dialog is created, since its template
        // uses them.
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        CWinApp::InitInstance();
        SetRegistryKey("Local AppWizard-Generated Applications");
        CSelfTestDlg dialog;
        m_pMainWnd = &dialog;
        const INT_PTR result = dialog.DoModal();
        // Closing the main dialog must end it like Cancel, and the application must then no longer
        // report a main window, although m_pMainWnd was set above.
        EXPECT(result == IDCANCEL);
        EXPECT(AfxGetMainWnd() == nullptr);
        // The dialog has already run, so no further message loop is wanted.
        return FALSE;
    }
    // Zero means that every check passed, including those made after the summary was written.
    int ExitInstance() override { return g_results.failed; }
};

}  // namespace

int RunSelfTestDialog() {
    // RunProgram is not given the application object, so it has to exist before that call; being
    // static, it also lasts until the process ends.
    static CSelfTestApp app;
    std::printf("self-test dialog running\n");
    std::fflush(stdout);
    // Kept until the process ends, as the programs' entry point does.
    dlgkit::Backend* backend = dlgkit::win32::CreateBackend().release();
    return dlgkit::RunProgram(*backend);
}

}  // namespace selftest
