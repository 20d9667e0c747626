// The "RFID" page (tab 4 of the device utility's main window): the card
// reader's switch and state, storing one card number of the MCU's 10-card
// table, and the whole table as a list.
#pragma once

#include "page_resource.h"
#include "reader_page.h"

class CDialogConfigTab5 : public CReaderPage, public RfidResource {
    DECLARE_DYNAMIC(CDialogConfigTab5)
public:
    // The first selection of the tab reads the reader's state and the card
    // list, the device settling between the two.
    explicit CDialogConfigTab5(PageHost& host);

    // The steps of the first selection.
    void ReadRFIDStatus() { ReadReaderStatus(); }  // the reader's state into its box
    void RefreshCardList();                        // "Refresh"

    // The other button ("Set" is the reader page's ApplyReaderControl).
    void StoreCardNumber();  // "Set RFID Card Number"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_cardNumber;
    CListCtrl m_cardList;
};
