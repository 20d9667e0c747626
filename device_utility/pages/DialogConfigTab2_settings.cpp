// "Config 2" page: the setting buttons, "Get" and "Clear" of the low-voltage
// status. A combo box's selection index is the value sent; a typed text that
// selects no item gives -1, which goes to the device unchanged.
#include "DialogConfigTab2.h"
#include "TQR7300.h"
#include "main_status.h"

namespace {

// The device settles for this long before a setting is read back.
constexpr DWORD kReadBackPauseMs = 100;

} // namespace

void CDialogConfigTab2::ReportSetting(std::int32_t result, const char* successText, const char* failureText,
                                      void (CDialogConfigTab2::*readBack)())
{
    if (result != 1) {
        SetMainStatusText(failureText);
        return;
    }
    SetMainStatusText(successText);
    if (readBack != nullptr) {
        Sleep(kReadBackPauseMs);
        (this->*readBack)();
    }
}

void CDialogConfigTab2::OnBnClickedSetStartupShutdownOption()
{
    ReportSetting(SetStartupShutdownOption(m_comboVoltageLevel.GetCurSel()), "Set Startup Shutdown Option Success.",
                  "Set Startup Shutdown Option Failed!!!", &CDialogConfigTab2::ReadStartupShutdownOption);
}

void CDialogConfigTab2::OnBnClickedSetPowerType()
{
    ReportSetting(SetPowerType(m_comboPowerType.GetCurSel()), "Set Power Type Success.", "Set Power Type Failed!!!",
                  &CDialogConfigTab2::ReadPowerType);
}

// The setter takes each time followed by its switch.
void CDialogConfigTab2::OnBnClickedSetDelayTimeOption()
{
    const std::int32_t powerOffTime = m_comboPowerOffTime.GetCurSel();
    const std::int32_t delayOff = m_comboDelayOff.GetCurSel();
    const std::int32_t powerOnTime = m_comboPowerOnTime.GetCurSel();
    const std::int32_t delayOn = m_comboDelayOn.GetCurSel();
    ReportSetting(SetDelayTimeOption(powerOffTime, delayOff, powerOnTime, delayOn), "Set Delay Time Option Success.",
                  "Set Delay Time Option Failed!!!", &CDialogConfigTab2::ReadDelayTimeOption);
}

void CDialogConfigTab2::OnBnClickedSetAlarmTimer()
{
    const std::int32_t hour = m_comboAlarmHour.GetCurSel();
    const std::int32_t minute = m_comboAlarmMinute.GetCurSel();
    const std::int32_t second = m_comboAlarmSecond.GetCurSel();
    ReportSetting(SetAlarmTimer(hour, minute, second), "Set Alarm Timer Success.", "Set Alarm Timer Failed!!!",
                  &CDialogConfigTab2::ReadAlarmTimer);
}

void CDialogConfigTab2::OnBnClickedSetRTCControl()
{
    ReportSetting(SetRTCControl(m_comboRtcWakeup.GetCurSel()), "Set RTC Control Success.", "Set RTC Control Failed!!!",
                  &CDialogConfigTab2::ReadRTCStatus);
}

// The page shows no RTC time, so nothing is read back.
void CDialogConfigTab2::OnBnClickedSetRTCTimer()
{
    const std::int32_t hour = m_comboRtcHour.GetCurSel();
    const std::int32_t minute = m_comboRtcMinute.GetCurSel();
    const std::int32_t second = m_comboRtcSecond.GetCurSel();
    ReportSetting(SetRTCTimer(hour, minute, second), "Set RTC Timer Success.", "Set RTC Timer Failed!!!", nullptr);
}

void CDialogConfigTab2::OnBnClickedGetLowVoltageStatus()
{
    ReadLowVoltageStatus();
}

void CDialogConfigTab2::OnBnClickedClearLowVoltageStatus()
{
    ReportSetting(SetLowVoltageFlag(), "Clear low voltage status success.", "Clear low voltage status failed!!!",
                  &CDialogConfigTab2::ReadLowVoltageStatus);
}
