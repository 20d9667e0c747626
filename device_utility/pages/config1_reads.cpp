// "Config 1" page: the read routines. Each calls one library function and
// shows what it reports, or its failure text when the call does not succeed.
#include "config1_reads.h"

#include "TQR7300.h"
#include "page_resource.h"

namespace {

// The page's control IDs and read routines.
struct Page : Config1Resource, Config1Reads {};

CString LevelText(std::int32_t value) {
    return CodeText(value, {"Low", "High"});
}

CString SwitchText(std::int32_t state) {
    return SwitchStateText(state);
}

// Millivolts as volts with one decimal: 12345 -> "12.3 V", -500 -> "-0.5 V".
CString VoltsText(std::int32_t millivolts) {
    CString text;
    text.Format("%2.1f V", static_cast<double>(millivolts) / 1000.0);
    return text;
}

CString McuVersionText(std::int32_t version) {
    CString text;
    text.Format("QR730R%02d", static_cast<int>(version));
    return text;
}

CString HertzText(std::int32_t hertz) {
    CString text;
    text.Format("%d Hz", static_cast<int>(hertz));
    return text;
}

CString SecondsText(std::int32_t seconds) {
    CString text;
    text.Format("%d Sec", static_cast<int>(seconds));
    return text;
}

// "-5°C" (the degree sign is U+00B0).
CString TemperatureText(std::int32_t celsius) {
    CString text;
    text.Format(
        "%d\xC2\xB0"
        "C",
        static_cast<int>(celsius));
    return text;
}

// Indexed by Config1Reads::ReadRoutine.
const ValueRead kReads[Page::kReadRoutineCount] = {
    {[](std::int32_t* v) { return GetMCUVersion(v); }, {{Page::IDC_EDIT_MCU_VERSION, 0, McuVersionText}}},
    {[](std::int32_t* v) { return GetIgnitionStatus(v); },
     {{Page::IDC_EDIT_IGNITION, 0,
       [](std::int32_t s) {
           return CString(CodeText(s, {"OFF", "ON"}));
       }}}},
    {[](std::int32_t* v) { return GetSupplyVoltage(v); }, {{Page::IDC_EDIT_SUPPLY_VOLTAGE, 0, VoltsText}}},
    {[](std::int32_t* v) { return GetInputFrequency(v); }, {{Page::IDC_EDIT_FREQUENCY_IN, 0, HertzText}}, "? Hz"},
    {[](std::int32_t* v) { return GetInputVoltage(v); }, {{Page::IDC_EDIT_ANALOG_IN, 0, VoltsText}}, "? V"},
    {[](std::int32_t* v) { return GetWWANStatus(&v[0], &v[1]); },
     {{Page::IDC_EDIT_WWAN, 0, SwitchText}, {Page::IDC_EDIT_WWAN_WAKEUP, 1, SwitchText}}},
    {[](std::int32_t* v) { return GetWiFiStatus(v); }, {{Page::IDC_EDIT_WIFI, 0, SwitchText}}},
    {[](std::int32_t* v) { return GetGPSStatus(v); }, {{Page::IDC_EDIT_GPS, 0, SwitchText}}},
    {[](std::int32_t* v) { return GetWatchdogConfig(&v[0], &v[1]); },
     {{Page::IDC_EDIT_WDT, 0, SwitchText}, {Page::IDC_EDIT_WDT_TIMEOUT, 1, SecondsText}}},
    // Only the second output is on the page.
    {[](std::int32_t* v) { return GetMDOStatus(&v[0], &v[1]); }, {{Page::IDC_EDIT_MDO2, 1, LevelText}}},
    {[](std::int32_t* v) { return GetMDIStatus(&v[0], &v[1]); },
     {{Page::IDC_EDIT_MDI1, 0, LevelText}, {Page::IDC_EDIT_MDI2, 1, LevelText}}},
    // The NVR state has no box on the page; the read keeps the device's
    // sequence of requests complete.
    {[](std::int32_t* v) { return GetNVRStatus(v); }, {}},
    {[](std::int32_t* v) { return GetSIMCardStatus(v); },
     {{Page::IDC_EDIT_SIM_CARD, 0,
       [](std::int32_t i) {
           return CString(CodeText(i, {"1", "2"}));
       }}}},
    {[](std::int32_t* v) { return GetBackupBatteryVoltage(v); }, {{Page::IDC_EDIT_BATTERY_VOLTAGE, 0, VoltsText}}},
    {[](std::int32_t* v) { return GetBackupBatteryTemperature(v); },
     {{Page::IDC_EDIT_BATTERY_TEMPERATURE, 0, TemperatureText}}},
    {[](std::int32_t* v) { return GetPOEPowerStatus(v); },
     {{Page::IDC_EDIT_POE, 0,
       [](std::int32_t s) {
           return CString(CodeText(s, {"Power off", "Power on"}));
       }}}},
    {[](std::int32_t* v) { return GetBackupBatteryStatus(v); },
     {{Page::IDC_EDIT_BATTERY_STATUS, 0,
       [](std::int32_t s) {
           return CString(CodeText(s, {"Isn't Inserted", "Charge Finish", "Charge Now", "Discharge Now"}));
       }}}},
};

}  // namespace

const ValueRead& Config1Read(Config1Reads::ReadRoutine routine) {
    return kReads[routine];
}
