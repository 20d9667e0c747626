// The "Config 2" page (tab 1 of the device utility's main window): power
// management (voltage protection, power input type, delay times), RTC
// wake-up and the low-voltage status.
//
// Sources: DialogConfigTab2.cpp (the page), config2_layout.cpp (dialog
// 130), config2_reads.h/.cpp (the read routines: their names and their table).
#pragma once

#include "config2_reads.h"
#include "device_page.h"
#include "page_resource.h"

class CDialogConfigTab2 : public CDevicePage, public Config2Resource, public Config2Reads {
    DECLARE_DYNAMIC(CDialogConfigTab2)
public:
    // The refresh cycle reads every box once, one read per timer tick 100 ms
    // apart, the first at once; only its first start has an effect.
    explicit CDialogConfigTab2(PageHost& host);

    void Read(ReadRoutine routine);

protected:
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
};
