#include "DialogConfigTab6.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "TQR7300.h"
#include "page_support.h"
#include "tracker_values.h"

using namespace tracker;

namespace {

using Page = CDialogConfigTab6;

// The Tracker page's own refresh cycle runs on the shared timer and spacing
// (page_support.h); "Get" and "Set" pause as long between their calls.
constexpr DWORD kStepPause = kDeviceSettleMs;
constexpr int kCycleDone = kStepCount + 1;

// Out buffer sizes of the read routines, terminator included.
constexpr int32_t kApnBufferSize = 65;
constexpr int32_t kAddressBufferSize = 17;
constexpr int32_t kMachineNameBufferSize = 16;
constexpr int32_t kSmsAsciiBufferSize = 128;
constexpr int32_t kSmsUnicodeBufferUnits = 64;
constexpr int32_t kImeiBufferSize = 32;

const char kGetFinished[] = "Get all data finished.";
const char kSetFinished[] = "Set all data finished.";

using ReadRoutine = void (CDialogConfigTab6::*)();
// Steps 0 .. 16 of "Get" and of the refresh cycle.
const ReadRoutine kReadSteps[kStepCount] = {
    &CDialogConfigTab6::ReadAPN,           &CDialogConfigTab6::ReadDNS1,
    &CDialogConfigTab6::ReadDNS2,          &CDialogConfigTab6::ReadServerIP,
    &CDialogConfigTab6::ReadServerPort,    &CDialogConfigTab6::ReadMachineName,
    &CDialogConfigTab6::ReadPhoneNumber,   &CDialogConfigTab6::ReadTrackerStatus,
    &CDialogConfigTab6::ReadTrackerMode,   &CDialogConfigTab6::ReadActivationTime,
    &CDialogConfigTab6::ReadSendPeriod,    &CDialogConfigTab6::ReadAccelerationForce,
    &CDialogConfigTab6::ReadTiltAngle,     &CDialogConfigTab6::ReadSMSStatus,
    &CDialogConfigTab6::ReadSMSCodingType, &CDialogConfigTab6::ReadSMSContent,
    &CDialogConfigTab6::ReadIMEI,
};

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

struct WriteStep {
    bool (CDialogConfigTab6::*write)();
    const char* setting;  // named in the failure text
};
// Steps 0 .. 15 of "Set".
constexpr int kWriteStepCount = 16;
const WriteStep kWriteSteps[kWriteStepCount] = {
    {&CDialogConfigTab6::WriteAPN, "WWAN APN"},
    {&CDialogConfigTab6::WriteDNS1, "WWAN DNS1"},
    {&CDialogConfigTab6::WriteDNS2, "WWAN DNS2"},
    {&CDialogConfigTab6::WriteServerIP, "Server IP"},
    {&CDialogConfigTab6::WriteServerPort, "Server Port"},
    {&CDialogConfigTab6::WriteMachineName, "Machine Name"},
    {&CDialogConfigTab6::WritePhoneNumber, "Phone Number"},
    {&CDialogConfigTab6::WriteTrackerControl, "Tracker"},
    {&CDialogConfigTab6::WriteTrackerMode, "Tracker Mode"},
    {&CDialogConfigTab6::WriteActivationTime, "Activation Time"},
    {&CDialogConfigTab6::WriteSendPeriod, "Send Period"},
    {&CDialogConfigTab6::WriteAccelerationForce, "Acceleration Force"},
    {&CDialogConfigTab6::WriteTiltAngle, "Tilt Angle"},
    {&CDialogConfigTab6::WriteSMSControl, "SMS"},
    {&CDialogConfigTab6::WriteSMSCodingType, "SMS Coding Type"},
    {&CDialogConfigTab6::WriteSMSContent, "SMS Content"},
};

// A text handed to the library: cut to fit a zero-filled buffer of N
// characters with its terminator; length without the terminator.
template <std::size_t N>
struct ZeroFilledText {
    explicit ZeroFilledText(const std::string& text) {
        const std::string cut = CutUtf8(text, N - 1);
        std::memcpy(chars, cut.data(), cut.size());
        length = static_cast<int32_t>(cut.size());
    }
    char chars[N] = {};
    int32_t length = 0;
};

template <std::size_t N>
struct ZeroFilledUtf16Text {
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
        BYTE fields[4] = {0, 0, 0, 0};
        address.GetAddress(fields[0], fields[1], fields[2], fields[3]);
        const int written =
            std::snprintf(chars, sizeof chars, "%d.%d.%d.%d", fields[0], fields[1], fields[2], fields[3]);
        length = written > 0 ? static_cast<int32_t>(std::strlen(chars)) : 0;
    }
    char chars[16] = {};
    int32_t length = 0;
};

std::string WindowText(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return text.str();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDialogConfigTab6, CDialog)

CDialogConfigTab6::CDialogConfigTab6(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab6::~CDialogConfigTab6() = default;

void CDialogConfigTab6::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_APN, m_apnBox);
    DDX_Control(pDX, IDC_EDIT_DNS1, m_dns1Box);
    DDX_Control(pDX, IDC_EDIT_DNS2, m_dns2Box);
    DDX_Control(pDX, IDC_EDIT_SERVER_IP, m_serverIpBox);
    DDX_Control(pDX, IDC_EDIT_SERVER_PORT, m_serverPortBox);
    DDX_Control(pDX, IDC_EDIT_IMEI, m_imeiBox);
    DDX_Control(pDX, IDC_EDIT_MACHINE_NAME, m_machineNameBox);
    DDX_Control(pDX, IDC_EDIT_PHONE_NUMBER, m_phoneNumberBox);
    DDX_Control(pDX, IDC_EDIT_TRACKER, m_trackerBox);
    DDX_Control(pDX, IDC_EDIT_TRACKER_MODE, m_trackerModeBox);
    DDX_Control(pDX, IDC_EDIT_ACTIVATION_TIME, m_activationTimeBox);
    DDX_Control(pDX, IDC_EDIT_SEND_PERIOD, m_sendPeriodBox);
    DDX_Control(pDX, IDC_EDIT_ACCELERATION_FORCE, m_accelerationForceBox);
    DDX_Control(pDX, IDC_EDIT_TILT_ANGLE, m_tiltAngleBox);
    DDX_Control(pDX, IDC_EDIT_SMS, m_smsBox);
    DDX_Control(pDX, IDC_EDIT_SMS_CODING_TYPE, m_smsCodingTypeBox);
    DDX_Control(pDX, IDC_EDIT_SMS_CONTENT, m_smsContentBox);
    DDX_Control(pDX, IDC_EDIT_NEW_APN, m_apnEdit);
    DDX_Control(pDX, IDC_IPADDRESS_DNS1, m_dns1Address);
    DDX_Control(pDX, IDC_IPADDRESS_DNS2, m_dns2Address);
    DDX_Control(pDX, IDC_IPADDRESS_SERVER_IP, m_serverIpAddress);
    DDX_Control(pDX, IDC_EDIT_NEW_SERVER_PORT, m_serverPortEdit);
    DDX_Control(pDX, IDC_EDIT_NEW_MACHINE_NAME, m_machineNameEdit);
    DDX_Control(pDX, IDC_EDIT_NEW_PHONE_NUMBER, m_phoneNumberEdit);
    DDX_Control(pDX, IDC_COMBO_PHONE_INDEX, m_phoneIndexCombo);
    DDX_Control(pDX, IDC_COMBO_TRACKER, m_trackerCombo);
    DDX_Control(pDX, IDC_COMBO_TRACKER_MODE, m_trackerModeCombo);
    DDX_Control(pDX, IDC_COMBO_SMS, m_smsCombo);
    DDX_Control(pDX, IDC_COMBO_SMS_CODING_TYPE, m_smsCodingTypeCombo);
    DDX_Control(pDX, IDC_EDIT_NEW_SMS_CONTENT, m_smsContentEdit);
    DDX_Control(pDX, IDC_COMBO_ACTIVATION_TIME, m_activationTimeCombo);
    DDX_Control(pDX, IDC_COMBO_SEND_PERIOD, m_sendPeriodCombo);
    DDX_Control(pDX, IDC_COMBO_ACCELERATION_FORCE, m_accelerationForceCombo);
    DDX_Control(pDX, IDC_COMBO_TILT_ANGLE, m_tiltAngleCombo);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
}

BOOL CDialogConfigTab6::OnInitDialog() {
    CDialog::OnInitDialog();

    FillNumberComboBox(m_phoneIndexCombo, 1, TQR7300_PHONE_NUMBER_COUNT, 0, "%02d");

    FillChoiceComboBox(m_trackerCombo, kSwitchChoices, 0);
    FillChoiceComboBox(m_trackerModeCombo, kTrackerModeChoices, 0);
    FillChoiceComboBox(m_smsCombo, kSwitchChoices, 0);
    FillChoiceComboBox(m_smsCodingTypeCombo, kSmsCodingChoices, 0);

    m_apnEdit.SetWindowText("internet");
    m_dns1Address.SetAddress(0);
    m_dns2Address.SetAddress(0);
    m_serverIpAddress.SetAddress(0);
    m_serverPortEdit.SetWindowText("0");

    FillChoiceComboBox(m_activationTimeCombo, kActivationTimeChoices, 0);
    FillChoiceComboBox(m_sendPeriodCombo, kSendPeriodChoices, 0);
    FillChoiceComboBox(m_accelerationForceCombo, kAccelerationForceChoices, 0);
    FillChoiceComboBox(m_tiltAngleCombo, kTiltAngleChoices, 0);

    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

// ---- the refresh cycle ----------------------------------------------------------

void CDialogConfigTab6::StartFirstRead() {
    if (m_nFirstReadDone != 0) return;
    m_nRefreshStep = 0;
    SetTimer(kRefreshTimer, 0);  // replaces a pending tick: the cycle starts over
}

void CDialogConfigTab6::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kRefreshTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kRefreshTimer);
    if (m_nRefreshStep >= 0 && m_nRefreshStep < kStepCount) {
        const int step = m_nRefreshStep;
        // Copied out of the table before the call: GCC's undefined-behaviour
        // sanitizer, on a call straight through a table element, reads a
        // temporary that it fills in only for virtual member pointers.
        const ReadRoutine r = kReadSteps[step];
        (this->*r)();
        m_nRefreshStep = step + 1;
        m_progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
    } else if (m_nRefreshStep == kStepCount) {
        // One tick after the last read: from now on the editable controls
        // belong to the user.
        m_nFirstReadDone = 1;
        m_nRefreshStep = kCycleDone;
    }
    if (m_nRefreshStep < kCycleDone) {
        SetTimer(kRefreshTimer, kRefreshSpacingMs);
    }
    CDialog::OnTimer(nIDEvent);
}

// ---- "Get" and "Set" ------------------------------------------------------------

void CDialogConfigTab6::ReadAll() {
    for (int id : kBoxesEmptiedByGet) {
        SetDlgItemText(id, "");
    }
    UpdateWindow();
    const int last = kStepCount - 1;
    for (int step = 0; step < last; ++step) {
        m_progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
        const ReadRoutine r = kReadSteps[step];
        (this->*r)();
        Sleep(kStepPause);
    }
    m_progress.SetPos(kStepProgress[static_cast<size_t>(last)]);
    const ReadRoutine lastRead = kReadSteps[last];
    (this->*lastRead)();
    SetMainStatusText(kGetFinished);
    MessageBox(kGetFinished, nullptr, MB_OK);
}

void CDialogConfigTab6::WriteAll() {
    std::string failed;
    auto write = [&](int step) {
        const WriteStep& s = kWriteSteps[step];
        if (!(this->*s.write)()) {
            if (!failed.empty()) failed += ", ";
            failed += s.setting;
        }
    };
    const int last = kWriteStepCount - 1;
    for (int step = 0; step < last; ++step) {
        m_progress.SetPos(kStepProgress[static_cast<size_t>(step)]);
        write(step);
        Sleep(kStepPause);
    }
    m_progress.SetPos(kStepProgress[static_cast<size_t>(last)]);
    write(last);
    m_progress.SetPos(kStepProgress[static_cast<size_t>(kStepCount - 1)]);

    // The device may refuse a value; say which ones instead of reporting
    // success.
    const CString outcome = failed.empty() ? CString(kSetFinished) : CString("Set " + failed + " failed!!!");
    SetMainStatusText(outcome);
    MessageBox(outcome, nullptr, MB_OK);
}

// ---- read routines --------------------------------------------------------------

void CDialogConfigTab6::ShowReadFailure(CEdit& box) {
    box.SetWindowText(kReadFailureText);
}

void CDialogConfigTab6::ShowReadText(CEdit& box, CWnd* editable, const CString& text) {
    box.SetWindowText(text);
    if (m_nFirstReadDone == 0 && editable != nullptr) {
        editable->SetWindowText(text);
    }
}

void CDialogConfigTab6::ReadAddressInto(CEdit& box, CIPAddressCtrl& address, int32_t result, const char* buffer,
                                        size_t size) {
    if (result != 1) {
        ShowReadFailure(box);
        return;
    }
    const std::string text = TextInBuffer(buffer, size);
    box.SetWindowText(text.c_str());
    if (m_nFirstReadDone == 0) {
        const auto fields = AddressFieldsFromText(text);
        address.SetAddress(fields[0], fields[1], fields[2], fields[3]);
    }
}

void CDialogConfigTab6::ReadDNS(int32_t dnsIndex, CEdit& box, CIPAddressCtrl& address) {
    char text[kAddressBufferSize] = {};
    const int32_t result = Get3GDNS(dnsIndex, text, kAddressBufferSize);
    ReadAddressInto(box, address, result, text, sizeof text);
}

void CDialogConfigTab6::ReadAPN() {
    char text[kApnBufferSize] = {};
    if (Get3GAPN(text, kApnBufferSize) != 1) {
        ShowReadFailure(m_apnBox);
        return;
    }
    ShowReadText(m_apnBox, &m_apnEdit, TextInBuffer(text, sizeof text));
}

void CDialogConfigTab6::ReadDNS1() {
    ReadDNS(0, m_dns1Box, m_dns1Address);
}

void CDialogConfigTab6::ReadDNS2() {
    ReadDNS(1, m_dns2Box, m_dns2Address);
}

void CDialogConfigTab6::ReadServerIP() {
    char text[kAddressBufferSize] = {};
    const int32_t result = Get3GServerIP(text, kAddressBufferSize);
    ReadAddressInto(m_serverIpBox, m_serverIpAddress, result, text, sizeof text);
}

void CDialogConfigTab6::ReadServerPort() {
    int32_t port = 0;
    if (Get3GServerPort(&port) != 1) {
        ShowReadFailure(m_serverPortBox);
        return;
    }
    CString text;
    text.Format("%d", static_cast<int>(port));
    ShowReadText(m_serverPortBox, &m_serverPortEdit, text);
}

void CDialogConfigTab6::ReadMachineName() {
    char text[kMachineNameBufferSize] = {};
    if (GetMachineName(text, kMachineNameBufferSize) != 1) {
        ShowReadFailure(m_machineNameBox);
        return;
    }
    ShowReadText(m_machineNameBox, &m_machineNameEdit, TextInBuffer(text, sizeof text));
}

void CDialogConfigTab6::ReadPhoneNumber() {
    char record[TQR7300_PHONE_RECORD_SIZE] = {};
    if (GetPhoneNumber(m_phoneIndexCombo.GetCurSel(), record, 1) != 1) {
        ShowReadFailure(m_phoneNumberBox);
        return;
    }
    ShowReadText(m_phoneNumberBox, &m_phoneNumberEdit, TextInBuffer(record, sizeof record));
}

void CDialogConfigTab6::ReadTrackerStatus() {
    int32_t state = 0;
    if (GetTrackerStatus(&state) != 1) {
        ShowReadFailure(m_trackerBox);
        return;
    }
    m_trackerBox.SetWindowText(SwitchText(state).c_str());
}

void CDialogConfigTab6::ReadTrackerMode() {
    int32_t mode = 0;
    if (GetTrackerMode(&mode) != 1) {
        ShowReadFailure(m_trackerModeBox);
        return;
    }
    m_trackerModeBox.SetWindowText(TrackerModeText(mode).c_str());
}

void CDialogConfigTab6::ReadActivationTime() {
    int32_t seconds = 0;
    if (GetTrackerDelayTime(&seconds) != 1) {
        ShowReadFailure(m_activationTimeBox);
        return;
    }
    m_activationTimeBox.SetWindowText(ActivationTimeText(seconds).c_str());
}

void CDialogConfigTab6::ReadSendPeriod() {
    int32_t seconds = 0;
    if (GetTrackerResponseTime(&seconds) != 1) {
        ShowReadFailure(m_sendPeriodBox);
        return;
    }
    m_sendPeriodBox.SetWindowText(SendPeriodText(seconds).c_str());
}

void CDialogConfigTab6::ReadAccelerationForce() {
    int32_t code = 0;
    if (GetTrackerThreshtap(&code) != 1) {
        ShowReadFailure(m_accelerationForceBox);
        return;
    }
    m_accelerationForceBox.SetWindowText(AccelerationForceText(code).c_str());
}

void CDialogConfigTab6::ReadTiltAngle() {
    int32_t code = 0;
    if (GetTrackerAngle(&code) != 1) {
        ShowReadFailure(m_tiltAngleBox);
        return;
    }
    m_tiltAngleBox.SetWindowText(TiltAngleText(code).c_str());  // UTF-16, with the degree sign
}

void CDialogConfigTab6::ReadSMSStatus() {
    int32_t state = 0;
    if (GetSMSStatus(&state) != 1) {
        ShowReadFailure(m_smsBox);
        return;
    }
    m_smsBox.SetWindowText(SwitchText(state).c_str());
}

void CDialogConfigTab6::ReadSMSCodingType() {
    // Only a delivered coding type replaces the one the content read goes by.
    int32_t codingType = 0;
    if (GetSMSCodingType(&codingType) != 1) {
        ShowReadFailure(m_smsCodingTypeBox);
        return;
    }
    m_nSMSCodingType = codingType;
    m_smsCodingTypeBox.SetWindowText(SmsCodingTypeText(codingType).c_str());
}

void CDialogConfigTab6::ReadSMSContent() {
    if (m_nSMSCodingType == 0) {
        char text[kSmsAsciiBufferSize] = {};
        if (GetSMSContent_ASCII(text, kSmsAsciiBufferSize) != 1) {
            ShowReadFailure(m_smsContentBox);
            return;
        }
        ShowReadText(m_smsContentBox, &m_smsContentEdit, TextInBuffer(text, sizeof text));
    } else if (m_nSMSCodingType == 1) {
        TQR7300_UTF16 units[kSmsUnicodeBufferUnits] = {};
        if (GetSMSContent_Unicode(units, kSmsUnicodeBufferUnits) != 1) {
            ShowReadFailure(m_smsContentBox);
            return;
        }
        const std::u16string text = TextInBuffer(units, kSmsUnicodeBufferUnits);
        m_smsContentBox.SetWindowText(text.c_str());
        if (m_nFirstReadDone == 0) {
            m_smsContentEdit.SetWindowText(text.c_str());
        }
    } else {
        ShowReadFailure(m_smsContentBox);  // no coding type known to read it by
    }
}

void CDialogConfigTab6::ReadIMEI() {
    char text[kImeiBufferSize] = {};
    if (GetIMEI(text, kImeiBufferSize) != 1) {
        ShowReadFailure(m_imeiBox);
        return;
    }
    m_imeiBox.SetWindowText(TextInBuffer(text, sizeof text).c_str());
}

// ---- write routines -------------------------------------------------------------

bool CDialogConfigTab6::WriteAPN() {
    const ZeroFilledText<64> text(WindowText(m_apnEdit));
    return Set3GAPN(text.chars, text.length) == 1;
}

bool CDialogConfigTab6::WriteDNS1() {
    const AddressText text(m_dns1Address);
    return Set3GDNS(0, text.chars, text.length) == 1;
}

bool CDialogConfigTab6::WriteDNS2() {
    const AddressText text(m_dns2Address);
    return Set3GDNS(1, text.chars, text.length) == 1;
}

bool CDialogConfigTab6::WriteServerIP() {
    const AddressText text(m_serverIpAddress);
    return SetServerIP(text.chars, text.length) == 1;
}

bool CDialogConfigTab6::WriteServerPort() {
    const ZeroFilledText<16> text(WindowText(m_serverPortEdit));
    return SetServerPort(PortFromText(text.chars)) == 1;
}

bool CDialogConfigTab6::WriteMachineName() {
    const ZeroFilledText<16> text(WindowText(m_machineNameEdit));
    return SetMachineName(text.chars, text.length) == 1;
}

bool CDialogConfigTab6::WritePhoneNumber() {
    const ZeroFilledText<TQR7300_PHONE_RECORD_SIZE> record(WindowText(m_phoneNumberEdit));
    return SetPhoneNumber(m_phoneIndexCombo.GetCurSel(), record.chars, 1) == 1;
}

bool CDialogConfigTab6::WriteTrackerControl() {
    return SetTrackerControl(m_trackerCombo.GetCurSel()) == 1;
}

bool CDialogConfigTab6::WriteTrackerMode() {
    return SetTrackerMode(m_trackerModeCombo.GetCurSel()) == 1;
}

bool CDialogConfigTab6::WriteActivationTime() {
    return SetTrackerDelayTime(ActivationTimeSeconds(m_activationTimeCombo.GetCurSel())) == 1;
}

bool CDialogConfigTab6::WriteSendPeriod() {
    return SetTrackerResponseTime(SendPeriodSeconds(m_sendPeriodCombo.GetCurSel())) == 1;
}

bool CDialogConfigTab6::WriteAccelerationForce() {
    return SetTrackerThreshtap(AccelerationForceCode(m_accelerationForceCombo.GetCurSel())) == 1;
}

bool CDialogConfigTab6::WriteTiltAngle() {
    return SetTrackerAngle(TiltAngleCode(m_tiltAngleCombo.GetCurSel())) == 1;
}

bool CDialogConfigTab6::WriteSMSControl() {
    return SetSMSControl(m_smsCombo.GetCurSel()) == 1;
}

bool CDialogConfigTab6::WriteSMSCodingType() {
    return SetSMSCodingType(m_smsCodingTypeCombo.GetCurSel()) == 1;
}

bool CDialogConfigTab6::WriteSMSContent() {
    // Sent as the coding chosen now, not as the one last read.
    const int coding = m_smsCodingTypeCombo.GetCurSel();
    if (coding == 0) {
        const ZeroFilledText<128> text(WindowText(m_smsContentEdit));
        return SetSMSContent_ASCII(text.chars, text.length) == 1;
    }
    if (coding == 1) {
        const ZeroFilledUtf16Text<64> text(CString(WindowText(m_smsContentEdit)).ToUtf16());
        return SetSMSContent_Unicode(text.units, text.length) == 1;
    }
    return true;  // no coding chosen: nothing to send
}

BEGIN_MESSAGE_MAP(CDialogConfigTab6, CDialog)
ON_BN_CLICKED(IDC_BUTTON_GET, &CDialogConfigTab6::ReadAll)
ON_BN_CLICKED(IDC_BUTTON_SET, &CDialogConfigTab6::WriteAll)
ON_WM_TIMER()
END_MESSAGE_MAP()
