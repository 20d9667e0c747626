// The "Config 1" page (tab 0 of the device utility's main window): the MCU's
// status readings and the peripheral switches, with the low-battery notice.
//
// Sources: DialogConfigTab1.cpp (construction, refresh cycle, "Update",
// colours), config1_layout.cpp (dialog 129), config1_reads.cpp (the read
// routines), config1_settings.cpp (setting buttons, low-battery callback,
// "Clear").
#pragma once

#include <atomic>
#include <cstdint>

#include "dialog_kit/dialog_kit.h"

class CDialogConfigTab1 : public CDialog {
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

    // Number of steps of the refresh cycle (one read routine each).
    static constexpr int kRefreshStepCount = 17;

    explicit CDialogConfigTab1(CWnd* pParent = nullptr);
    ~CDialogConfigTab1() override;

    // Reads every box once, one read per timer tick 100 ms apart, the first
    // at once; only the first call has an effect.
    void StartRefreshCycle();

    // Read routines: each fills its boxes from one library call, or shows
    // the failure text there.
    void ReadMCUVersion();
    void ReadIgnitionStatus();
    void ReadSupplyVoltage();
    void ReadInputFrequency();
    void ReadInputVoltage();
    void ReadWWANStatus();
    void ReadWiFiStatus();
    void ReadGPSStatus();
    void ReadWatchdogConfig();
    void ReadMDOStatus();
    void ReadMDIStatus();
    void ReadNVRStatus();
    void ReadSIMCardStatus();
    void ReadBackupBatteryVoltage();
    void ReadBackupBatteryTemperature();
    void ReadPOEPowerStatus();
    void ReadBackupBatteryStatus();

    // Puts the low-battery notice in place of the battery status box while
    // the low-battery flag is set (window thread; the callback hands it here).
    void ShowLowBatteryNotice();

    // 1 once the refresh cycle has been started (never cleared).
    int m_nRefreshStarted = 0;
    // The next step of the refresh cycle.
    int m_nRefreshStep = 0;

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
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnBnClickedSetPOE();
    afx_msg void OnBnClickedClearLowBattery();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    // Runs one step of the refresh cycle.
    void RunRefreshStep(int step);
    // Makes this the page the low-battery callback reaches and registers the
    // callback with the library.
    void RegisterLowBatteryCallback();

    CEdit m_editMcuVersion;
    CEdit m_editIgnition;
    CEdit m_editSupplyVoltage;
    CEdit m_editWwan;
    CEdit m_editWwanWakeup;
    CEdit m_editWifi;
    CEdit m_editGps;
    CEdit m_editWdt;
    CEdit m_editWdtTimeout;
    CEdit m_editFrequencyIn;
    CEdit m_editAnalogIn;
    CEdit m_editMdo2;
    CEdit m_editMdi1;
    CEdit m_editMdi2;
    CComboBox m_comboWwan;
    CComboBox m_comboWwanWakeup;
    CComboBox m_comboWifi;
    CComboBox m_comboGps;
    CComboBox m_comboWdt;
    CComboBox m_comboWdtTimeout;
    CComboBox m_comboMdo2;
    CComboBox m_comboCanPower;
    CEdit m_editSimCard;
    CComboBox m_comboSimCard;
    CEdit m_editBatteryVoltage;
    CEdit m_editBatteryTemperature;
    CEdit m_editPoe;
    CComboBox m_comboPoe;
    CEdit m_editBatteryStatus;
    CEdit m_editLowBattery;
};

// Program-wide low-battery state. The flag is 1 while the notice is showing;
// the library's callback sets it, possibly on a thread of its own, "Clear"
// clears it.
extern std::atomic<std::int32_t> g_nLowBattery;
// The one Config 1 page (window thread only); null when there is none.
extern CDialogConfigTab1* g_pConfigTab1;

// The low-battery callback registered with the device control library.
void LowBatteryCallback();
// The page is going: the callback no longer reaches it (window thread).
void ForgetLowBatteryPage(CDialogConfigTab1* page);
