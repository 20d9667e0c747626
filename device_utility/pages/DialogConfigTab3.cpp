// "G-Sensor" page: single register read and write, and
// the register list.
#include "DialogConfigTab3.h"

#include "TQR7300.h"
#include "gsensor_registers.h"
#include "hex_text.h"
#include "page_support.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

using Page = CDialogConfigTab3;

// The register with this combo position is selected at first: POWER_CTL.
constexpr int kInitialComboPosition = 17;
// Hexadecimal, so 10. The refresh cycle's first step is WriteSelectedRegister, so this text is not
// just a display default: unless the user changes it first, it is written to the selected register
// when the cycle starts.
constexpr const char* kInitialWriteText = "0A";

// The write field counts up to seven characters.
constexpr int kWriteTextBufferSize = 8;
// Every read hands the library a zeroed buffer of this size.
constexpr int kReadBufferSize = 128;

// Two upper-case hex digits and a trailing space: 10 gives "0A " and 255 gives "FF ".
CString RegisterValueText(std::uint8_t value) {
    CString text;
    text.Format("%02X ", value);
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab3, CDevicePage)

CDialogConfigTab3::CDialogConfigTab3(PageHost& host)
    : CDevicePage(IDD, host,
                  RefreshCycle::BlockingOnce({[this] { WriteSelectedRegister(); }, [this] { ReadSelectedRegister(); },
                                              [this] { RefreshRegisterList(); }})) {}

// The register combo isn't attached here; it is fetched by id wherever it is used.
void CDialogConfigTab3::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_READ_VALUE, m_readValue);
    DDX_Control(pDX, IDC_EDIT_WRITE_VALUE, m_writeValue);
    DDX_Control(pDX, IDC_LIST_REGISTERS, m_registerList);
}

BOOL CDialogConfigTab3::OnInitDialog() {
    CDevicePage::OnInitDialog();

    FillComboBox(Combo(IDC_COMBO_REGISTER_INDEX),
                 std::vector<CString>(std::begin(kGsensorComboItems), std::end(kGsensorComboItems)),
                 kInitialComboPosition);

    // Must be in place before the refresh cycle starts, since its first step sends this field.
    m_writeValue.SetWindowText(kInitialWriteText);

    // The column order has to match the cell numbers in AppendRow, from "Num" as 0 to
    // "Description" as 4.
    SetUpListColumns(m_registerList, {{"Num", 40}, {"Name", 110}, {"Type", 40}, {"Value", 40}, {"Description", 300}});
    return TRUE;
}

// A combo position is not a register address, hence the lookup. Both callers take a negative
// result to mean that no register is selected.
int CDialogConfigTab3::SelectedAddress() {
    return GsensorAddressOfComboPosition(Combo(IDC_COMBO_REGISTER_INDEX).GetCurSel());
}

void CDialogConfigTab3::ReadSelectedRegister() {
    const int address = SelectedAddress();
    std::uint8_t values[kReadBufferSize] = {};
    // The address is tested first, so a negative one never reaches the library. Either failure
    // shows up in the value box, not in the status box.
    if (address < 0 || GetGsensorData(address, values, 1) != 1) {
        m_readValue.SetWindowText(kReadFailureText);
        return;
    }
    m_readValue.SetWindowText(RegisterValueText(values[0]));
}

void CDialogConfigTab3::WriteSelectedRegister() {
    char text[kWriteTextBufferSize] = {};
    // The size includes the closing zero, so longer input is cut: "123456789" is taken as
    // "1234567".
    m_writeValue.GetWindowText(text, kWriteTextBufferSize);
    // Only the low byte is kept, as one register holds one byte: 0x1234567 is written as 0x67.
    const std::uint8_t value = static_cast<std::uint8_t>(HexTextToValue(text) & 0xFF);

    const int address = SelectedAddress();
    if (address < 0 || SetGsensorData(address, &value, 1) != 1) {
        ShowStatus("Set Gsensor Data Failed!!!");
        return;
    }
    ShowStatus("Set Gsensor Data Success.");
}

void CDialogConfigTab3::AppendRow(const CString& num, const char* name, const char* type, const CString& value,
                                  const char* description) {
    // The row goes in at the end, and the returned index is used for the remaining cells.
    const int row = m_registerList.InsertItem(m_registerList.GetItemCount(), num);
    m_registerList.SetItemText(row, 1, name);
    m_registerList.SetItemText(row, 2, type);
    m_registerList.SetItemText(row, 3, value);
    m_registerList.SetItemText(row, 4, description);
}

void CDialogConfigTab3::RefreshRegisterList() {
    m_registerList.DeleteAllItems();
    // Shows the emptied list before the reads below hold up the window.
    m_registerList.UpdateWindow();

    std::uint8_t values[kReadBufferSize] = {};
    // Address 0 is read apart from the block that starts at kGsensorFirstMappedAddress.
    if (GetGsensorData(0, values, 1) != 1) {
        ShowStatus("Get all Gsensor Data Failed!!!");
        return;
    }
    for (int row = 0; row < 2; ++row) {
        const GsensorRegisterRow& r = kGsensorRegisterRows[row];
        // Only one byte was read, so row 0 gets a value and row 1 is left blank.
        AppendRow(GsensorRowNumberText(row), r.name, r.type, row == 0 ? RegisterValueText(values[0]) : CString(),
                  r.description);
    }

    // Clears the byte left over from the first read before the buffer is used again.
    std::memset(values, 0, sizeof values);
    // The register count must not exceed kReadBufferSize. If this read fails, the two rows added
    // above stay in the list.
    if (GetGsensorData(kGsensorFirstMappedAddress, values, kGsensorMappedRegisterCount) != 1) {
        ShowStatus("Get all Gsensor Data Failed!!!");
        return;
    }
    for (int i = 0; i < kGsensorMappedRegisterCount; ++i) {
        // The first two rows are taken, so values[0] belongs to row 2 and values[5] to row 7.
        const int row = i + 2;
        const GsensorRegisterRow& r = kGsensorRegisterRows[row];
        AppendRow(GsensorRowNumberText(row), r.name, r.type, RegisterValueText(values[i]), r.description);
    }
    ShowStatus("Get all Gsensor Data Success.");
}

// The three buttons call the same methods as the steps of the refresh cycle, so a change to one of
// them affects both.
BEGIN_MESSAGE_MAP(CDialogConfigTab3, CDevicePage)
ON_BN_CLICKED(IDC_BUTTON_READ, &CDialogConfigTab3::ReadSelectedRegister)
ON_BN_CLICKED(IDC_BUTTON_WRITE, &CDialogConfigTab3::WriteSelectedRegister)
ON_BN_CLICKED(IDC_BUTTON_REFRESH, &CDialogConfigTab3::RefreshRegisterList)
END_MESSAGE_MAP()
