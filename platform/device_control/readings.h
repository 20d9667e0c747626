// What the simulated MCU measures: a pure function of the simulation time,
// so that a test that sets the clock knows exactly what the device reads.
// Values drift slowly (sine waves of different periods) with a little
// deterministic noise; inputs change level every few seconds.
#pragma once

#include "gsensor_model.h"

#include <cstdint>

namespace tqr7300::devsim {

struct Readings {
    int32_t supplyMillivolts = 0;   // vehicle supply, about 13.6 V
    int32_t inputMillivolts = 0;    // analog input, about 3.3 V
    int32_t inputFrequencyHz = 0;   // frequency input, about 1 kHz
    int32_t batteryMillivolts = 0;  // backup battery, one Li-ion cell
    int32_t batteryCelsius = 0;
    int32_t batteryChargeState = 0;  // 1 charge finished, 2 charging, 3 discharging
    int32_t mdiInput1 = 0;
    int32_t mdiInput2 = 0;
    uint8_t gpiMask = 0;        // bits 0 .. 3
    Acceleration acceleration;  // at rest, +1 g on the Z axis
};

// Plausible bounds of the readings, for their users' sanity checks.
struct ReadingBounds {
    static constexpr int32_t kSupplyMin = 12800, kSupplyMax = 14400;
    static constexpr int32_t kInputMin = 3000, kInputMax = 3600;
    static constexpr int32_t kFrequencyMin = 940, kFrequencyMax = 1060;
    static constexpr int32_t kBatteryMin = 3200, kBatteryMax = 4200;
    static constexpr int32_t kCelsiusMin = 20, kCelsiusMax = 40;
};

// lowBattery: the backup battery has run low (after the low-battery notice).
Readings ReadingsAt(int64_t simulationMs, bool lowBattery);

}  // namespace tqr7300::devsim
