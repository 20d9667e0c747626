// The "iButton" page (tab 3 of the device utility's main window): the key
// reader's switch and state, one key of the MCU's 50-key table shown and
// stored at a time, and the whole table as a list.
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab4 : public CDialog {
    DECLARE_DYNAMIC(CDialogConfigTab4)
public:
    enum { IDD = 132 };
    explicit CDialogConfigTab4(CWnd* pParent = nullptr);
    ~CDialogConfigTab4() override;

    // Actions the main window runs when the tab is first selected.
    void ReadiButtonStatus();  // the reader's state into its box
    void ShowSelectedKey();    // "Get iButton Key"
    void RefreshKeyList();     // "Refresh"

    // The other two buttons.
    void StoreSelectedKey();     // "Set iButton Key"
    void ApplyiButtonControl();  // "Set"

    // Guards the first-time action; 0 at construction. Only the main window
    // reads and sets it.
    int m_nRefreshStarted = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_readerState;
    CComboBox m_keyIndex;
    CComboBox m_readerSwitch;
    // Upper row (the key read) and lower row (the key to store), by key byte.
    CEdit m_shownByte[8];
    CEdit m_storedByte[8];
    CListCtrl m_keyList;
};
