// The "Config 2" page (tab 1 of the device utility's main window): power
// management (voltage protection, power input type, delay times), RTC
// wake-up and the low-voltage status.
//
// Sources: DialogConfigTab2.cpp (the page), config2_layout.cpp (dialog
// 130), config2_reads.h/.cpp (the read routines as a table).
#pragma once

#include "device_page.h"

class CDialogConfigTab2 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab2)
public:
    enum { IDD = 130 };

    // Control IDs of dialog 130.
    enum ControlId {
        IDC_EDIT_VOLTAGE_LEVEL = 1001,
        IDC_EDIT_POWER_TYPE = 1002,
        IDC_EDIT_POWER_OFF_TIME = 1003,
        IDC_EDIT_POWER_ON_TIME = 1004,
        IDC_EDIT_DELAY_OFF = 1005,
        IDC_EDIT_DELAY_ON = 1006,
        IDC_EDIT_ALARM_HOUR = 1007,
        IDC_EDIT_ALARM_MINUTE = 1008,
        IDC_EDIT_ALARM_SECOND = 1009,
        IDC_EDIT_RTC_WAKEUP = 1010,
        IDC_EDIT_LOW_VOLTAGE_STATUS = 1011,
        IDC_COMBO_VOLTAGE_LEVEL = 1032,
        IDC_BUTTON_SET_VOLTAGE_LEVEL = 1033,
        IDC_COMBO_POWER_TYPE = 1034,
        IDC_BUTTON_SET_POWER_TYPE = 1035,
        IDC_COMBO_DELAY_OFF = 1036,
        IDC_BUTTON_SET_DELAY_TIME = 1037,
        IDC_COMBO_POWER_OFF_TIME = 1040,
        IDC_COMBO_DELAY_ON = 1041,
        IDC_COMBO_POWER_ON_TIME = 1042,
        IDC_COMBO_ALARM_HOUR = 1043,
        IDC_COMBO_ALARM_MINUTE = 1044,
        IDC_COMBO_ALARM_SECOND = 1045,
        IDC_BUTTON_SET_ALARM_TIMER = 1046,
        IDC_COMBO_RTC_WAKEUP = 1047,
        IDC_COMBO_RTC_HOUR = 1048,
        IDC_COMBO_RTC_MINUTE = 1049,
        IDC_BUTTON_SET_RTC_WAKEUP = 1050,
        IDC_COMBO_RTC_SECOND = 1051,
        IDC_BUTTON_SET_RTC_TIMER = 1053,
        IDC_BUTTON_GET_LOW_VOLTAGE = 1055,
        IDC_BUTTON_CLEAR_LOW_VOLTAGE = 1057,
    };

    // The read routines, in the order of the refresh cycle's steps: each
    // fills its boxes from one library call, or shows "?" there when the
    // call fails (config2_reads.cpp).
    enum ReadRoutine {
        ReadStartupShutdownOption,
        ReadPowerType,
        ReadDelayTimeOption,
        ReadAlarmTimer,
        ReadRTCStatus,
        ReadLowVoltageStatus,
        kReadRoutineCount
    };

    // The refresh cycle reads every box once, one read per timer tick 100 ms
    // apart, the first at once; only its first start has an effect.
    explicit CDialogConfigTab2(PageHost& host);
    ~CDialogConfigTab2() override;

    void Read(ReadRoutine routine);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBnClickedSetStartupShutdownOption();
    afx_msg void OnBnClickedSetPowerType();
    afx_msg void OnBnClickedSetDelayTimeOption();
    afx_msg void OnBnClickedSetAlarmTimer();
    afx_msg void OnBnClickedSetRTCControl();
    afx_msg void OnBnClickedSetRTCTimer();
    afx_msg void OnBnClickedGetLowVoltageStatus();
    afx_msg void OnBnClickedClearLowVoltageStatus();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_comboVoltageLevel;
    CComboBox m_comboPowerType;
    CComboBox m_comboDelayOff;
    CComboBox m_comboPowerOffTime;
    CComboBox m_comboDelayOn;
    CComboBox m_comboPowerOnTime;
    CComboBox m_comboAlarmHour;
    CComboBox m_comboAlarmMinute;
    CComboBox m_comboAlarmSecond;
    CComboBox m_comboRtcWakeup;
    CComboBox m_comboRtcHour;
    CComboBox m_comboRtcMinute;
    CComboBox m_comboRtcSecond;
};

// The voltage protection thresholds by index: start-up and shutdown voltage
// for a 12 V supply, then for a 24 V supply. Both the combo box's items and
// the texts shown for what the device reports.
extern const char* const kVoltageLevelTexts[4];
