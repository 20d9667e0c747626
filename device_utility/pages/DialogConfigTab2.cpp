// "Config 2" page: construction and the refresh cycle.
#include "DialogConfigTab2.h"

#include "page_support.h"

namespace {

using ReadRoutine = void (CDialogConfigTab2::*)();
const ReadRoutine kRefreshSteps[CDialogConfigTab2::kRefreshStepCount] = {
    &CDialogConfigTab2::ReadStartupShutdownOption,
    &CDialogConfigTab2::ReadPowerType,
    &CDialogConfigTab2::ReadDelayTimeOption,
    &CDialogConfigTab2::ReadAlarmTimer,
    &CDialogConfigTab2::ReadRTCStatus,
    &CDialogConfigTab2::ReadLowVoltageStatus,
};

}  // namespace

const char* const kVoltageLevelTexts[4] = {
    "11.5V  10.5V    23.0V   21.0V",
    "12.0V  11.0V    24.0V   22.0V",
    "12.5V  11.0V    25.0V   22.0V",
    "12.5V  11.5V    25.0V   23.0V",
};

IMPLEMENT_DYNAMIC(CDialogConfigTab2, CDialog)

BEGIN_MESSAGE_MAP(CDialogConfigTab2, CDialog)
ON_BN_CLICKED(IDC_BUTTON_SET_VOLTAGE_LEVEL, &CDialogConfigTab2::OnBnClickedSetStartupShutdownOption)
ON_BN_CLICKED(IDC_BUTTON_SET_POWER_TYPE, &CDialogConfigTab2::OnBnClickedSetPowerType)
ON_BN_CLICKED(IDC_BUTTON_SET_DELAY_TIME, &CDialogConfigTab2::OnBnClickedSetDelayTimeOption)
ON_BN_CLICKED(IDC_BUTTON_SET_ALARM_TIMER, &CDialogConfigTab2::OnBnClickedSetAlarmTimer)
ON_BN_CLICKED(IDC_BUTTON_SET_RTC_WAKEUP, &CDialogConfigTab2::OnBnClickedSetRTCControl)
ON_BN_CLICKED(IDC_BUTTON_SET_RTC_TIMER, &CDialogConfigTab2::OnBnClickedSetRTCTimer)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_BUTTON_GET_LOW_VOLTAGE, &CDialogConfigTab2::OnBnClickedGetLowVoltageStatus)
ON_BN_CLICKED(IDC_BUTTON_CLEAR_LOW_VOLTAGE, &CDialogConfigTab2::OnBnClickedClearLowVoltageStatus)
END_MESSAGE_MAP()

CDialogConfigTab2::CDialogConfigTab2(CWnd* pParent) : CDialog(IDD, pParent) {}

CDialogConfigTab2::~CDialogConfigTab2() = default;

void CDialogConfigTab2::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_VOLTAGE_LEVEL, m_editVoltageLevel);
    DDX_Control(pDX, IDC_COMBO_VOLTAGE_LEVEL, m_comboVoltageLevel);
    DDX_Control(pDX, IDC_EDIT_POWER_TYPE, m_editPowerType);
    DDX_Control(pDX, IDC_COMBO_POWER_TYPE, m_comboPowerType);
    DDX_Control(pDX, IDC_EDIT_POWER_OFF_TIME, m_editPowerOffTime);
    DDX_Control(pDX, IDC_EDIT_POWER_ON_TIME, m_editPowerOnTime);
    DDX_Control(pDX, IDC_EDIT_DELAY_OFF, m_editDelayOff);
    DDX_Control(pDX, IDC_EDIT_DELAY_ON, m_editDelayOn);
    DDX_Control(pDX, IDC_COMBO_DELAY_OFF, m_comboDelayOff);
    DDX_Control(pDX, IDC_COMBO_POWER_OFF_TIME, m_comboPowerOffTime);
    DDX_Control(pDX, IDC_COMBO_DELAY_ON, m_comboDelayOn);
    DDX_Control(pDX, IDC_COMBO_POWER_ON_TIME, m_comboPowerOnTime);
    DDX_Control(pDX, IDC_EDIT_ALARM_HOUR, m_editAlarmHour);
    DDX_Control(pDX, IDC_EDIT_ALARM_MINUTE, m_editAlarmMinute);
    DDX_Control(pDX, IDC_EDIT_ALARM_SECOND, m_editAlarmSecond);
    DDX_Control(pDX, IDC_COMBO_ALARM_HOUR, m_comboAlarmHour);
    DDX_Control(pDX, IDC_COMBO_ALARM_MINUTE, m_comboAlarmMinute);
    DDX_Control(pDX, IDC_COMBO_ALARM_SECOND, m_comboAlarmSecond);
    DDX_Control(pDX, IDC_EDIT_RTC_WAKEUP, m_editRtcWakeup);
    DDX_Control(pDX, IDC_COMBO_RTC_WAKEUP, m_comboRtcWakeup);
    DDX_Control(pDX, IDC_COMBO_RTC_HOUR, m_comboRtcHour);
    DDX_Control(pDX, IDC_COMBO_RTC_MINUTE, m_comboRtcMinute);
    DDX_Control(pDX, IDC_COMBO_RTC_SECOND, m_comboRtcSecond);
    DDX_Control(pDX, IDC_EDIT_LOW_VOLTAGE_STATUS, m_editLowVoltageStatus);
}

BOOL CDialogConfigTab2::OnInitDialog() {
    CDialog::OnInitDialog();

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

void CDialogConfigTab2::StartRefreshCycle() {
    StartRefreshCycleOnce(*this);
}

void CDialogConfigTab2::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRefreshTimer) {
        RunRefreshTick(*this, kRefreshStepCount, [this](int step) {
            // A local copy: see CDialogConfigTab1::RunRefreshStep.
            const ReadRoutine r = kRefreshSteps[step];
            (this->*r)();
        });
    }
    CDialog::OnTimer(nIDEvent);
}
