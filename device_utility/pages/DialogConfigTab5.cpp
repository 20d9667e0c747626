// "RFID" page: the reader switch, storing a card number
// and the card list.
#include "DialogConfigTab5.h"

#include "TQR7300.h"
#include "page_support.h"
#include "rfid_card_records.h"

#include <cstdint>

namespace {

using Page = CDialogConfigTab5;

// The card index combo and the list's "Num" column count from "01".
constexpr const char* kCardIndexFormat = "%02d";

// Turns a table index counted from 0 into the number shown: 0 gives "01", 9 gives "10". The list
// rows use it, and the combo gets the same format, so both name a card alike.
CString CardIndexText(int index) {
    CString text;
    text.Format(kCardIndexFormat, index + 1);
    return text;
}

const CReaderPage::Reader kReader = {
    [](std::int32_t* state) { return GetRFIDStatus(state); },
    [](std::int32_t state) { return SetRFIDControl(state); },
    "Set RFID Control Success.",
    "Set RFID Control Failed!!!",
};

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab5, CReaderPage)

CDialogConfigTab5::CDialogConfigTab5(PageHost& host)
    : CReaderPage(IDD, host, kReader,
                  RefreshCycle::BlockingOnce({[this] { ReadRFIDStatus(); }, [this] { RefreshCardList(); }})) {}

void CDialogConfigTab5::DoDataExchange(CDataExchange* pDX) {
    CReaderPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_CARD_NUMBER, m_cardNumber);
    DDX_Control(pDX, IDC_LIST_CARDS, m_cardList);
}

BOOL CDialogConfigTab5::OnInitDialog() {
    CReaderPage::OnInitDialog();

    // The entry's position, not its number, is what StoreCardNumber hands to the library: entry
    // "01" is card 0.
    FillNumberComboBox(Combo(IDC_COMBO_CARD_INDEX), 1, kRfidCardCount, 0, kCardIndexFormat);
    SetUpListColumns(m_cardList, {{"Num", 40}, {"Card Number", 100}});
    return TRUE;
}

void CDialogConfigTab5::StoreCardNumber() {
    const int index = Combo(IDC_COMBO_CARD_INDEX).GetCurSel();
    char number[kRfidCardNumberBufferSize] = {};
    // The count given to GetWindowText includes the terminator, hence the + 1. The buffer starts
    // zero-filled, so whatever follows the typed number is zero when the library gets it.
    m_cardNumber.GetWindowText(number, kRfidCardNumberMaxLength + 1);
    // SetRFIDKey is an argument and so runs before ReportSetting does anything; a list refresh
    // made from there reads the table as it is after the write.
    ReportSetting(SetRFIDKey(index, number, 1), "Set RFID Key Success.", "Set RFID Key Failed!!!",
                  [this] { RefreshCardList(); });
}

void CDialogConfigTab5::RefreshCardList() {
    // The old rows go before the read, so a failed read leaves an empty list instead of outdated
    // card numbers.
    m_cardList.DeleteAllItems();
    m_cardList.UpdateWindow();

    // Room for the whole table, one fixed-size record per card; RfidCardNumberOfRecord picks
    // record i out of it.
    char records[kRfidCardCount * kRfidRecordSize] = {};
    if (GetRFIDKey(0, records, kRfidCardCount) != 1) {
        ShowStatus("Get all RFID key Failed!!!");
        return;
    }
    for (int i = 0; i < kRfidCardCount; ++i) {
        const int row = m_cardList.InsertItem(m_cardList.GetItemCount(), CardIndexText(i));
        m_cardList.SetItemText(row, 1, RfidCardNumberOfRecord(records, i));
    }
    ShowStatus("Get all RFID key Success.");
}

BEGIN_MESSAGE_MAP(CDialogConfigTab5, CReaderPage)
ON_BN_CLICKED(IDC_BUTTON_SET_CARD, &CDialogConfigTab5::StoreCardNumber)
ON_BN_CLICKED(IDC_BUTTON_REFRESH, &CDialogConfigTab5::RefreshCardList)
END_MESSAGE_MAP()
