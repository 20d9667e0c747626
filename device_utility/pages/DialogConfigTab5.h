// The "RFID" page (tab 4 of the device utility's main window): the card
// reader's switch and state, storing one card number of the MCU's 10-card
// table, and the whole table as a list.
#pragma once

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab5 : public CDialog {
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

    explicit CDialogConfigTab5(CWnd* pParent = nullptr);
    ~CDialogConfigTab5() override;

    // Actions the main window runs when the tab is first selected.
    void ReadRFIDStatus();   // the reader's state into its box
    void RefreshCardList();  // "Refresh"

    // The other two buttons.
    void StoreCardNumber();   // "Set RFID Card Number"
    void ApplyRFIDControl();  // "Set"

    // Guards the first-time action; 0 at construction. Only the main window
    // reads and sets it.
    int m_nRefreshStarted = 0;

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
