// A small application with a main dialog, a child page and an About box,
// written against the dialog kit as the programs are, for the kit's tests.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kit_test {

constexpr UINT kAboutId = 100;
constexpr UINT kMainId = 502;
constexpr UINT kPageId = 503;
constexpr UINT kAboutStringId = 101;
constexpr UINT kAboutCommand = 0x0010;
constexpr UINT kIconId = 128;
constexpr UINT kAddLineMessage = WM_APP + 1;

// Control IDs of the main dialog.
enum : int {
    kCount = 1001,    // button: counts clicks into the status box
    kCombo = 1002,    // editable drop-down combo
    kStatus = 1003,   // read-only edit
    kLog = 1004,      // list box (not bound: reached through GetDlgItem)
    kTable = 1005,    // list view, report
    kTab = 1006,      // tab control, parent of the page
    kAddress = 1007,  // IP address control
    kProgress = 1008,
    kNotice = 1009,        // read-only edit drawn in red
    kDisabled = 1010,      // button created disabled
    kReadCombo = 1011,     // button: status "Selection n"
    kSleep = 1012,         // button: runs the onSleep hook
    kBoxes = 1013,         // button: a CWnd::MessageBox and an AfxMessageBox
    kSend = 1014,          // default push button
    kSorted = 1015,        // sorted drop-down list combo
    kHelpButton = 0xE146,  // ID_HELP: routed to the application's map
};

// Control IDs of the page.
enum : int {
    kPageEdit = 2001,
    kPageButton = 2002,
};

class CTestPage : public CDialog {
    DECLARE_DYNAMIC(CTestPage)
public:
    enum { IDD = kPageId };
    CTestPage() : CDialog(IDD) {}
    CEdit m_edit;
    int clicks = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBnClickedPageButton();
    DECLARE_MESSAGE_MAP()
};

class CTestAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CTestAboutDlg)
public:
    enum { IDD = kAboutId };
    CTestAboutDlg() : CDialog(IDD) {}

protected:
    DECLARE_MESSAGE_MAP()
};

class CTestMainDlg : public CDialog {
    DECLARE_DYNAMIC(CTestMainDlg)
public:
    enum { IDD = kMainId };
    explicit CTestMainDlg(CWnd* parent = nullptr);

    // Behaviour a test plugs in (all run on the UI thread).
    std::function<void(CTestMainDlg&)> onInit;
    std::function<void(CTestMainDlg&, UINT_PTR)> onTimer;
    std::function<void(CTestMainDlg&)> onSleep;
    std::function<void(CTestMainDlg&)> onDestroy;

    // What happened.
    int clicks = 0;
    int sendClicks = 0;
    std::vector<std::pair<UINT_PTR, DWORD>> ticks;  // timer ID, GetTickCount at the tick
    std::vector<int> tabChanges;                    // GetCurSel seen by each TCN_SELCHANGE
    int destroyCount = 0;

    void AddLine(const CString& line);  // appends to the list box (kLog)

    CComboBox m_combo;
    CComboBox m_sorted;
    CEdit m_status;
    CListCtrl m_table;
    CTabCtrl m_tab;
    CIPAddressCtrl m_address;
    CProgressCtrl m_progress;
    CEdit m_notice;
    CTestPage m_page;
    HICON m_hIcon;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnBnClickedCount();
    afx_msg void OnBnClickedReadCombo();
    afx_msg void OnBnClickedSleep();
    afx_msg void OnBnClickedBoxes();
    afx_msg void OnBnClickedSend();
    afx_msg void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnAddLineMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The application: runs the main dialog modally, as the programs do.
class CTestApp : public CWinAppEx {
public:
    std::function<void(CTestMainDlg&)> configure;  // before DoModal
    CTestMainDlg* dialog = nullptr;                // while it runs
    INT_PTR modalResult = 0;
    int helpCalls = 0;

    BOOL InitInstance() override;
    afx_msg void OnHelpCommand() { ++helpCalls; }

protected:
    DECLARE_MESSAGE_MAP()
};

}  // namespace kit_test
