// "iButton" page: the reader switch, one key shown and
// stored, and the key list.
#include "DialogConfigTab4.h"

#include "TQR7300.h"
#include "ibutton_key_texts.h"
#include "page_support.h"

#include <cstdint>

namespace {

using Page = CDialogConfigTab4;

// The edits of each key byte: upper row (read, read-only) and lower row
// (to store), indexed by the byte's place in the record.
struct KeyByteBoxes {
    int shownId;
    int storedId;
};
// The position in this table is the byte's place in the record: 0 the family code, 1 to 6 the
// serial number, 7 the CRC. DoDataExchange binds m_shownByte and m_storedByte through it, so
// moving a row would make a box show and store another byte.
constexpr KeyByteBoxes kKeyByteBoxes[kIButtonKeySize] = {
    {Page::IDC_EDIT_SHOWN_FAMILY, Page::IDC_EDIT_STORED_FAMILY},
    {Page::IDC_EDIT_SHOWN_SERIAL1, Page::IDC_EDIT_STORED_SERIAL1},
    {Page::IDC_EDIT_SHOWN_SERIAL2, Page::IDC_EDIT_STORED_SERIAL2},
    {Page::IDC_EDIT_SHOWN_SERIAL3, Page::IDC_EDIT_STORED_SERIAL3},
    {Page::IDC_EDIT_SHOWN_SERIAL4, Page::IDC_EDIT_STORED_SERIAL4},
    {Page::IDC_EDIT_SHOWN_SERIAL5, Page::IDC_EDIT_STORED_SERIAL5},
    {Page::IDC_EDIT_SHOWN_SERIAL6, Page::IDC_EDIT_STORED_SERIAL6},
    {Page::IDC_EDIT_SHOWN_CRC, Page::IDC_EDIT_STORED_CRC},
};

// The upper row is filled CRC first, then the serial number left to right,
// the family code last.
constexpr int kShowOrder[kIButtonKeySize] = {7, 1, 2, 3, 4, 5, 6, 0};

// Sizes the index combo, the read buffer and the loop of RefreshKeyList alike, so it has to match
// the number of keys the device holds.
constexpr int kKeyCount = 50;
// A lower-row edit counts up to seven characters.
constexpr int kByteTextBufferSize = 8;

const CReaderPage::Reader kReader = {
    [](std::int32_t* state) { return GetiButtonStatus(state); },
    [](std::int32_t state) { return SetiButtonControl(state); },
    "Set iButton Control Success.",
    "Set iButton Control Failed!!!",
};

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab4, CReaderPage)

CDialogConfigTab4::CDialogConfigTab4(PageHost& host)
    : CReaderPage(IDD, host, kReader,
                  RefreshCycle::BlockingOnce({[this] { ReadiButtonStatus(); }, [this] { ShowSelectedKey(); },
                                              [this] { RefreshKeyList(); }})) {}

void CDialogConfigTab4::DoDataExchange(CDataExchange* pDX) {
    CReaderPage::DoDataExchange(pDX);
    // Bound in the order of their IDs: 1002 .. 1007, 1008 .. 1017.
    for (int b : {kIButtonCrcByte, 1, kIButtonFamilyByte}) {
        DDX_Control(pDX, kKeyByteBoxes[b].shownId, m_shownByte[b]);
    }
    for (int b : {kIButtonCrcByte, 1, kIButtonFamilyByte}) {
        DDX_Control(pDX, kKeyByteBoxes[b].storedId, m_storedByte[b]);
    }
    // Bytes 2 to 6 are still unbound here, and the lower row now goes before the upper one. The
    // four loops together bind each of the eight bytes once per row; a byte left out would leave
    // its CEdit without a window.
    for (int b = 2; b <= 6; ++b) {
        DDX_Control(pDX, kKeyByteBoxes[b].storedId, m_storedByte[b]);
    }
    for (int b = 2; b <= 6; ++b) {
        DDX_Control(pDX, kKeyByteBoxes[b].shownId, m_shownByte[b]);
    }
    DDX_Control(pDX, IDC_LIST_KEYS, m_keyList);
}

BOOL CDialogConfigTab4::OnInitDialog() {
    // The base call goes first because m_keyList is bound in DoDataExchange and must have its
    // window before columns are added.
    CReaderPage::OnInitDialog();

    // The numbers begin at 1, but the library is given the position in the combo, which begins at
    // 0: entry "1" is key 0 and entry "50" is key 49.
    FillNumberComboBox(Combo(IDC_COMBO_KEY_INDEX), 1, kKeyCount, 0);
    // RefreshKeyList fills these columns by position, 0 to 3, so a change of order here needs the
    // same change there.
    SetUpListColumns(m_keyList, {{"Num", 40}, {"CRC", 40}, {"Serial number", 120}, {"Family", 50}});
    return TRUE;
}

void CDialogConfigTab4::ShowSelectedKey() {
    std::uint8_t key[kIButtonKeySize] = {};
    if (GetiButtonKey(Combo(IDC_COMBO_KEY_INDEX).GetCurSel(), key, 1) != 1) {
        m_shownByte[kIButtonFamilyByte].SetWindowText(kReadFailureText);
        return;
    }
    for (int b : kShowOrder) {
        m_shownByte[b].SetWindowText(IButtonByteText(key[b]));
    }
}

void CDialogConfigTab4::StoreSelectedKey() {
    std::uint8_t key[kIButtonKeySize] = {};
    // The record is built only from the lower row and always written whole, all eight bytes. The
    // upper row and the list keep their old contents until they are read again.
    for (int b = 0; b < kIButtonKeySize; ++b) {
        char text[kByteTextBufferSize] = {};
        m_storedByte[b].GetWindowText(text, kByteTextBufferSize);
        key[b] = IButtonByteOfText(text);
    }
    if (SetiButtonKey(Combo(IDC_COMBO_KEY_INDEX).GetCurSel(), key, 1) == 1) {
        ShowStatus("Set iButton Key Success.");
    } else {
        ShowStatus("Set iButton Key Failed!!!");
    }
}

void CDialogConfigTab4::RefreshKeyList() {
    m_keyList.DeleteAllItems();
    // Paints the emptied list before the library call; a pending paint would otherwise wait until
    // this handler returns.
    m_keyList.UpdateWindow();

    // One call fetches the whole table, with the records packed back to back: key i starts at byte
    // i * 8, so the entry numbered "3" (i = 2) starts at byte 16.
    std::uint8_t keys[kKeyCount * kIButtonKeySize] = {};
    // On failure the list stays empty, since the old rows are already gone, and the status text
    // tells why.
    if (GetiButtonKey(0, keys, kKeyCount) != 1) {
        ShowStatus("Get all iButton Control Failed!!!");
        return;
    }
    for (int i = 0; i < kKeyCount; ++i) {
        const std::uint8_t* key = keys + i * kIButtonKeySize;
        CString number;
        number.Format("%d", i + 1);
        // Appends at the end, which keeps the rows in table order; the returned row is the one the
        // next three calls fill.
        const int row = m_keyList.InsertItem(m_keyList.GetItemCount(), number);
        m_keyList.SetItemText(row, 1, IButtonByteText(key[kIButtonCrcByte]));
        m_keyList.SetItemText(row, 2, IButtonSerialText(key));
        m_keyList.SetItemText(row, 3, IButtonByteText(key[kIButtonFamilyByte]));
    }
    ShowStatus("Get all iButton Control Success.");
}

BEGIN_MESSAGE_MAP(CDialogConfigTab4, CReaderPage)
ON_BN_CLICKED(IDC_BUTTON_GET_KEY, &CDialogConfigTab4::ShowSelectedKey)
ON_BN_CLICKED(IDC_BUTTON_SET_KEY, &CDialogConfigTab4::StoreSelectedKey)
ON_BN_CLICKED(IDC_BUTTON_REFRESH, &CDialogConfigTab4::RefreshKeyList)
END_MESSAGE_MAP()
