// The "Config 1" page (tab 0 of the device utility's main window): the MCU's
// status readings and the peripheral switches, with the low-battery notice.
//
// Sources: DialogConfigTab1.cpp (the page), config1_layout.cpp (dialog
// 129), config1_reads.h/.cpp (the read routines: their names and their table),
// config1_low_battery.h/.cpp (the low-battery callback's relay and flag).
#pragma once

#include "config1_low_battery.h"
#include "config1_reads.h"
#include "device_page.h"
#include "page_resource.h"

#include <memory>

class CDialogConfigTab1 : public CDevicePage, public Config1Resource, public Config1Reads {
    DECLARE_DYNAMIC(CDialogConfigTab1)
public:
    // The refresh cycle reads every box once, one read per timer tick 100 ms
    // apart, the first at once; only its first start has an effect.
    explicit CDialogConfigTab1(PageHost& host);
    ~CDialogConfigTab1() override;

    void Read(ReadRoutine routine);

    // Puts the low-battery notice in place of the battery status box while
    // the low-battery flag is raised (window thread; the relay hands it here).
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
    // The battery status box and the low-battery notice over it.
    CEdit m_editBatteryStatus;
    CEdit m_editLowBattery;
    // The library's low-battery reports, from OnInitDialog on.
    std::unique_ptr<LowBatteryRelay> m_lowBattery;
};
