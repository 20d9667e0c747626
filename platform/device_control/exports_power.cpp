// Power management and RTC wake-up (the "Config 2" page).
#include "TQR7300.h"
#include "setting_access.h"

using namespace tqr7300::devsim;

extern "C" {

TQR7300_API int32_t TQR7300_CALL GetStartupShutdownOption(int32_t* thresholdIndex) {
    // Getter and setter share the field startupShutdownOption, which holds the index itself and
    // not a voltage.
    return GetSetting("GetStartupShutdownOption", thresholdIndex, &DeviceSettings::startupShutdownOption);
}

TQR7300_API int32_t TQR7300_CALL SetStartupShutdownOption(int32_t thresholdIndex) {
    return SetSetting("SetStartupShutdownOption", thresholdIndex, &DeviceSettings::startupShutdownOption);
}

TQR7300_API int32_t TQR7300_CALL GetPowerType(int32_t* typeIndex) {
    return GetSetting("GetPowerType", typeIndex, &DeviceSettings::powerType);
}

TQR7300_API int32_t TQR7300_CALL SetPowerType(int32_t typeIndex) {
    // The index is kept as given, so GetPowerType can return a number outside the known types.
    return SetSetting("SetPowerType", typeIndex, &DeviceSettings::powerType);
}

TQR7300_API int32_t TQR7300_CALL GetDelayTimeOption(int32_t* powerOffTime, int32_t* powerOnTime, int32_t* delayOff,
                                                    int32_t* delayOn) {
    // The targets are in the order off time, on time, off delay, on delay, which is also the order
    // in which forced values are handed out. SetDelayTimeOption takes its arguments in a different
    // order.
    return Call("GetDelayTimeOption")
        .Out(powerOffTime)
        .Out(powerOnTime)
        .Out(delayOff)
        .Out(delayOn)
        .Run([&](SimulatedDevice& d) {
            *powerOffTime = d.settings.powerOffTime;
            *powerOnTime = d.settings.powerOnTime;
            *delayOff = d.settings.delayOff;
            *delayOn = d.settings.delayOn;
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL SetDelayTimeOption(int32_t powerOffTime, int32_t delayOff, int32_t powerOnTime,
                                                    int32_t delayOn) {
    // Here delayOff is second and powerOnTime third. Setting 1, 2, 3, 4 therefore reads back
    // through GetDelayTimeOption as 1, 3, 2, 4. All four are int32_t, so the compiler does not
    // notice a swap.
    return Call("SetDelayTimeOption")
        .Arg(powerOffTime)
        .Arg(delayOff)
        .Arg(powerOnTime)
        .Arg(delayOn)
        .Run([&](SimulatedDevice& d) {
            // This changes the settings in memory only; SetFlashUpdate is the call that runs
            // StoreToFlash.
            d.settings.powerOffTime = powerOffTime;
            d.settings.delayOff = delayOff;
            d.settings.powerOnTime = powerOnTime;
            d.settings.delayOn = delayOn;
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL GetAlarmTimer(int32_t* hour, int32_t* minute, int32_t* second) {
    // The three fields are read under one lock, so the result cannot mix parts of two alarm times.
    return Call("GetAlarmTimer").Out(hour).Out(minute).Out(second).Run([&](SimulatedDevice& d) {
        *hour = d.settings.alarmHour;
        *minute = d.settings.alarmMinute;
        *second = d.settings.alarmSecond;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL SetAlarmTimer(int32_t hour, int32_t minute, int32_t second) {
    return Call("SetAlarmTimer").Arg(hour).Arg(minute).Arg(second).Run([&](SimulatedDevice& d) {
        // No range is applied: an hour of 25 is stored and reads back as 25.
        d.settings.alarmHour = hour;
        d.settings.alarmMinute = minute;
        d.settings.alarmSecond = second;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL GetRTCStatus(int32_t* wakeup) {
    return GetSetting("GetRTCStatus", wakeup, &DeviceSettings::rtcWakeup);
}

TQR7300_API int32_t TQR7300_CALL SetRTCControl(int32_t wakeup) {
    return SetSetting("SetRTCControl", wakeup, &DeviceSettings::rtcWakeup);
}

// The RTC keeps running from the time given; it is not part of the flash.
TQR7300_API int32_t TQR7300_CALL SetRTCTimer(int32_t hour, int32_t minute, int32_t second) {
    return Call("SetRTCTimer").Arg(hour).Arg(minute).Arg(second).Run([&](SimulatedDevice& d) {
        // The simulation time of this call is kept beside the given time, so the elapsed time can
        // be worked out later. Both must be replaced together, or the elapsed time would count
        // from the wrong start.
        d.rtc = RtcSetting{hour, minute, second, d.clock.NowMs()};
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL GetLowVoltageStatus(int32_t* status) {
    // The status is 1 in the default settings and stays latched; reading it does not clear it.
    return GetSetting("GetLowVoltageStatus", status, &DeviceSettings::lowVoltageStatus);
}

TQR7300_API int32_t TQR7300_CALL SetLowVoltageFlag(void) {
    return Call("SetLowVoltageFlag").Run([](SimulatedDevice& d) {
        // Despite its name the function resets the latch: the status goes to 0, and
        // GetLowVoltageStatus reports 0 from then on.
        d.settings.lowVoltageStatus = 0;
        return 1;
    });
}

}  // extern "C"
