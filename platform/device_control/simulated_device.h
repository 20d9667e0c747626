// The simulated MCU: one per process, like the device the library talks to.
// Everything in it is guarded by `mutex`; the exported functions reach it
// only through RunCall (call_runner.h), the test control directly.
#pragma once

#include "call_log.h"
#include "device_settings.h"
#include "forcing.h"
#include "low_battery_notifier.h"
#include "readings.h"
#include "simulation_clock.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace tqr7300::devsim {

// The time last given to the RTC and when, in simulation time.
struct RtcSetting {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int64_t setAtMs = 0;
};

class SimulatedDevice {
public:
    static SimulatedDevice& Instance();

    std::mutex mutex;
    bool connected = false;
    DeviceSettings settings = DefaultSettings();
    bool lowBattery = false;
    RtcSetting rtc;
    SimulationClock clock;
    CallLog log;
    ForcingTable forcing;
    std::optional<std::filesystem::path> stateDirectoryOverride;
    // Last member: its thread ends before the members it uses go away.
    LowBatteryNotifier notifier;

    Readings ReadNow() const { return ReadingsAt(clock.NowMs(), lowBattery); }
    std::filesystem::path SettingsFile() const;

    // Power-on: defaults, then what was last stored in flash.
    void LoadFromFlash();
    bool StoreToFlash() const;
    // Settings and conditions back to the factory state (tests).
    void ResetToDefaults();

private:
    SimulatedDevice();
};

}  // namespace tqr7300::devsim
