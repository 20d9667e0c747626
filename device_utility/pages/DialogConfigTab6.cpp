// "Tracker" page: construction, the refresh cycle, the read routines as a
// table, "Get", and the write routines with "Set".
#include "DialogConfigTab6.h"

#include "TQR7300.h"
#include "page_support.h"
#include "tracker_values.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tracker;

namespace {

using Page = CDialogConfigTab6;

// Out buffer sizes of the read routines, terminator included.
constexpr int32_t kApnBufferSize = 65;
constexpr int32_t kAddressBufferSize = 17;
constexpr int32_t kMachineNameBufferSize = 16;
constexpr int32_t kSmsAsciiBufferSize = 128;
// Counts 16-bit units, not bytes: 64 units take 128 bytes. The library is given this count as it
// stands.
constexpr int32_t kSmsUnicodeBufferUnits = 64;
constexpr int32_t kImeiBufferSize = 32;

const char kGetFinished[] = "Get all data finished.";
const char kSetFinished[] = "Set all data finished.";

// The boxes "Get" empties before it reads, in this order.
const int kBoxesEmptiedByGet[kStepCount] = {
    Page::IDC_EDIT_APN,          Page::IDC_EDIT_DNS1,
    Page::IDC_EDIT_DNS2,         Page::IDC_EDIT_SERVER_IP,
    Page::IDC_EDIT_SERVER_PORT,  Page::IDC_EDIT_MACHINE_NAME,
    Page::IDC_EDIT_PHONE_NUMBER, Page::IDC_EDIT_TRACKER,
    Page::IDC_EDIT_TRACKER_MODE, Page::IDC_EDIT_ACTIVATION_TIME,
    Page::IDC_EDIT_SEND_PERIOD,  Page::IDC_EDIT_ACCELERATION_FORCE,
    Page::IDC_EDIT_TILT_ANGLE,   Page::IDC_EDIT_IMEI,
    Page::IDC_EDIT_SMS,          Page::IDC_EDIT_SMS_CODING_TYPE,
    Page::IDC_EDIT_SMS_CONTENT,
};

// A text handed to the library: cut to fit a zero-filled buffer of N
// characters with its terminator; length without the terminator.
template <std::size_t N>
struct ZeroFilledText {
    // The member initializers have filled chars with zeros before this body runs, so the copy
    // needs no terminator of its own. It relies on the cut text having at most N - 1 bytes: with N
    // = 64 up to 63 bytes are copied and the last one stays zero.
    explicit ZeroFilledText(const std::string& text) {
        const std::string cut = CutUtf8(text, N - 1);
        std::memcpy(chars, cut.data(), cut.size());
        length = static_cast<int32_t>(cut.size());
    }
    char chars[N] = {};
    // Counts bytes, so a character that takes two bytes in UTF-8 counts twice.
    int32_t length = 0;
};

template <std::size_t N>
struct ZeroFilledUtf16Text {
    // The UTF-16 counterpart of ZeroFilledText. N and length count 16-bit units, so a character
    // stored as a surrogate pair counts as two.
    explicit ZeroFilledUtf16Text(const std::u16string& text) {
        const std::u16string cut = CutUtf16(text, N - 1);
        std::copy(cut.begin(), cut.end(), units);
        length = static_cast<int32_t>(cut.size());
    }
    TQR7300_UTF16 units[N] = {};
    int32_t length = 0;
};

// The address of an IP address control in dotted-decimal form, blank fields
// as 0, in a zero-filled 16-byte buffer ("255.255.255.255" and terminator).
struct AddressText {
    explicit AddressText(const CIPAddressCtrl& address) {
        // Preset to 0 because the fields are passed by reference and a control with blank fields
        // need not deliver all four.
        BYTE fields[4] = {0, 0, 0, 0};
        address.GetAddress(fields[0], fields[1], fields[2], fields[3]);
        const int written =
            std::snprintf(chars, sizeof chars, "%d.%d.%d.%d", fields[0], fields[1], fields[2], fields[3]);
        length = written > 0 ? static_cast<int32_t>(std::strlen(chars)) : 0;
    }
    char chars[16] = {};
    int32_t length = 0;
};

std::string ItemText(const CWnd& page, int id) {
    CString text;
    page.GetDlgItemText(id, text);
    return text.str();
}

// Whether the read routines' table and the page agree on the step count.
static_assert(CDialogConfigTab6::kReadRoutineCount == kStepCount, "one read routine per step");

// The two overloads let FetchNumber take a format function that returns either encoding; the tilt
// angle needs the UTF-16 one.
CString AsText(const std::string& text) {
    return CString(text);
}
CString AsText(const std::u16string& text) {
    return CString::FromUtf16(text);
}

// A text the library writes into a zero-filled buffer of Size characters.
template <std::size_t Size, typename Call>
bool FetchBufferText(CString& text, Call call) {
    char buffer[Size] = {};
    // The text is left alone on failure; Read then shows the failure text and never looks at it.
    if (call(buffer, static_cast<int32_t>(Size)) != 1) return false;
    text = TextInBuffer(buffer, Size).c_str();
    return true;
}

// A number the library delivers into one out value, shown with `format`.
template <typename Call, typename Format>
bool FetchNumber(CString& text, Call call, Format format) {
    int32_t value = 0;
    // A failed call returns before format runs. The row of the SMS coding type depends on this, as
    // its format function also stores the type in m_nSMSCodingType.
    if (call(&value) != 1) return false;
    text = AsText(format(value));
    return true;
}

std::string NumberText(int32_t value) {
    return std::to_string(value);
}

// The refresh cycle's steps: each read routine, then its progress position;
// after them one tick that only marks the first read done.
std::vector<RefreshCycle::Step> FirstReadSteps(CDialogConfigTab6& page, CProgressCtrl& progress) {
    // The page's constructor calls this while initializing its base class, before m_progress is
    // constructed. Only references may be taken here; the progress bar must not be used until a
    // step runs.
    std::vector<RefreshCycle::Step> steps;
    for (int step = 0; step < CDialogConfigTab6::kReadRoutineCount; ++step) {
        // The step number is captured by value, as the loop variable is gone when the timer runs
        // the step. The page and the bar are captured by reference and have to outlive the cycle.
        steps.push_back([&page, &progress, step] {
            page.Read(static_cast<CDialogConfigTab6::ReadRoutine>(step));
            progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
        });
    }
    steps.push_back([] {});
    return steps;
}
}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab6, CDevicePage)

CDialogConfigTab6::CDialogConfigTab6(PageHost& host)
    : CDevicePage(IDD, host, RefreshCycle::OnTimerUntilFinished(FirstReadSteps(*this, m_progress))) {}

void CDialogConfigTab6::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    // Only the address controls and the progress bar are bound to members. The other controls are
    // reached by ID, through Combo and the dialog item calls.
    DDX_Control(pDX, IDC_IPADDRESS_DNS1, m_dns1Address);
    DDX_Control(pDX, IDC_IPADDRESS_DNS2, m_dns2Address);
    DDX_Control(pDX, IDC_IPADDRESS_SERVER_IP, m_serverIpAddress);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL CDialogConfigTab6::OnInitDialog() {
    CDevicePage::OnInitDialog();

    // The position of the entry, from 0, is the record index for both GetPhoneNumber and
    // SetPhoneNumber; "01" stands for record 0.
    FillNumberComboBox(Combo(IDC_COMBO_PHONE_INDEX), 1, TQR7300_PHONE_NUMBER_COUNT, 0, "%02d");

    // For these four combos the position itself is the value written to the device, so the order
    // of the choices must follow the library's numbering. The four filled further down have their
    // position converted first.
    FillChoiceComboBox(Combo(IDC_COMBO_TRACKER), kSwitchChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_TRACKER_MODE), kTrackerModeChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_SMS), kSwitchChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_SMS_CODING_TYPE), kSmsCodingChoices, 0);

    // The values set here last only until the first read delivers the setting. When that read
    // fails, Read returns before copying, and the value given here stays in the control.
    SetDlgItemText(IDC_EDIT_NEW_APN, "internet");
    m_dns1Address.SetAddress(0);
    m_dns2Address.SetAddress(0);
    m_serverIpAddress.SetAddress(0);
    SetDlgItemText(IDC_EDIT_NEW_SERVER_PORT, "0");

    FillChoiceComboBox(Combo(IDC_COMBO_ACTIVATION_TIME), kActivationTimeChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_SEND_PERIOD), kSendPeriodChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_ACCELERATION_FORCE), kAccelerationForceChoices, 0);
    FillChoiceComboBox(Combo(IDC_COMBO_TILT_ANGLE), kTiltAngleChoices, 0);

    // The range matches kStepProgress, whose entries are used directly as bar positions.
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

// ---- "Get" and "Set" ------------------------------------------------------------

void CDialogConfigTab6::ReadAll() {
    // Emptied first, so that a value seen during the run is one this run has read. The editable
    // controls are not touched here.
    for (int id : kBoxesEmptiedByGet) {
        SetDlgItemText(id, "");
    }
    // Paints the page before the first read starts, rather than with the next paint message.
    UpdateWindow();
    // The last step is taken out of the loop because a pause is needed only between two calls to
    // the device: 17 reads make 16 pauses.
    const int last = kReadRoutineCount - 1;
    for (int step = 0; step < last; ++step) {
        // The bar moves before the read here, while the steps of the refresh cycle move it after.
        m_progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
        Read(static_cast<ReadRoutine>(step));
        SettlePause();
    }
    m_progress.SetPos(kStepProgress[static_cast<size_t>(last)]);
    Read(static_cast<ReadRoutine>(last));
    // Reports only that the run has ended. A read that failed shows the failure text in its own
    // box and does not stop the ones after it.
    ShowStatus(kGetFinished);
    MessageBox(kGetFinished, nullptr, MB_OK);
}

void CDialogConfigTab6::WriteAll() {
    // Collects the names of the refused settings. A refusal does not end the run, so the later
    // settings are still written. If DNS1 and the server port are refused, the outcome is "Set
    // WWAN DNS1, Server Port failed!!!".
    std::string failed;
    auto write = [&](int step) {
        const WriteRow& s = kWriteRows[step];
        if (!s.write(*this)) {
            if (!failed.empty()) failed += ", ";
            failed += s.setting;
        }
    };
    // There are 16 writes but 17 progress positions, as the IMEI is only read. The steps use
    // positions 0 to 15, and the line after the last write moves the bar to position 16.
    const int last = kWriteStepCount - 1;
    for (int step = 0; step < last; ++step) {
        m_progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
        write(step);
        SettlePause();
    }
    m_progress.SetPos(kStepProgress[static_cast<size_t>(last)]);
    write(last);
    m_progress.SetPos(kStepProgress[static_cast<size_t>(kStepCount - 1)]);

    // The device may refuse a value; say which ones instead of reporting
    // success.
    const CString outcome = failed.empty() ? CString(kSetFinished) : CString("Set " + failed + " failed!!!");
    // The same text goes to the status display and the message box, so the two cannot differ.
    ShowStatus(outcome);
    MessageBox(outcome, nullptr, MB_OK);
}

// ---- read routines --------------------------------------------------------------

const Page::ReadRow Page::kReadRows[kReadRoutineCount] = {
    {IDC_EDIT_APN,
     [](Page&, CString& text) {
         return FetchBufferText<kApnBufferSize>(text, [](char* b, int32_t n) { return Get3GAPN(b, n); });
     },
     Page::IDC_EDIT_NEW_APN, nullptr},
    {IDC_EDIT_DNS1,
     [](Page&, CString& text) {
         // The first argument picks the DNS entry, 0 for DNS1 and 1 for DNS2; the Set3GDNS calls
         // count the same way.
         return FetchBufferText<kAddressBufferSize>(text, [](char* b, int32_t n) { return Get3GDNS(0, b, n); });
     },
     0, &Page::m_dns1Address},
    {IDC_EDIT_DNS2,
     [](Page&, CString& text) {
         return FetchBufferText<kAddressBufferSize>(text, [](char* b, int32_t n) { return Get3GDNS(1, b, n); });
     },
     0, &Page::m_dns2Address},
    {IDC_EDIT_SERVER_IP,
     [](Page&, CString& text) {
         return FetchBufferText<kAddressBufferSize>(text, [](char* b, int32_t n) { return Get3GServerIP(b, n); });
     },
     0, &Page::m_serverIpAddress},
    {IDC_EDIT_SERVER_PORT,
     [](Page&, CString& text) {
         // Shown as a plain decimal number because the first read copies the same text into the
         // port edit, which "Set" later turns back into a number with PortFromText.
         return FetchNumber(
             text, [](int32_t* v) { return Get3GServerPort(v); }, NumberText);
     },
     Page::IDC_EDIT_NEW_SERVER_PORT, nullptr},
    {IDC_EDIT_MACHINE_NAME,
     [](Page&, CString& text) {
         return FetchBufferText<kMachineNameBufferSize>(text, [](char* b, int32_t n) { return GetMachineName(b, n); });
     },
     Page::IDC_EDIT_NEW_MACHINE_NAME, nullptr},
    // One record of the phone number table, the one the index combo selects.
    {IDC_EDIT_PHONE_NUMBER,
     [](Page& page, CString& text) {
         const int index = page.Combo(IDC_COMBO_PHONE_INDEX).GetCurSel();
         // GetPhoneNumber is told how many records to deliver, not how large the buffer is, so the
         // size that FetchBufferText passes goes unused. The buffer must therefore hold exactly
         // the one record asked for.
         return FetchBufferText<TQR7300_PHONE_RECORD_SIZE>(
             text, [index](char* record, int32_t) { return GetPhoneNumber(index, record, 1); });
     },
     Page::IDC_EDIT_NEW_PHONE_NUMBER, nullptr},
    {IDC_EDIT_TRACKER,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerStatus(v); }, SwitchText);
     },
     0, nullptr},
    {IDC_EDIT_TRACKER_MODE,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerMode(v); }, TrackerModeText);
     },
     0, nullptr},
    {IDC_EDIT_ACTIVATION_TIME,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerDelayTime(v); }, ActivationTimeText);
     },
     0, nullptr},
    {IDC_EDIT_SEND_PERIOD,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerResponseTime(v); }, SendPeriodText);
     },
     0, nullptr},
    {IDC_EDIT_ACCELERATION_FORCE,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerThreshtap(v); }, AccelerationForceText);
     },
     0, nullptr},
    // UTF-16, with the degree sign.
    {IDC_EDIT_TILT_ANGLE,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetTrackerAngle(v); }, TiltAngleText);
     },
     0, nullptr},
    {IDC_EDIT_SMS,
     [](Page&, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetSMSStatus(v); }, SwitchText);
     },
     0, nullptr},
    // Only a delivered coding type replaces the one the content read goes by.
    {IDC_EDIT_SMS_CODING_TYPE,
     [](Page& page, CString& text) {
         return FetchNumber(
             text, [](int32_t* v) { return GetSMSCodingType(v); },
             [&page](int32_t type) {
                 // Stored as a side effect of formatting. The content read is the next step and
                 // chooses its library call by this member, so the coding type row has to stay
                 // ahead of it.
                 page.m_nSMSCodingType = type;
                 return SmsCodingTypeText(type);
             });
     },
     0, nullptr},
    // Read by the coding type last delivered; with none known, no call is
    // made and the box shows "?".
    {IDC_EDIT_SMS_CONTENT,
     [](Page& page, CString& text) {
         // The member outlives a run: if the coding type could not be read this time, the type
         // delivered earlier still decides.
         if (page.m_nSMSCodingType == 0) {
             return FetchBufferText<kSmsAsciiBufferSize>(text,
                                                         [](char* b, int32_t n) { return GetSMSContent_ASCII(b, n); });
         }
         if (page.m_nSMSCodingType == 1) {
             TQR7300_UTF16 units[kSmsUnicodeBufferUnits] = {};
             // The size is given in units, as the buffer is declared, not in bytes.
             if (GetSMSContent_Unicode(units, kSmsUnicodeBufferUnits) != 1) return false;
             text = AsText(TextInBuffer(units, kSmsUnicodeBufferUnits));
             return true;
         }
         // Reached with -1, before any type was delivered, and with any type other than 0 and 1.
         return false;
     },
     Page::IDC_EDIT_NEW_SMS_CONTENT, nullptr},
    {IDC_EDIT_IMEI,
     [](Page&, CString& text) {
         return FetchBufferText<kImeiBufferSize>(text, [](char* b, int32_t n) { return GetIMEI(b, n); });
     },
     0, nullptr},
};

void CDialogConfigTab6::Read(ReadRoutine routine) {
    // The table is indexed by the enumerator, so its rows must stand in the order of ReadRoutine.
    // kStepProgress is indexed by the same step numbers.
    const ReadRow& row = kReadRows[routine];
    CString text;
    if (!row.fetch(*this, text)) {
        // Only the read-only box shows the failure; the editable control keeps its contents, so
        // the failure text can never be written back to the device.
        SetDlgItemText(row.boxId, kReadFailureText);
        return;
    }
    SetDlgItemText(row.boxId, text);
    // From here on the text goes to the editable controls, which must stop once the first read is
    // done, or "Get" would overwrite what the user has typed. "Get" pressed before that point
    // still copies.
    if (FirstReadDone()) {
        return;
    }
    // Rows of settings chosen in a combo box have neither an edit nor an address control, so a
    // read leaves the combo's selection as it is.
    if (row.editId != 0) {
        SetDlgItemText(row.editId, text);
    }
    if (row.address != nullptr) {
        const auto fields = AddressFieldsFromText(text.str());
        (this->*row.address).SetAddress(fields[0], fields[1], fields[2], fields[3]);
    }
}

// ---- write routines -------------------------------------------------------------

const Page::WriteRow Page::kWriteRows[kWriteStepCount] = {
    {"WWAN APN",
     [](Page& p) {
         // At most 63 bytes are sent, the 64th being the terminator. The length goes along
         // separately and leaves the terminator out.
         const ZeroFilledText<64> text(ItemText(p, IDC_EDIT_NEW_APN));
         return Set3GAPN(text.chars, text.length) == 1;
     }},
    {"WWAN DNS1",
     [](Page& p) {
         const AddressText text(p.m_dns1Address);
         return Set3GDNS(0, text.chars, text.length) == 1;
     }},
    {"WWAN DNS2",
     [](Page& p) {
         const AddressText text(p.m_dns2Address);
         return Set3GDNS(1, text.chars, text.length) == 1;
     }},
    {"Server IP",
     [](Page& p) {
         const AddressText text(p.m_serverIpAddress);
         return SetServerIP(text.chars, text.length) == 1;
     }},
    {"Server Port",
     [](Page& p) {
         // The library takes the port as a number, so the text, cut to 15 characters, is only an
         // intermediate step and its length is not used.
         const ZeroFilledText<16> text(ItemText(p, IDC_EDIT_NEW_SERVER_PORT));
         return SetServerPort(PortFromText(text.chars)) == 1;
     }},
    {"Machine Name",
     [](Page& p) {
         // Up to 15 characters and a terminator, the same size as the buffer the name is read back
         // into.
         const ZeroFilledText<16> text(ItemText(p, IDC_EDIT_NEW_MACHINE_NAME));
         return SetMachineName(text.chars, text.length) == 1;
     }},
    {"Phone Number",
     [](Page& p) {
         // The record is passed without a length, only with the count 1, so the library takes it
         // as a whole. The zero filling thus matters: it ends the number and clears the rest of
         // the record.
         const ZeroFilledText<TQR7300_PHONE_RECORD_SIZE> record(ItemText(p, IDC_EDIT_NEW_PHONE_NUMBER));
         return SetPhoneNumber(p.Combo(IDC_COMBO_PHONE_INDEX).GetCurSel(), record.chars, 1) == 1;
     }},
    {"Tracker", [](Page& p) { return SetTrackerControl(p.Combo(IDC_COMBO_TRACKER).GetCurSel()) == 1; }},
    {"Tracker Mode", [](Page& p) { return SetTrackerMode(p.Combo(IDC_COMBO_TRACKER_MODE).GetCurSel()) == 1; }},
    {"Activation Time",
     [](Page& p) {
         // The position in the combo is not what the device stores; ActivationTimeSeconds maps it
         // to seconds. The send period, acceleration force and tilt angle are converted in the
         // same way, each by its own function.
         return SetTrackerDelayTime(ActivationTimeSeconds(p.Combo(IDC_COMBO_ACTIVATION_TIME).GetCurSel())) == 1;
     }},
    {"Send Period",
     [](Page& p) {
         return SetTrackerResponseTime(SendPeriodSeconds(p.Combo(IDC_COMBO_SEND_PERIOD).GetCurSel())) == 1;
     }},
    {"Acceleration Force",
     [](Page& p) {
         return SetTrackerThreshtap(AccelerationForceCode(p.Combo(IDC_COMBO_ACCELERATION_FORCE).GetCurSel())) == 1;
     }},
    {"Tilt Angle",
     [](Page& p) { return SetTrackerAngle(TiltAngleCode(p.Combo(IDC_COMBO_TILT_ANGLE).GetCurSel())) == 1; }},
    {"SMS", [](Page& p) { return SetSMSControl(p.Combo(IDC_COMBO_SMS).GetCurSel()) == 1; }},
    {"SMS Coding Type", [](Page& p) { return SetSMSCodingType(p.Combo(IDC_COMBO_SMS_CODING_TYPE).GetCurSel()) == 1; }},
    {"SMS Content",
     [](Page& p) {
         // Sent as the coding chosen now, not as the one last read.
         const int coding = p.Combo(IDC_COMBO_SMS_CODING_TYPE).GetCurSel();
         // The coding type was written one step earlier, from the same combo, so the device
         // already has the coding in which the content now arrives.
         if (coding == 0) {
             const ZeroFilledText<128> text(ItemText(p, IDC_EDIT_NEW_SMS_CONTENT));
             return SetSMSContent_ASCII(text.chars, text.length) == 1;
         }
         if (coding == 1) {
             // Converted before it is cut, so the limit of 63 applies to UTF-16 units and not to
             // the bytes of the edit's text.
             const ZeroFilledUtf16Text<64> text(CString(ItemText(p, IDC_EDIT_NEW_SMS_CONTENT)).ToUtf16());
             return SetSMSContent_Unicode(text.units, text.length) == 1;
         }
         return true;  // no coding chosen: nothing to send
     }},
};

BEGIN_MESSAGE_MAP(CDialogConfigTab6, CDevicePage)
ON_BN_CLICKED(IDC_BUTTON_GET, &CDialogConfigTab6::ReadAll)
ON_BN_CLICKED(IDC_BUTTON_SET, &CDialogConfigTab6::WriteAll)
END_MESSAGE_MAP()
