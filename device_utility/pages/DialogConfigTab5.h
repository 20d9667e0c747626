// The "RFID" page (tab 4 of the device utility's main window): the card
// reader's switch and state, storing one card number of the MCU's 10-card
// table, and the whole table as a list.
#pragma once

#include "device_page.h"

class CDialogConfigTab5 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab5)
public:
    enum { IDD = 133 };

    // Control IDs of dialog 133.
    enum ControlId {
        IDC_EDIT_READER_STATE = 1001,
        IDC_EDIT_CARD_NUMBER = 1003,
        IDC_COMBO_CARD_INDEX = 1032,
        IDC_COMBO_READER_SWITCH = 1034,
        IDC_BUTTON_SET_CARD = 1035,
        IDC_BUTTON_SET_CONTROL = 1037,
        IDC_BUTTON_REFRESH = 1046,
        IDC_LIST_CARDS = 1081,
    };

    // The first selection of the tab reads the reader's state and the card
    // list, the device settling between the two.
    explicit CDialogConfigTab5(PageHost& host);
    ~CDialogConfigTab5() override;

    // The steps of the first selection.
    void ReadRFIDStatus();   // the reader's state into its box
    void RefreshCardList();  // "Refresh"

    // The other two buttons.
    void StoreCardNumber();   // "Set RFID Card Number"
    void ApplyRFIDControl();  // "Set"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_readerState;
    CComboBox m_cardIndex;
    CEdit m_cardNumber;
    CComboBox m_readerSwitch;
    CListCtrl m_cardList;
};
