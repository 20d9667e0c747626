// The "Config 2" page's read routines: their names, in the order of the
// page's refresh cycle, and their table, one row per name. The page class
// derives from Config2Reads, so a name reads CDialogConfigTab2::ReadPowerType and the like.
#pragma once

#include "value_read.h"

struct Config2Reads {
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
};

// The voltage protection thresholds by index: start-up and shutdown voltage
// for a 12 V supply, then for a 24 V supply. Both the combo box's items and
// the texts shown for what the device reports.
extern const char* const kVoltageLevelTexts[4];

// The row of `routine`: its library call, its boxes and their texts.
const ValueRead& Config2Read(Config2Reads::ReadRoutine routine);
