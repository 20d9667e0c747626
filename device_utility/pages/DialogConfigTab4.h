// The "iButton" page (tab 3 of the device utility's main window): the key
// reader's switch and state, one key of the MCU's 50-key table shown and
// stored at a time, and the whole table as a list.
#pragma once

#include "page_resource.h"
#include "reader_page.h"

class CDialogConfigTab4 : public CReaderPage, public IButtonResource {
    DECLARE_DYNAMIC(CDialogConfigTab4)
public:
    // The first selection of the tab reads the reader's state, the selected
    // key and the key list, the device settling between the three.
    explicit CDialogConfigTab4(PageHost& host);

    // The steps of the first selection.
    void ReadiButtonStatus() { ReadReaderStatus(); }  // the reader's state into its box
    void ShowSelectedKey();                           // "Get iButton Key"
    void RefreshKeyList();                            // "Refresh"

    // The other button ("Set" is the reader page's ApplyReaderControl).
    void StoreSelectedKey();  // "Set iButton Key"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    // Upper row (the key read) and lower row (the key to store), by key byte.
    CEdit m_shownByte[8];
    CEdit m_storedByte[8];
    CListCtrl m_keyList;
};
