/*
 * Keeps the one device's state together with its stored settings. None of the member functions
 * here takes the mutex, so the caller holds it, as TQR7300Test_Reset does.
 */
#include "simulated_device.h"

#include "settings_file.h"
#include "state_directory.h"

namespace tqr7300::devsim {

SimulatedDevice& SimulatedDevice::Instance() {
    static SimulatedDevice device;
    return device;
}

SimulatedDevice::SimulatedDevice()
    : notifier([this] {
          // Called by the notifier, so a thread that holds this mutex must not wait for a
          // delivery.
          std::lock_guard<std::mutex> lock(mutex);
          lowBattery = true;
      }) {}

std::filesystem::path SimulatedDevice::SettingsFile() const {
    return SettingsFilePath(StateDirectory(stateDirectoryOverride));
}

void SimulatedDevice::LoadFromFlash() {
    settings = LoadSettingsFile(SettingsFile()).value_or(DefaultSettings());
    lowBattery = false;
    rtc = RtcSetting{};
}

bool SimulatedDevice::StoreToFlash() const {
    return SaveSettingsFile(SettingsFile(), settings);
}

void SimulatedDevice::ResetToDefaults() {
    settings = DefaultSettings();
    lowBattery = false;
    rtc = RtcSetting{};
    forcing.ClearAll();
    log.Clear();
}

}  // namespace tqr7300::devsim
