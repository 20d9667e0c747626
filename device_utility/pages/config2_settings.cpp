// "Config 2" page: the setting buttons, "Get" and "Clear" of the low-voltage
// status. A combo box's selection index is the value sent; a typed text that
// selects no item gives -1, which goes to the device unchanged.
#include "DialogConfigTab2.h"
#include "TQR7300.h"
#include "page_support.h"

void CDialogConfigTab2::OnBnClickedSetStartupShutdownOption() {
    ReportSetting(*this, SetStartupShutdownOption(m_comboVoltageLevel.GetCurSel()),
                  "Set Startup Shutdown Option Success.", "Set Startup Shutdown Option Failed!!!",
                  &CDialogConfigTab2::ReadStartupShutdownOption);
}

void CDialogConfigTab2::OnBnClickedSetPowerType() {
    ReportSetting(*this, SetPowerType(m_comboPowerType.GetCurSel()), "Set Power Type Success.",
                  "Set Power Type Failed!!!", &CDialogConfigTab2::ReadPowerType);
}

// The setter takes each time followed by its switch.
void CDialogConfigTab2::OnBnClickedSetDelayTimeOption() {
    const std::int32_t powerOffTime = m_comboPowerOffTime.GetCurSel();
    const std::int32_t delayOff = m_comboDelayOff.GetCurSel();
    const std::int32_t powerOnTime = m_comboPowerOnTime.GetCurSel();
    const std::int32_t delayOn = m_comboDelayOn.GetCurSel();
    ReportSetting(*this, SetDelayTimeOption(powerOffTime, delayOff, powerOnTime, delayOn),
                  "Set Delay Time Option Success.", "Set Delay Time Option Failed!!!",
                  &CDialogConfigTab2::ReadDelayTimeOption);
}

void CDialogConfigTab2::OnBnClickedSetAlarmTimer() {
    const std::int32_t hour = m_comboAlarmHour.GetCurSel();
    const std::int32_t minute = m_comboAlarmMinute.GetCurSel();
    const std::int32_t second = m_comboAlarmSecond.GetCurSel();
    ReportSetting(*this, SetAlarmTimer(hour, minute, second), "Set Alarm Timer Success.", "Set Alarm Timer Failed!!!",
                  &CDialogConfigTab2::ReadAlarmTimer);
}

void CDialogConfigTab2::OnBnClickedSetRTCControl() {
    ReportSetting(*this, SetRTCControl(m_comboRtcWakeup.GetCurSel()), "Set RTC Control Success.",
                  "Set RTC Control Failed!!!", &CDialogConfigTab2::ReadRTCStatus);
}

// The page shows no RTC time, so nothing is read back.
void CDialogConfigTab2::OnBnClickedSetRTCTimer() {
    const std::int32_t hour = m_comboRtcHour.GetCurSel();
    const std::int32_t minute = m_comboRtcMinute.GetCurSel();
    const std::int32_t second = m_comboRtcSecond.GetCurSel();
    ReportSetting(*this, SetRTCTimer(hour, minute, second), "Set RTC Timer Success.", "Set RTC Timer Failed!!!",
                  nullptr);
}

void CDialogConfigTab2::OnBnClickedGetLowVoltageStatus() {
    ReadLowVoltageStatus();
}

void CDialogConfigTab2::OnBnClickedClearLowVoltageStatus() {
    ReportSetting(*this, SetLowVoltageFlag(), "Clear low voltage status success.", "Clear low voltage status failed!!!",
                  &CDialogConfigTab2::ReadLowVoltageStatus);
}
