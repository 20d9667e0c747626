// The main window of TQR7300_Utility (dialog 102): the pages of the page list
// (pages/page_list.h) on a tab control, the status box and "Save". It is the pages' host: they show their
// outcomes in its status box and pause through it.
#pragma once

#include "DialogConfigTab1.h"
#include "DialogConfigTab2.h"
#include "DialogConfigTab3.h"
#include "DialogConfigTab4.h"
#include "DialogConfigTab5.h"
#include "DialogConfigTab6.h"
#include "DialogConfigTab7.h"
#include "dialog_kit/dialog_kit.h"
#include "page_host.h"
#include "page_list.h"
#include "resource.h"

#include <memory>
#include <stdexcept>
#include <vector>

class CTQR7300_UtilityDlg : public CDialog, private PageHost {
public:
    enum { IDD = IDD_TQR7300_UTILITY_DIALOG };

    explicit CTQR7300_UtilityDlg(CWnd* pParent = nullptr);

    // The pages, for the code that works with them (window thread).
    CDialogConfigTab1& Config1Page() { return PageOf<CDialogConfigTab1>(); }
    CDialogConfigTab2& Config2Page() { return PageOf<CDialogConfigTab2>(); }
    CDialogConfigTab3& GSensorPage() { return PageOf<CDialogConfigTab3>(); }
    CDialogConfigTab4& IButtonPage() { return PageOf<CDialogConfigTab4>(); }
    CDialogConfigTab5& RfidPage() { return PageOf<CDialogConfigTab5>(); }
    CDialogConfigTab6& TrackerPage() { return PageOf<CDialogConfigTab6>(); }
    CDialogConfigTab7& GpioPage() { return PageOf<CDialogConfigTab7>(); }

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
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    // The page of that class; the page list has each class once.
    template <class Page>
    Page& PageOf() {
        for (const std::unique_ptr<CDevicePage>& page : m_pages) {
            if (auto* found = dynamic_cast<Page*>(page.get())) {
                return *found;
            }
        }
        throw std::logic_error("a page class missing from the page list");
    }

    HICON m_hIcon;
    CTabCtrl m_tab;
    CEdit m_status;
    // One page per row of PageList(), in tab order.
    std::vector<std::unique_ptr<CDevicePage>> m_pages;
};
