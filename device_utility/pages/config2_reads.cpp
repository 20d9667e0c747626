// "Config 2" page: the read routines. Each calls one library function and
// shows what it reports, or "?" when the call does not succeed. Some texts
// read back differ from the combo items on purpose: they are the device's
// own wording.
#include "config2_reads.h"

#include "TQR7300.h"
#include "page_resource.h"

const char* const kVoltageLevelTexts[4] = {
    "11.5V  10.5V    23.0V   21.0V",
    "12.0V  11.0V    24.0V   22.0V",
    "12.5V  11.0V    25.0V   22.0V",
    "12.5V  11.5V    25.0V   23.0V",
};

namespace {

// The page's control IDs and read routines.
struct Page : Config2Resource, Config2Reads {};

CString NumberText(std::int32_t value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}

CString SwitchText(std::int32_t state) {
    return SwitchStateText(state);
}

CString VoltageLevelText(std::int32_t index) {
    return CodeText(index,
                    {kVoltageLevelTexts[0], kVoltageLevelTexts[1], kVoltageLevelTexts[2], kVoltageLevelTexts[3]});
}

CString PowerTypeText(std::int32_t index) {
    return CodeText(index, {"9~36V(default)", "Reserved(9~36)", "24V", "12V"});
}

CString PowerOffTimeText(std::int32_t index) {
    return CodeText(index, {"20 sec", "1 Min", "5 Mins", "10 Mins", "30 Mins", "1 Hour", "6 Hours", "18 Hours"});
}

CString PowerOnTimeText(std::int32_t index) {
    return CodeText(index, {"10 sec", "30 sec", "1 Min", "5 Mins", "10 Mins", "15 Mins", "30 Mins", "1 Hour"});
}

CString RtcWakeupText(std::int32_t state) {
    return CodeText(state, {"Deiable", "Enable"});
}

CString LowVoltageStatusText(std::int32_t status) {
    return CodeText(status, {"Never Enter Low Voltage Mode.", "Once Enter Low Voltage Mode."});
}

// Indexed by Config2Reads::ReadRoutine.
const ValueRead kReads[Page::kReadRoutineCount] = {
    {[](std::int32_t* v) { return GetStartupShutdownOption(v); },
     {{Page::IDC_EDIT_VOLTAGE_LEVEL, 0, VoltageLevelText}}},
    {[](std::int32_t* v) { return GetPowerType(v); }, {{Page::IDC_EDIT_POWER_TYPE, 0, PowerTypeText}}},
    // The getter gives both times, then both switches.
    {[](std::int32_t* v) { return GetDelayTimeOption(&v[0], &v[1], &v[2], &v[3]); },
     {{Page::IDC_EDIT_POWER_OFF_TIME, 0, PowerOffTimeText},
      {Page::IDC_EDIT_POWER_ON_TIME, 1, PowerOnTimeText},
      {Page::IDC_EDIT_DELAY_OFF, 2, SwitchText},
      {Page::IDC_EDIT_DELAY_ON, 3, SwitchText}}},
    // Shown as reported, without a range check.
    {[](std::int32_t* v) { return GetAlarmTimer(&v[0], &v[1], &v[2]); },
     {{Page::IDC_EDIT_ALARM_HOUR, 0, NumberText},
      {Page::IDC_EDIT_ALARM_MINUTE, 1, NumberText},
      {Page::IDC_EDIT_ALARM_SECOND, 2, NumberText}}},
    {[](std::int32_t* v) { return GetRTCStatus(v); }, {{Page::IDC_EDIT_RTC_WAKEUP, 0, RtcWakeupText}}},
    {[](std::int32_t* v) { return GetLowVoltageStatus(v); },
     {{Page::IDC_EDIT_LOW_VOLTAGE_STATUS, 0, LowVoltageStatusText}}},
};

}  // namespace

const ValueRead& Config2Read(Config2Reads::ReadRoutine routine) {
    return kReads[routine];
}
