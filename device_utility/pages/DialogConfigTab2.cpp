// "Config 2" page: construction, the refresh cycle and the buttons. A combo
// box's selection index is the value sent; a typed text that selects no item
// gives -1, which goes to the device unchanged.
#include "DialogConfigTab2.h"

#include "TQR7300.h"
#include "config2_reads.h"
#include "page_support.h"

// Control flows the same way for most buttons below: the handler collects combo selections, passes
// them to a library setter, and gives the result to ReportSetting together with a lambda that
// reads the setting back through Read(). The combos must be filled by OnInitDialog first, because
// their item order defines the values sent.
IMPLEMENT_DYNAMIC(CDialogConfigTab2, CDevicePage)

BEGIN_MESSAGE_MAP(CDialogConfigTab2, CDevicePage)
ON_BN_CLICKED(IDC_BUTTON_SET_VOLTAGE_LEVEL, &CDialogConfigTab2::OnBnClickedSetStartupShutdownOption)
ON_BN_CLICKED(IDC_BUTTON_SET_POWER_TYPE, &CDialogConfigTab2::OnBnClickedSetPowerType)
ON_BN_CLICKED(IDC_BUTTON_SET_DELAY_TIME, &CDialogConfigTab2::OnBnClickedSetDelayTimeOption)
ON_BN_CLICKED(IDC_BUTTON_SET_ALARM_TIMER, &CDialogConfigTab2::OnBnClickedSetAlarmTimer)
ON_BN_CLICKED(IDC_BUTTON_SET_RTC_WAKEUP, &CDialogConfigTab2::OnBnClickedSetRTCControl)
ON_BN_CLICKED(IDC_BUTTON_SET_RTC_TIMER, &CDialogConfigTab2::OnBnClickedSetRTCTimer)
ON_BN_CLICKED(IDC_BUTTON_GET_LOW_VOLTAGE, &CDialogConfigTab2::OnBnClickedGetLowVoltageStatus)
ON_BN_CLICKED(IDC_BUTTON_CLEAR_LOW_VOLTAGE, &CDialogConfigTab2::OnBnClickedClearLowVoltageStatus)
END_MESSAGE_MAP()

CDialogConfigTab2::CDialogConfigTab2(PageHost& host)
    : CDevicePage(IDD, host, RefreshCycle::OnTimerOnce(EveryReadRoutine(*this))) {}

// The combo boxes exist only once the base call has returned, so the filling follows it. The last
// argument of each call is the index selected at first, here 0 throughout.
BOOL CDialogConfigTab2::OnInitDialog() {
    CDevicePage::OnInitDialog();

    // The level texts come from a shared array, and their order fixes the values: the entry
    // kVoltageLevelTexts[2] is sent as 2.
    FillComboBox(Combo(IDC_COMBO_VOLTAGE_LEVEL),
                 {kVoltageLevelTexts[0], kVoltageLevelTexts[1], kVoltageLevelTexts[2], kVoltageLevelTexts[3]}, 0);
    // Positions count, not voltages: "24V" is sent as 2 and "12V" as 3. The reserved entry has to
    // stay, or both would move down by one.
    FillComboBox(Combo(IDC_COMBO_POWER_TYPE), {"9 ~ 36V (default)", "Reserved (9~36)", "24V", "12V"}, 0);
    FillComboBox(Combo(IDC_COMBO_DELAY_OFF), {"Disable", "Enable"}, 0);
    // The off and on times use different scales, so the lists can't be shared: index 2 means "5
    // Mins" here but "1Min" in the power-on list, and index 7 means "18 Hours" here but "1 Hour"
    // there.
    FillComboBox(Combo(IDC_COMBO_POWER_OFF_TIME),
                 {"20 Sec", "1 Min", "5 Mins", "10 Mins", "30 Mins", "1 Hour", "6 Hours", "18 Hours"}, 0);
    FillComboBox(Combo(IDC_COMBO_DELAY_ON), {"Disable", "Enable"}, 0);
    FillComboBox(Combo(IDC_COMBO_POWER_ON_TIME),
                 {"10 Sec", "30 Sec", "1Min", "5 Mins", "10 Mins", "15 Mins", "30 Mins", "1 Hour"}, 0);
    // The hour, minute and second lists start at 0, so index and value are the same and the
    // handlers send the selection without an offset. Starting a list at another number would need
    // a correction in its handler.
    FillNumberComboBox(Combo(IDC_COMBO_ALARM_HOUR), 0, 23, 0);
    FillNumberComboBox(Combo(IDC_COMBO_ALARM_MINUTE), 0, 59, 0);
    FillNumberComboBox(Combo(IDC_COMBO_ALARM_SECOND), 0, 59, 0);
    FillComboBox(Combo(IDC_COMBO_RTC_WAKEUP), {"Disable", "Enable"}, 0);
    FillNumberComboBox(Combo(IDC_COMBO_RTC_HOUR), 0, 23, 0);
    FillNumberComboBox(Combo(IDC_COMBO_RTC_MINUTE), 0, 59, 0);
    FillNumberComboBox(Combo(IDC_COMBO_RTC_SECOND), 0, 59, 0);
    return TRUE;
}

// Every read of this page passes through here, whether a button or the refresh cycle asks for it.
// Config2Read looks up what belongs to the routine and ShowValueRead carries it out on this page.
void CDialogConfigTab2::Read(ReadRoutine routine) {
    ShowValueRead(*this, Config2Read(routine));
}

void CDialogConfigTab2::OnBnClickedSetStartupShutdownOption() {
    // The setter runs while the arguments are evaluated, so ReportSetting receives a finished
    // result. The lambda only names the read to do afterwards.
    ReportSetting(SetStartupShutdownOption(Combo(IDC_COMBO_VOLTAGE_LEVEL).GetCurSel()),
                  "Set Startup Shutdown Option Success.", "Set Startup Shutdown Option Failed!!!",
                  [this] { Read(ReadStartupShutdownOption); });
}

void CDialogConfigTab2::OnBnClickedSetPowerType() {
    ReportSetting(SetPowerType(Combo(IDC_COMBO_POWER_TYPE).GetCurSel()), "Set Power Type Success.",
                  "Set Power Type Failed!!!", [this] { Read(ReadPowerType); });
}

// The setter takes each time followed by its switch.
void CDialogConfigTab2::OnBnClickedSetDelayTimeOption() {
    // With "5 Mins" and "Enable" for off, "30 Sec" and "Disable" for on, the call is
    // SetDelayTimeOption(2, 1, 1, 0). All four are plain integers, so the compiler won't notice a
    // swapped pair.
    const std::int32_t powerOffTime = Combo(IDC_COMBO_POWER_OFF_TIME).GetCurSel();
    const std::int32_t delayOff = Combo(IDC_COMBO_DELAY_OFF).GetCurSel();
    const std::int32_t powerOnTime = Combo(IDC_COMBO_POWER_ON_TIME).GetCurSel();
    const std::int32_t delayOn = Combo(IDC_COMBO_DELAY_ON).GetCurSel();
    ReportSetting(SetDelayTimeOption(powerOffTime, delayOff, powerOnTime, delayOn), "Set Delay Time Option Success.",
                  "Set Delay Time Option Failed!!!", [this] { Read(ReadDelayTimeOption); });
}

void CDialogConfigTab2::OnBnClickedSetAlarmTimer() {
    // The three parts go out in one call, so the alarm is never set by halves from here: 07:30:15
    // is sent as 7, 30, 15.
    const std::int32_t hour = Combo(IDC_COMBO_ALARM_HOUR).GetCurSel();
    const std::int32_t minute = Combo(IDC_COMBO_ALARM_MINUTE).GetCurSel();
    const std::int32_t second = Combo(IDC_COMBO_ALARM_SECOND).GetCurSel();
    ReportSetting(SetAlarmTimer(hour, minute, second), "Set Alarm Timer Success.", "Set Alarm Timer Failed!!!",
                  [this] { Read(ReadAlarmTimer); });
}

void CDialogConfigTab2::OnBnClickedSetRTCControl() {
    // This sets only the wake-up switch; the clock itself has its own button and setter.
    ReportSetting(SetRTCControl(Combo(IDC_COMBO_RTC_WAKEUP).GetCurSel()), "Set RTC Control Success.",
                  "Set RTC Control Failed!!!", [this] { Read(ReadRTCStatus); });
}

// The page shows no RTC time, so nothing is read back.
void CDialogConfigTab2::OnBnClickedSetRTCTimer() {
    const std::int32_t hour = Combo(IDC_COMBO_RTC_HOUR).GetCurSel();
    const std::int32_t minute = Combo(IDC_COMBO_RTC_MINUTE).GetCurSel();
    const std::int32_t second = Combo(IDC_COMBO_RTC_SECOND).GetCurSel();
    // Without a fourth argument ReportSetting has no read to do, and the status text is the only
    // feedback.
    ReportSetting(SetRTCTimer(hour, minute, second), "Set RTC Timer Success.", "Set RTC Timer Failed!!!");
}

void CDialogConfigTab2::OnBnClickedGetLowVoltageStatus() {
    // Asks for the status without changing it, unlike the "Clear" handler below.
    Read(ReadLowVoltageStatus);
}

void CDialogConfigTab2::OnBnClickedClearLowVoltageStatus() {
    // The setter takes no value, and the call itself is the request to clear. The status is then
    // read again so that the box shows what the device reports and not an assumed result.
    ReportSetting(SetLowVoltageFlag(), "Clear low voltage status success.", "Clear low voltage status failed!!!",
                  [this] { Read(ReadLowVoltageStatus); });
}
