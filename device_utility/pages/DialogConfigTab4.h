// The "iButton" page (tab 3 of the device utility's main window): the key
// reader's switch and state, one key of the MCU's 50-key table shown and
// stored at a time, and the whole table as a list.
#pragma once

#include "device_page.h"

class CDialogConfigTab4 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab4)
public:
    enum { IDD = 132 };

    // Control IDs of dialog 132. The upper row of key byte boxes shows the
    // key read, the lower row holds the key to store.
    enum ControlId {
        IDC_EDIT_READER_STATE = 1001,
        IDC_EDIT_SHOWN_CRC = 1002,
        IDC_EDIT_SHOWN_SERIAL1 = 1003,
        IDC_EDIT_SHOWN_FAMILY = 1004,
        IDC_EDIT_STORED_CRC = 1005,
        IDC_EDIT_STORED_SERIAL1 = 1006,
        IDC_EDIT_STORED_FAMILY = 1007,
        IDC_EDIT_STORED_SERIAL2 = 1008,
        IDC_EDIT_STORED_SERIAL3 = 1009,
        IDC_EDIT_STORED_SERIAL4 = 1010,
        IDC_EDIT_STORED_SERIAL5 = 1011,
        IDC_EDIT_STORED_SERIAL6 = 1012,
        IDC_EDIT_SHOWN_SERIAL2 = 1013,
        IDC_EDIT_SHOWN_SERIAL3 = 1014,
        IDC_EDIT_SHOWN_SERIAL4 = 1015,
        IDC_EDIT_SHOWN_SERIAL5 = 1016,
        IDC_EDIT_SHOWN_SERIAL6 = 1017,
        IDC_COMBO_KEY_INDEX = 1032,
        IDC_BUTTON_GET_KEY = 1033,
        IDC_COMBO_READER_SWITCH = 1034,
        IDC_BUTTON_SET_KEY = 1035,
        IDC_BUTTON_SET_CONTROL = 1037,
        IDC_BUTTON_REFRESH = 1046,
        IDC_LIST_KEYS = 1081,
    };

    // The first selection of the tab reads the reader's state, the selected
    // key and the key list, the device settling between the three.
    explicit CDialogConfigTab4(PageHost& host);
    ~CDialogConfigTab4() override;

    // The steps of the first selection.
    void ReadiButtonStatus();  // the reader's state into its box
    void ShowSelectedKey();    // "Get iButton Key"
    void RefreshKeyList();     // "Refresh"

    // The other two buttons.
    void StoreSelectedKey();     // "Set iButton Key"
    void ApplyiButtonControl();  // "Set"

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
