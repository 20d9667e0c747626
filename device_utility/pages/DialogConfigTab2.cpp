// "Config 2" page: construction, the refresh cycle and the buttons. A combo
// box's selection index is the value sent; a typed text that selects no item
// gives -1, which goes to the device unchanged.
#include "DialogConfigTab2.h"

#include "TQR7300.h"
#include "config2_reads.h"
#include "page_support.h"

const char* const kVoltageLevelTexts[4] = {
    "11.5V  10.5V    23.0V   21.0V",
    "12.0V  11.0V    24.0V   22.0V",
    "12.5V  11.0V    25.0V   22.0V",
    "12.5V  11.5V    25.0V   23.0V",
};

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

void CDialogConfigTab2::DoDataExchange(CDataExchange* pDX) {
    CDevicePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_VOLTAGE_LEVEL, m_comboVoltageLevel);
    DDX_Control(pDX, IDC_COMBO_POWER_TYPE, m_comboPowerType);
    DDX_Control(pDX, IDC_COMBO_DELAY_OFF, m_comboDelayOff);
    DDX_Control(pDX, IDC_COMBO_POWER_OFF_TIME, m_comboPowerOffTime);
    DDX_Control(pDX, IDC_COMBO_DELAY_ON, m_comboDelayOn);
    DDX_Control(pDX, IDC_COMBO_POWER_ON_TIME, m_comboPowerOnTime);
    DDX_Control(pDX, IDC_COMBO_ALARM_HOUR, m_comboAlarmHour);
    DDX_Control(pDX, IDC_COMBO_ALARM_MINUTE, m_comboAlarmMinute);
    DDX_Control(pDX, IDC_COMBO_ALARM_SECOND, m_comboAlarmSecond);
    DDX_Control(pDX, IDC_COMBO_RTC_WAKEUP, m_comboRtcWakeup);
    DDX_Control(pDX, IDC_COMBO_RTC_HOUR, m_comboRtcHour);
    DDX_Control(pDX, IDC_COMBO_RTC_MINUTE, m_comboRtcMinute);
    DDX_Control(pDX, IDC_COMBO_RTC_SECOND, m_comboRtcSecond);
}

BOOL CDialogConfigTab2::OnInitDialog() {
    CDevicePage::OnInitDialog();

    FillComboBox(m_comboVoltageLevel,
                 {kVoltageLevelTexts[0], kVoltageLevelTexts[1], kVoltageLevelTexts[2], kVoltageLevelTexts[3]}, 0);
    FillComboBox(m_comboPowerType, {"9 ~ 36V (default)", "Reserved (9~36)", "24V", "12V"}, 0);
    FillComboBox(m_comboDelayOff, {"Disable", "Enable"}, 0);
    FillComboBox(m_comboPowerOffTime,
                 {"20 Sec", "1 Min", "5 Mins", "10 Mins", "30 Mins", "1 Hour", "6 Hours", "18 Hours"}, 0);
    FillComboBox(m_comboDelayOn, {"Disable", "Enable"}, 0);
    FillComboBox(m_comboPowerOnTime, {"10 Sec", "30 Sec", "1Min", "5 Mins", "10 Mins", "15 Mins", "30 Mins", "1 Hour"},
                 0);
    FillNumberComboBox(m_comboAlarmHour, 0, 23, 0);
    FillNumberComboBox(m_comboAlarmMinute, 0, 59, 0);
    FillNumberComboBox(m_comboAlarmSecond, 0, 59, 0);
    FillComboBox(m_comboRtcWakeup, {"Disable", "Enable"}, 0);
    FillNumberComboBox(m_comboRtcHour, 0, 23, 0);
    FillNumberComboBox(m_comboRtcMinute, 0, 59, 0);
    FillNumberComboBox(m_comboRtcSecond, 0, 59, 0);
    return TRUE;
}

void CDialogConfigTab2::Read(ReadRoutine routine) {
    ShowValueRead(*this, Config2Read(routine));
}

void CDialogConfigTab2::OnBnClickedSetStartupShutdownOption() {
    ReportSetting(SetStartupShutdownOption(m_comboVoltageLevel.GetCurSel()), "Set Startup Shutdown Option Success.",
                  "Set Startup Shutdown Option Failed!!!", [this] { Read(ReadStartupShutdownOption); });
}

void CDialogConfigTab2::OnBnClickedSetPowerType() {
    ReportSetting(SetPowerType(m_comboPowerType.GetCurSel()), "Set Power Type Success.", "Set Power Type Failed!!!",
                  [this] { Read(ReadPowerType); });
}

// The setter takes each time followed by its switch.
void CDialogConfigTab2::OnBnClickedSetDelayTimeOption() {
    const std::int32_t powerOffTime = m_comboPowerOffTime.GetCurSel();
    const std::int32_t delayOff = m_comboDelayOff.GetCurSel();
    const std::int32_t powerOnTime = m_comboPowerOnTime.GetCurSel();
    const std::int32_t delayOn = m_comboDelayOn.GetCurSel();
    ReportSetting(SetDelayTimeOption(powerOffTime, delayOff, powerOnTime, delayOn), "Set Delay Time Option Success.",
                  "Set Delay Time Option Failed!!!", [this] { Read(ReadDelayTimeOption); });
}

void CDialogConfigTab2::OnBnClickedSetAlarmTimer() {
    const std::int32_t hour = m_comboAlarmHour.GetCurSel();
    const std::int32_t minute = m_comboAlarmMinute.GetCurSel();
    const std::int32_t second = m_comboAlarmSecond.GetCurSel();
    ReportSetting(SetAlarmTimer(hour, minute, second), "Set Alarm Timer Success.", "Set Alarm Timer Failed!!!",
                  [this] { Read(ReadAlarmTimer); });
}

void CDialogConfigTab2::OnBnClickedSetRTCControl() {
    ReportSetting(SetRTCControl(m_comboRtcWakeup.GetCurSel()), "Set RTC Control Success.", "Set RTC Control Failed!!!",
                  [this] { Read(ReadRTCStatus); });
}

// The page shows no RTC time, so nothing is read back.
void CDialogConfigTab2::OnBnClickedSetRTCTimer() {
    const std::int32_t hour = m_comboRtcHour.GetCurSel();
    const std::int32_t minute = m_comboRtcMinute.GetCurSel();
    const std::int32_t second = m_comboRtcSecond.GetCurSel();
    ReportSetting(SetRTCTimer(hour, minute, second), "Set RTC Timer Success.", "Set RTC Timer Failed!!!");
}

void CDialogConfigTab2::OnBnClickedGetLowVoltageStatus() {
    Read(ReadLowVoltageStatus);
}

void CDialogConfigTab2::OnBnClickedClearLowVoltageStatus() {
    ReportSetting(SetLowVoltageFlag(), "Clear low voltage status success.", "Clear low voltage status failed!!!",
                  [this] { Read(ReadLowVoltageStatus); });
}
