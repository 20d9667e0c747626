// The "Config 1" page's read routines: their names, in the order of the
// page's refresh cycle, and their table, one row per name. The page class
// derives from Config1Reads, so a name reads CDialogConfigTab1::ReadMCUVersion and the like.
#pragma once

#include "value_read.h"

struct Config1Reads {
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
};

// The row of `routine`: its library call, its boxes and their texts.
const ValueRead& Config1Read(Config1Reads::ReadRoutine routine);
