// The main window of TQR7300_Utility (dialog 102): the seven pages on a tab
// control, the status box and "Save". It is the pages' host: they show their
// outcomes in its status box and pause through it.
#pragma once

#include <array>

#include "DialogConfigTab1.h"
#include "DialogConfigTab2.h"
#include "DialogConfigTab3.h"
#include "DialogConfigTab4.h"
#include "DialogConfigTab5.h"
#include "DialogConfigTab6.h"
#include "DialogConfigTab7.h"
#include "dialog_kit/dialog_kit.h"
#include "page_host.h"
#include "resource.h"

class CTQR7300_UtilityDlg : public CDialog, private PageHost {
public:
    enum { IDD = IDD_TQR7300_UTILITY_DIALOG };

    explicit CTQR7300_UtilityDlg(CWnd* pParent = nullptr);

    // Number of pages, one per tab.
    static constexpr int kPageCount = 7;

    // The pages, for the code that works with them (window thread).
    CDialogConfigTab1& Config1Page() { return m_tab1; }
    CDialogConfigTab2& Config2Page() { return m_tab2; }
    CDialogConfigTab3& GSensorPage() { return m_tab3; }
    CDialogConfigTab4& IButtonPage() { return m_tab4; }
    CDialogConfigTab5& RfidPage() { return m_tab5; }
    CDialogConfigTab6& TrackerPage() { return m_tab6; }
    CDialogConfigTab7& GpioPage() { return m_tab7; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnTcnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBnClickedSave();

    DECLARE_MESSAGE_MAP()

private:
    // PageHost: the status box and the settle pause.
    void ShowStatus(const CString& text) override;
    void SettlePause() override;

    void CreatePages();
    void PlacePages();

    HICON m_hIcon;
    CTabCtrl m_tab;
    CDialogConfigTab1 m_tab1;
    CDialogConfigTab2 m_tab2;
    CDialogConfigTab3 m_tab3;
    CDialogConfigTab4 m_tab4;
    CDialogConfigTab5 m_tab5;
    CDialogConfigTab6 m_tab6;
    CDialogConfigTab7 m_tab7;
    CEdit m_status;

    // The tabs in tab order: text, the page's dialog template and the page.
    struct PageTab {
        const char* text;
        UINT templateId;
        CDevicePage& page;
    };
    const std::array<PageTab, kPageCount> m_pages;
};
