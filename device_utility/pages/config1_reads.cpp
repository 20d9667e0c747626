// "Config 1" page: the read routines. Each calls one library function and
// shows what it reports, or its failure text when the call does not succeed;
// out values are looked at only after success.
#include <cstdio>

#include "DialogConfigTab1.h"
#include "TQR7300.h"
#include "page_support.h"

namespace {

const char* LevelText(std::int32_t value) {
    return CodeText(value, {"Low", "High"});
}

// Millivolts as volts with one decimal: 12345 -> "12.3 V", -500 -> "-0.5 V".
CString VoltsText(std::int32_t millivolts) {
    CString text;
    text.Format("%2.1f V", static_cast<double>(millivolts) / 1000.0);
    return text;
}

// Capacity of the temperature text, in UTF-16 units with its terminator.
constexpr std::size_t kTemperatureTextUnits = 32;

// "-5°C" as UTF-16 (the degree sign is U+00B0), cut to fit `units`.
void FormatTemperature(std::int32_t celsius, char16_t (&text)[kTemperatureTextUnits]) {
    char digits[16] = {};
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(celsius));
    const char16_t suffix[] = {u'\u00B0', u'C'};
    std::size_t n = 0;
    for (const char* p = digits; *p != '\0' && n + 1 < kTemperatureTextUnits; ++p) {
        text[n++] = static_cast<char16_t>(*p);
    }
    for (char16_t unit : suffix) {
        if (n + 1 < kTemperatureTextUnits) {
            text[n++] = unit;
        }
    }
    text[n] = u'\0';
}

}  // namespace

void CDialogConfigTab1::ReadMCUVersion() {
    std::int32_t version = 0;
    if (GetMCUVersion(&version) != 1) {
        m_editMcuVersion.SetWindowText(kReadFailureText);
        return;
    }
    CString text;
    text.Format("QR730R%02d", static_cast<int>(version));
    m_editMcuVersion.SetWindowText(text);
}

void CDialogConfigTab1::ReadIgnitionStatus() {
    std::int32_t state = 0;
    if (GetIgnitionStatus(&state) != 1) {
        m_editIgnition.SetWindowText(kReadFailureText);
        return;
    }
    m_editIgnition.SetWindowText(CodeText(state, {"OFF", "ON"}));
}

void CDialogConfigTab1::ReadSupplyVoltage() {
    std::int32_t millivolts = 0;
    if (GetSupplyVoltage(&millivolts) != 1) {
        m_editSupplyVoltage.SetWindowText(kReadFailureText);
        return;
    }
    m_editSupplyVoltage.SetWindowText(VoltsText(millivolts));
}

void CDialogConfigTab1::ReadInputFrequency() {
    std::int32_t hertz = 0;
    if (GetInputFrequency(&hertz) != 1) {
        m_editFrequencyIn.SetWindowText("? Hz");
        return;
    }
    CString text;
    text.Format("%d Hz", static_cast<int>(hertz));
    m_editFrequencyIn.SetWindowText(text);
}

void CDialogConfigTab1::ReadInputVoltage() {
    std::int32_t millivolts = 0;
    if (GetInputVoltage(&millivolts) != 1) {
        m_editAnalogIn.SetWindowText("? V");
        return;
    }
    m_editAnalogIn.SetWindowText(VoltsText(millivolts));
}

void CDialogConfigTab1::ReadWWANStatus() {
    std::int32_t wwan = 0;
    std::int32_t wakeup = 0;
    if (GetWWANStatus(&wwan, &wakeup) != 1) {
        m_editWwan.SetWindowText(kReadFailureText);
        m_editWwanWakeup.SetWindowText(kReadFailureText);
        return;
    }
    m_editWwan.SetWindowText(SwitchStateText(wwan));
    m_editWwanWakeup.SetWindowText(SwitchStateText(wakeup));
}

void CDialogConfigTab1::ReadWiFiStatus() {
    std::int32_t state = 0;
    if (GetWiFiStatus(&state) != 1) {
        m_editWifi.SetWindowText(kReadFailureText);
        return;
    }
    m_editWifi.SetWindowText(SwitchStateText(state));
}

void CDialogConfigTab1::ReadGPSStatus() {
    std::int32_t state = 0;
    if (GetGPSStatus(&state) != 1) {
        m_editGps.SetWindowText(kReadFailureText);
        return;
    }
    m_editGps.SetWindowText(SwitchStateText(state));
}

void CDialogConfigTab1::ReadWatchdogConfig() {
    std::int32_t state = 0;
    std::int32_t timeoutSeconds = 0;
    if (GetWatchdogConfig(&state, &timeoutSeconds) != 1) {
        m_editWdt.SetWindowText(kReadFailureText);
        m_editWdtTimeout.SetWindowText(kReadFailureText);
        return;
    }
    m_editWdt.SetWindowText(SwitchStateText(state));
    CString text;
    text.Format("%d Sec", static_cast<int>(timeoutSeconds));
    m_editWdtTimeout.SetWindowText(text);
}

// Only the second output is on the page.
void CDialogConfigTab1::ReadMDOStatus() {
    std::int32_t output1 = 0;
    std::int32_t output2 = 0;
    if (GetMDOStatus(&output1, &output2) != 1) {
        m_editMdo2.SetWindowText(kReadFailureText);
        return;
    }
    m_editMdo2.SetWindowText(LevelText(output2));
}

void CDialogConfigTab1::ReadMDIStatus() {
    std::int32_t input1 = 0;
    std::int32_t input2 = 0;
    if (GetMDIStatus(&input1, &input2) != 1) {
        m_editMdi1.SetWindowText(kReadFailureText);
        m_editMdi2.SetWindowText(kReadFailureText);
        return;
    }
    m_editMdi1.SetWindowText(LevelText(input1));
    m_editMdi2.SetWindowText(LevelText(input2));
}

// The NVR state has no box on the page; the read keeps the device's
// sequence of requests complete.
void CDialogConfigTab1::ReadNVRStatus() {
    std::int32_t state = 0;
    GetNVRStatus(&state);
}

void CDialogConfigTab1::ReadSIMCardStatus() {
    std::int32_t simIndex = 0;
    if (GetSIMCardStatus(&simIndex) != 1) {
        m_editSimCard.SetWindowText(kReadFailureText);
        return;
    }
    m_editSimCard.SetWindowText(CodeText(simIndex, {"1", "2"}));
}

void CDialogConfigTab1::ReadBackupBatteryVoltage() {
    std::int32_t millivolts = 0;
    if (GetBackupBatteryVoltage(&millivolts) != 1) {
        m_editBatteryVoltage.SetWindowText(kReadFailureText);
        return;
    }
    m_editBatteryVoltage.SetWindowText(VoltsText(millivolts));
}

void CDialogConfigTab1::ReadBackupBatteryTemperature() {
    std::int32_t celsius = 0;
    if (GetBackupBatteryTemperature(&celsius) != 1) {
        m_editBatteryTemperature.SetWindowText(kReadFailureText);
        return;
    }
    char16_t text[kTemperatureTextUnits] = {};
    FormatTemperature(celsius, text);
    m_editBatteryTemperature.SetWindowText(text);
}

void CDialogConfigTab1::ReadPOEPowerStatus() {
    std::int32_t state = 0;
    if (GetPOEPowerStatus(&state) != 1) {
        m_editPoe.SetWindowText(kReadFailureText);
        return;
    }
    m_editPoe.SetWindowText(CodeText(state, {"Power off", "Power on"}));
}

// While the low-battery notice shows, the battery status is not asked for:
// the notice stays until the user clears it.
void CDialogConfigTab1::ReadBackupBatteryStatus() {
    if (g_nLowBattery.load() == 1) {
        return;
    }
    std::int32_t chargeState = 0;
    if (GetBackupBatteryStatus(&chargeState) != 1) {
        m_editBatteryStatus.SetWindowText(kReadFailureText);
        return;
    }
    m_editBatteryStatus.SetWindowText(
        CodeText(chargeState, {"Isn't Inserted", "Charge Finish", "Charge Now", "Discharge Now"}));
}
