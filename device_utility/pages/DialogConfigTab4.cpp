#include "DialogConfigTab4.h"

#include <cstdint>

#include "TQR7300.h"
#include "ibutton_key_texts.h"
#include "main_status.h"

namespace {

enum : int {
    IDC_IBUTTON_STATE = 1001,
    IDC_IBUTTON_KEY_INDEX = 1032,
    IDC_IBUTTON_GET_KEY = 1033,
    IDC_IBUTTON_READER_SWITCH = 1034,
    IDC_IBUTTON_SET_KEY = 1035,
    IDC_IBUTTON_SET_CONTROL = 1037,
    IDC_IBUTTON_REFRESH = 1046,
    IDC_IBUTTON_KEY_LIST = 1081,
};

// The edits of each key byte: upper row (read, read-only) and lower row
// (to store), indexed by the byte's place in the record.
struct KeyByteBoxes {
    int shownId;
    int storedId;
};
constexpr KeyByteBoxes kKeyByteBoxes[kIButtonKeySize] = {
    {1004, 1007},  // family code
    {1003, 1006},  // serial number, bytes 1 .. 6
    {1013, 1008},
    {1014, 1009},
    {1015, 1010},
    {1016, 1011},
    {1017, 1012},
    {1002, 1005},  // CRC
};

// The upper row is filled CRC first, then the serial number left to right,
// the family code last.
constexpr int kShowOrder[kIButtonKeySize] = {7, 1, 2, 3, 4, 5, 6, 0};

using dlgkit::ControlKind;
using dlgkit::Style;

constexpr Style kEditStyle = Style::AutoHScroll | Style::Border | Style::TabStop;
constexpr Style kShownStyle = kEditStyle | Style::ReadOnly;
constexpr Style kComboStyle = Style::DropDown | Style::Sort | Style::VScroll | Style::TabStop;
constexpr int kNoId = dlgkit::kNoControlId;

const dlgkit::DialogResource kPageTemplate({
    CDialogConfigTab4::IDD, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8,
    {
        {ControlKind::Label, kNoId, "iButton :", {7, 10, 28, 8}},
        {ControlKind::Edit, IDC_IBUTTON_STATE, "", {39, 7, 40, 14}, kShownStyle},
        {ControlKind::ComboBox, IDC_IBUTTON_READER_SWITCH, "", {84, 8, 39, 271}, kComboStyle},
        {ControlKind::Button, IDC_IBUTTON_SET_CONTROL, "Set", {128, 7, 50, 14}, Style::TabStop},

        {ControlKind::Label, kNoId, "iButton Key Index :", {7, 31, 63, 8}},
        {ControlKind::ComboBox, IDC_IBUTTON_KEY_INDEX, "", {72, 29, 34, 252}, kComboStyle},
        {ControlKind::Button, IDC_IBUTTON_GET_KEY, "Get iButton Key", {113, 27, 61, 17}, Style::TabStop},
        {ControlKind::Label, kNoId, "CRC", {179, 32, 15, 8}},
        {ControlKind::Edit, 1002, "", {197, 30, 26, 14}, kShownStyle},
        {ControlKind::Label, kNoId, "Serial number", {226, 32, 44, 8}},
        {ControlKind::Edit, 1003, "", {275, 30, 17, 14}, kShownStyle},
        {ControlKind::Edit, 1013, "", {297, 30, 17, 14}, kShownStyle},
        {ControlKind::Edit, 1014, "", {319, 30, 17, 14}, kShownStyle},
        {ControlKind::Edit, 1015, "", {341, 30, 17, 14}, kShownStyle},
        {ControlKind::Edit, 1016, "", {363, 30, 17, 14}, kShownStyle},
        {ControlKind::Edit, 1017, "", {385, 30, 17, 14}, kShownStyle},
        {ControlKind::Label, kNoId, "Family", {407, 32, 21, 8}},
        {ControlKind::Edit, 1004, "", {433, 30, 26, 14}, kShownStyle},

        {ControlKind::Button, IDC_IBUTTON_SET_KEY, "Set iButton Key", {113, 54, 61, 17}, Style::TabStop},
        {ControlKind::Label, kNoId, "CRC", {179, 57, 15, 8}},
        {ControlKind::Edit, 1005, "", {197, 56, 26, 14}, kEditStyle},
        {ControlKind::Label, kNoId, "Serial number", {226, 57, 44, 8}},
        {ControlKind::Edit, 1006, "", {275, 56, 17, 14}, kEditStyle},
        {ControlKind::Edit, 1008, "", {297, 56, 17, 14}, kEditStyle},
        {ControlKind::Edit, 1009, "", {319, 56, 17, 14}, kEditStyle},
        {ControlKind::Edit, 1010, "", {341, 56, 17, 14}, kEditStyle},
        {ControlKind::Edit, 1011, "", {363, 56, 17, 14}, kEditStyle},
        {ControlKind::Edit, 1012, "", {385, 56, 17, 14}, kEditStyle},
        {ControlKind::Label, kNoId, "Family", {407, 57, 21, 8}},
        {ControlKind::Edit, 1007, "", {433, 56, 26, 14}, kEditStyle},

        {ControlKind::ListView, IDC_IBUTTON_KEY_LIST, "", {7, 77, 393, 150},
         Style::ReportView | Style::AlignLeft | Style::Border | Style::TabStop},
        {ControlKind::Button, IDC_IBUTTON_REFRESH, "Refresh", {404, 77, 55, 27}, Style::TabStop},
    }});

constexpr int kKeyCount = 50;
// A lower-row edit counts up to seven characters.
constexpr int kByteTextBufferSize = 8;
constexpr UINT kPauseBeforeReadBackMs = 100;

struct ListColumn {
    const char* heading;
    int width;
};
constexpr ListColumn kListColumns[] = {{"Num", 40}, {"CRC", 40}, {"Serial number", 120}, {"Family", 50}};

const char* ReaderStateText(std::int32_t state)
{
    switch (state) {
    case 0:
        return "Disable";
    case 1:
        return "Enable";
    default:
        return "Undefined";
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab4, CDialog)

CDialogConfigTab4::CDialogConfigTab4(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab4::~CDialogConfigTab4() = default;

void CDialogConfigTab4::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IBUTTON_STATE, m_readerState);
    DDX_Control(pDX, IDC_IBUTTON_KEY_INDEX, m_keyIndex);
    // Bound in the order of their IDs: 1002 .. 1007, the switch, 1008 .. 1017.
    for (int b : {kIButtonCrcByte, 1, kIButtonFamilyByte}) {
        DDX_Control(pDX, kKeyByteBoxes[b].shownId, m_shownByte[b]);
    }
    for (int b : {kIButtonCrcByte, 1, kIButtonFamilyByte}) {
        DDX_Control(pDX, kKeyByteBoxes[b].storedId, m_storedByte[b]);
    }
    DDX_Control(pDX, IDC_IBUTTON_READER_SWITCH, m_readerSwitch);
    for (int b = 2; b <= 6; ++b) {
        DDX_Control(pDX, kKeyByteBoxes[b].storedId, m_storedByte[b]);
    }
    for (int b = 2; b <= 6; ++b) {
        DDX_Control(pDX, kKeyByteBoxes[b].shownId, m_shownByte[b]);
    }
    DDX_Control(pDX, IDC_IBUTTON_KEY_LIST, m_keyList);
}

BOOL CDialogConfigTab4::OnInitDialog()
{
    CDialog::OnInitDialog();

    m_keyIndex.ResetContent();
    for (int i = 0; i < kKeyCount; ++i) {
        CString number;
        number.Format("%d", i + 1);
        m_keyIndex.InsertString(i, number);
    }
    m_keyIndex.SetCurSel(0);

    m_readerSwitch.ResetContent();
    m_readerSwitch.InsertString(0, "Disable");
    m_readerSwitch.InsertString(1, "Enable");
    m_readerSwitch.SetCurSel(0);

    m_keyList.DeleteAllItems();
    int column = 0;
    for (const ListColumn& c : kListColumns) {
        m_keyList.InsertColumn(column++, c.heading, LVCFMT_LEFT);
    }
    column = 0;
    for (const ListColumn& c : kListColumns) {
        m_keyList.SetColumnWidth(column++, c.width);
    }
    return TRUE;
}

void CDialogConfigTab4::ReadiButtonStatus()
{
    std::int32_t state = 0;
    if (GetiButtonStatus(&state) != 1) {
        m_readerState.SetWindowText("?");
        return;
    }
    m_readerState.SetWindowText(ReaderStateText(state));
}

void CDialogConfigTab4::ShowSelectedKey()
{
    std::uint8_t key[kIButtonKeySize] = {};
    if (GetiButtonKey(m_keyIndex.GetCurSel(), key, 1) != 1) {
        m_shownByte[kIButtonFamilyByte].SetWindowText("?");
        return;
    }
    for (int b : kShowOrder) {
        m_shownByte[b].SetWindowText(IButtonByteText(key[b]));
    }
}

void CDialogConfigTab4::StoreSelectedKey()
{
    std::uint8_t key[kIButtonKeySize] = {};
    for (int b = 0; b < kIButtonKeySize; ++b) {
        char text[kByteTextBufferSize] = {};
        m_storedByte[b].GetWindowText(text, kByteTextBufferSize);
        key[b] = IButtonByteOfText(text);
    }
    if (SetiButtonKey(m_keyIndex.GetCurSel(), key, 1) == 1) {
        SetMainStatusText("Set iButton Key Success.");
    } else {
        SetMainStatusText("Set iButton Key Failed!!!");
    }
}

void CDialogConfigTab4::ApplyiButtonControl()
{
    if (SetiButtonControl(m_readerSwitch.GetCurSel()) != 1) {
        SetMainStatusText("Set iButton Control Failed!!!");
        return;
    }
    SetMainStatusText("Set iButton Control Success.");
    Sleep(kPauseBeforeReadBackMs);
    ReadiButtonStatus();
}

void CDialogConfigTab4::RefreshKeyList()
{
    m_keyList.DeleteAllItems();
    m_keyList.UpdateWindow();

    std::uint8_t keys[kKeyCount * kIButtonKeySize] = {};
    if (GetiButtonKey(0, keys, kKeyCount) != 1) {
        SetMainStatusText("Get all iButton Control Failed!!!");
        return;
    }
    for (int i = 0; i < kKeyCount; ++i) {
        const std::uint8_t* key = keys + i * kIButtonKeySize;
        CString number;
        number.Format("%d", i + 1);
        const int row = m_keyList.InsertItem(m_keyList.GetItemCount(), number);
        m_keyList.SetItemText(row, 1, IButtonByteText(key[kIButtonCrcByte]));
        m_keyList.SetItemText(row, 2, IButtonSerialText(key));
        m_keyList.SetItemText(row, 3, IButtonByteText(key[kIButtonFamilyByte]));
    }
    SetMainStatusText("Get all iButton Control Success.");
}

BEGIN_MESSAGE_MAP(CDialogConfigTab4, CDialog)
    ON_BN_CLICKED(IDC_IBUTTON_GET_KEY, &CDialogConfigTab4::ShowSelectedKey)
    ON_BN_CLICKED(IDC_IBUTTON_SET_KEY, &CDialogConfigTab4::StoreSelectedKey)
    ON_BN_CLICKED(IDC_IBUTTON_SET_CONTROL, &CDialogConfigTab4::ApplyiButtonControl)
    ON_BN_CLICKED(IDC_IBUTTON_REFRESH, &CDialogConfigTab4::RefreshKeyList)
END_MESSAGE_MAP()
