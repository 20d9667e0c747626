// "Config 2" page: the read routines. Each calls one library function and
// shows what it reports, or "?" when the call does not succeed; out values
// are looked at only after success. Some texts read back differ from the
// combo items on purpose: they are the device's own wording.
#include "DialogConfigTab2.h"
#include "TQR7300.h"
#include "page_support.h"

namespace {

CString NumberText(std::int32_t value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    return text;
}

}  // namespace

void CDialogConfigTab2::ReadStartupShutdownOption() {
    std::int32_t thresholdIndex = 0;
    if (GetStartupShutdownOption(&thresholdIndex) != 1) {
        m_editVoltageLevel.SetWindowText(kReadFailureText);
        return;
    }
    m_editVoltageLevel.SetWindowText(CodeText(
        thresholdIndex, {kVoltageLevelTexts[0], kVoltageLevelTexts[1], kVoltageLevelTexts[2], kVoltageLevelTexts[3]}));
}

void CDialogConfigTab2::ReadPowerType() {
    std::int32_t typeIndex = 0;
    if (GetPowerType(&typeIndex) != 1) {
        m_editPowerType.SetWindowText(kReadFailureText);
        return;
    }
    m_editPowerType.SetWindowText(CodeText(typeIndex, {"9~36V(default)", "Reserved(9~36)", "24V", "12V"}));
}

// The getter gives both times, then both switches.
void CDialogConfigTab2::ReadDelayTimeOption() {
    std::int32_t powerOffTime = 0;
    std::int32_t powerOnTime = 0;
    std::int32_t delayOff = 0;
    std::int32_t delayOn = 0;
    if (GetDelayTimeOption(&powerOffTime, &powerOnTime, &delayOff, &delayOn) != 1) {
        m_editPowerOffTime.SetWindowText(kReadFailureText);
        m_editPowerOnTime.SetWindowText(kReadFailureText);
        m_editDelayOff.SetWindowText(kReadFailureText);
        m_editDelayOn.SetWindowText(kReadFailureText);
        return;
    }
    m_editPowerOffTime.SetWindowText(
        CodeText(powerOffTime, {"20 sec", "1 Min", "5 Mins", "10 Mins", "30 Mins", "1 Hour", "6 Hours", "18 Hours"}));
    m_editPowerOnTime.SetWindowText(
        CodeText(powerOnTime, {"10 sec", "30 sec", "1 Min", "5 Mins", "10 Mins", "15 Mins", "30 Mins", "1 Hour"}));
    m_editDelayOff.SetWindowText(SwitchStateText(delayOff));
    m_editDelayOn.SetWindowText(SwitchStateText(delayOn));
}

// Shown as reported, without a range check.
void CDialogConfigTab2::ReadAlarmTimer() {
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    if (GetAlarmTimer(&hour, &minute, &second) != 1) {
        m_editAlarmHour.SetWindowText(kReadFailureText);
        m_editAlarmMinute.SetWindowText(kReadFailureText);
        m_editAlarmSecond.SetWindowText(kReadFailureText);
        return;
    }
    m_editAlarmHour.SetWindowText(NumberText(hour));
    m_editAlarmMinute.SetWindowText(NumberText(minute));
    m_editAlarmSecond.SetWindowText(NumberText(second));
}

void CDialogConfigTab2::ReadRTCStatus() {
    std::int32_t wakeup = 0;
    if (GetRTCStatus(&wakeup) != 1) {
        m_editRtcWakeup.SetWindowText(kReadFailureText);
        return;
    }
    m_editRtcWakeup.SetWindowText(CodeText(wakeup, {"Deiable", "Enable"}));
}

void CDialogConfigTab2::ReadLowVoltageStatus() {
    std::int32_t status = 0;
    if (GetLowVoltageStatus(&status) != 1) {
        m_editLowVoltageStatus.SetWindowText(kReadFailureText);
        return;
    }
    m_editLowVoltageStatus.SetWindowText(
        CodeText(status, {"Never Enter Low Voltage Mode.", "Once Enter Low Voltage Mode."}));
}
