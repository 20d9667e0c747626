// The "Config 1" page (tab 0 of the device utility's main window): the MCU's
// status readings and the peripheral switches, with the low-battery notice.
//
// Sources: DialogConfigTab1.cpp (the page), config1_layout.cpp (dialog
// 129), config1_reads.h/.cpp (the read routines as a table),
// config1_low_battery.h/.cpp (the low-battery callback and its flag).
#pragma once

#include "config1_low_battery.h"
#include "device_page.h"

class CDialogConfigTab1 : public CDevicePage {
    DECLARE_DYNAMIC(CDialogConfigTab1)
public:
    enum { IDD = 129 };

    // Control IDs of dialog 129.
    enum ControlId {
        IDC_EDIT_MCU_VERSION = 1001,
        IDC_EDIT_BATTERY_VOLTAGE = 1002,
        IDC_EDIT_BATTERY_TEMPERATURE = 1003,
        IDC_EDIT_IGNITION = 1004,
        IDC_EDIT_SUPPLY_VOLTAGE = 1005,
        IDC_EDIT_POE = 1006,
        IDC_EDIT_SIM_CARD = 1007,
        IDC_EDIT_BATTERY_STATUS = 1008,
        IDC_EDIT_LOW_BATTERY = 1009,
        IDC_EDIT_WWAN = 1016,
        IDC_EDIT_WWAN_WAKEUP = 1017,
        IDC_EDIT_WIFI = 1018,
        IDC_EDIT_GPS = 1019,
        IDC_EDIT_WDT = 1023,
        IDC_EDIT_WDT_TIMEOUT = 1024,
        IDC_EDIT_FREQUENCY_IN = 1026,
        IDC_EDIT_ANALOG_IN = 1027,
        IDC_EDIT_MDO2 = 1029,
        IDC_EDIT_MDI1 = 1030,
        IDC_EDIT_MDI2 = 1031,
        IDC_COMBO_SIM_CARD = 1032,
        IDC_BUTTON_SET_SIM_CARD = 1033,
        IDC_COMBO_POE = 1034,
        IDC_BUTTON_SET_POE = 1035,
        IDC_BUTTON_GET_MDI = 1037,
        IDC_BUTTON_CLEAR_LOW_BATTERY = 1046,
        IDC_BUTTON_UPDATE = 1050,
        IDC_COMBO_WWAN = 1051,
        IDC_COMBO_WWAN_WAKEUP = 1052,
        IDC_BUTTON_SET_WWAN = 1053,
        IDC_COMBO_WIFI = 1054,
        IDC_BUTTON_SET_WIFI = 1055,
        IDC_COMBO_GPS = 1056,
        IDC_BUTTON_SET_GPS = 1057,
        IDC_COMBO_WDT = 1063,
        IDC_BUTTON_SET_WDT = 1064,
        IDC_COMBO_WDT_TIMEOUT = 1065,
        IDC_BUTTON_SET_WDT_TIMEOUT = 1066,
        IDC_COMBO_MDO2 = 1069,
        IDC_BUTTON_SET_MDO = 1070,
        IDC_COMBO_CAN_POWER = 1073,
        IDC_BUTTON_SET_CAN_POWER = 1074,
    };

    // The read routines, in the order of the refresh cycle's steps: each
    // fills its boxes from one library call, or shows the failure text there
    // (config1_reads.cpp).
    enum ReadRoutine {
        ReadMCUVersion,
        ReadIgnitionStatus,
        ReadSupplyVoltage,
        ReadInputFrequency,
        ReadInputVoltage,
        ReadWWANStatus,
        ReadWiFiStatus,
        ReadGPSStatus,
        ReadWatchdogConfig,
        ReadMDOStatus,
        ReadMDIStatus,
        ReadNVRStatus,
        ReadSIMCardStatus,
        ReadBackupBatteryVoltage,
        ReadBackupBatteryTemperature,
        ReadPOEPowerStatus,
        ReadBackupBatteryStatus,
        kReadRoutineCount
    };

    // The refresh cycle reads every box once, one read per timer tick 100 ms
    // apart, the first at once; only its first start has an effect.
    explicit CDialogConfigTab1(PageHost& host);
    ~CDialogConfigTab1() override;

    void Read(ReadRoutine routine);

    // Puts the low-battery notice in place of the battery status box while
    // the low-battery flag is set (window thread; the callback hands it here).
    void ShowLowBatteryNotice();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBnClickedSetWWAN();
    afx_msg void OnBnClickedSetWiFi();
    afx_msg void OnBnClickedSetGPS();
    afx_msg void OnBnClickedSetWatchdog();
    afx_msg void OnBnClickedSetWatchdogTimeout();
    afx_msg void OnBnClickedSetMDO();
    afx_msg void OnBnClickedSetCANPower();
    afx_msg void OnBnClickedSelectSIMCard();
    afx_msg void OnBnClickedGetMDI();
    afx_msg void OnBnClickedUpdate();
    afx_msg void OnBnClickedSetPOE();
    afx_msg void OnBnClickedClearLowBattery();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_comboWwan;
    CComboBox m_comboWwanWakeup;
    CComboBox m_comboWifi;
    CComboBox m_comboGps;
    CComboBox m_comboWdt;
    CComboBox m_comboWdtTimeout;
    CComboBox m_comboMdo2;
    CComboBox m_comboCanPower;
    CComboBox m_comboSimCard;
    CComboBox m_comboPoe;
    // The battery status box and the low-battery notice over it.
    CEdit m_editBatteryStatus;
    CEdit m_editLowBattery;
};
