// Status readings and peripheral switches (the "Config 1" page).
#include "TQR7300.h"
#include "device_identity.h"
#include "setting_access.h"

using namespace tqr7300::devsim;

extern "C" {

TQR7300_API int32_t TQR7300_CALL GetMCUVersion(int32_t* version) {
    // The value is a compile-time constant, so no Set function alters it.
    return GetConstant("GetMCUVersion", version, kMcuFirmwareVersion);
}

TQR7300_API int32_t TQR7300_CALL GetIgnitionStatus(int32_t* state) {
    return GetConstant("GetIgnitionStatus", state, kIgnitionOn);
}

TQR7300_API int32_t TQR7300_CALL GetSupplyVoltage(int32_t* millivolts) {
    // The member pointer picks one field of Readings, the simulated measurements, rather than a
    // stored setting.
    return GetReading("GetSupplyVoltage", millivolts, &Readings::supplyMillivolts);
}

TQR7300_API int32_t TQR7300_CALL GetInputFrequency(int32_t* hertz) {
    return GetReading("GetInputFrequency", hertz, &Readings::inputFrequencyHz);
}

TQR7300_API int32_t TQR7300_CALL GetInputVoltage(int32_t* millivolts) {
    // The input voltage is a separate field from the supply voltage above; both are in millivolts.
    return GetReading("GetInputVoltage", millivolts, &Readings::inputMillivolts);
}

TQR7300_API int32_t TQR7300_CALL GetWWANStatus(int32_t* wwan, int32_t* wakeup) {
    // Two targets are filled from one locked body, so the pair belongs together. If the call is
    // refused the body does not run and both targets keep their old values.
    return Call("GetWWANStatus").Out(wwan).Out(wakeup).Run([&](SimulatedDevice& d) {
        *wwan = d.settings.wwan;
        *wakeup = d.settings.wwanWakeup;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL SetWWANControl(int32_t wwan, int32_t wakeup) {
    return Call("SetWWANControl").Arg(wwan).Arg(wakeup).Run([&](SimulatedDevice& d) {
        // Both switches are written on every call; to change only one, the caller has to pass the
        // current value of the other.
        d.settings.wwan = wwan;
        d.settings.wwanWakeup = wakeup;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL GetWiFiStatus(int32_t* state) {
    // The state comes from the settings, so it is the value last set or loaded and not a
    // measurement.
    return GetSetting("GetWiFiStatus", state, &DeviceSettings::wifi);
}

TQR7300_API int32_t TQR7300_CALL SetWiFiControl(int32_t state) {
    return SetSetting("SetWiFiControl", state, &DeviceSettings::wifi);
}

TQR7300_API int32_t TQR7300_CALL GetGPSStatus(int32_t* state) {
    return GetSetting("GetGPSStatus", state, &DeviceSettings::gps);
}

TQR7300_API int32_t TQR7300_CALL SetGPSControl(int32_t state) {
    return SetSetting("SetGPSControl", state, &DeviceSettings::gps);
}

TQR7300_API int32_t TQR7300_CALL GetWatchdogConfig(int32_t* state, int32_t* timeoutSeconds) {
    // State and timeout are read together here but set by two separate functions.
    return Call("GetWatchdogConfig").Out(state).Out(timeoutSeconds).Run([&](SimulatedDevice& d) {
        *state = d.settings.watchdog;
        *timeoutSeconds = d.settings.watchdogTimeoutSeconds;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL SetWatchdogControl(int32_t state) {
    // The timeout is left alone, so switching the watchdog off and on again keeps the seconds set
    // earlier.
    return SetSetting("SetWatchdogControl", state, &DeviceSettings::watchdog);
}

TQR7300_API int32_t TQR7300_CALL SetWatchdogTimer(int32_t timeoutSeconds) {
    // Storing a timeout does not switch the watchdog on. By default it is off with 60 seconds.
    return SetSetting("SetWatchdogTimer", timeoutSeconds, &DeviceSettings::watchdogTimeoutSeconds);
}

TQR7300_API int32_t TQR7300_CALL GetMDOStatus(int32_t* output1, int32_t* output2) {
    return Call("GetMDOStatus").Out(output1).Out(output2).Run([&](SimulatedDevice& d) {
        *output1 = d.settings.mdoOutput1;
        *output2 = d.settings.mdoOutput2;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL SetMDOControl(int32_t output2) {
    // Only the second output can be set through this call; mdoOutput1 keeps its value and is still
    // reported by GetMDOStatus.
    return SetSetting("SetMDOControl", output2, &DeviceSettings::mdoOutput2);
}

TQR7300_API int32_t TQR7300_CALL GetMDIStatus(int32_t* input1, int32_t* input2) {
    return Call("GetMDIStatus").Out(input1).Out(input2).Run([&](SimulatedDevice& d) {
        // One reading serves both inputs, so they show the same moment. Calling ReadNow once per
        // input could pair values from two different moments.
        const Readings now = d.ReadNow();
        *input1 = now.mdiInput1;
        *input2 = now.mdiInput2;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL GetNVRStatus(int32_t* state) {
    // This is a constant as well, so the recorder is reported as present whatever the settings
    // are.
    return GetConstant("GetNVRStatus", state, kNvrPresent);
}

TQR7300_API int32_t TQR7300_CALL SetCANPowerControl(int32_t state) {
    // The field starts at 1, so the CAN power counts as on until it is switched off.
    return SetSetting("SetCANPowerControl", state, &DeviceSettings::canPower);
}

TQR7300_API int32_t TQR7300_CALL GetSIMCardStatus(int32_t* simIndex) {
    return GetSetting("GetSIMCardStatus", simIndex, &DeviceSettings::simCard);
}

TQR7300_API int32_t TQR7300_CALL SetSIMCardSelect(int32_t simIndex) {
    // The index is kept as given, without a check against the number of slots, and
    // GetSIMCardStatus returns it unchanged.
    return SetSetting("SetSIMCardSelect", simIndex, &DeviceSettings::simCard);
}

TQR7300_API int32_t TQR7300_CALL GetPOEPowerStatus(int32_t* state) {
    return GetSetting("GetPOEPowerStatus", state, &DeviceSettings::poePower);
}

TQR7300_API int32_t TQR7300_CALL SetPOEPowerControl(int32_t state) {
    return SetSetting("SetPOEPowerControl", state, &DeviceSettings::poePower);
}

TQR7300_API int32_t TQR7300_CALL GetBackupBatteryVoltage(int32_t* millivolts) {
    // Voltage, temperature and charge state are three separate calls. Time can pass between them,
    // so a caller should not expect the three values to describe exactly the same moment.
    return GetReading("GetBackupBatteryVoltage", millivolts, &Readings::batteryMillivolts);
}

TQR7300_API int32_t TQR7300_CALL GetBackupBatteryTemperature(int32_t* celsius) {
    return GetReading("GetBackupBatteryTemperature", celsius, &Readings::batteryCelsius);
}

TQR7300_API int32_t TQR7300_CALL GetBackupBatteryStatus(int32_t* chargeState) {
    return GetReading("GetBackupBatteryStatus", chargeState, &Readings::batteryChargeState);
}

}  // extern "C"
