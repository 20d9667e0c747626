/*
 * Computes one snapshot of the simulated measurements from the time and the battery flag alone.
 * ReadingsAt adds a sine wave and hashed noise to a base value for the analog readings, and takes
 * the digital inputs from hashed levels. Distinct channel numbers keep signals with the same slot
 * length from sharing their noise.
 */
#include "readings.h"

#include <cmath>

namespace tqr7300::devsim {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// splitmix64: a well-mixed hash of a 64-bit value.
uint64_t Mix(uint64_t v) {
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

// Rounds towards minus infinity, so slots keep their length across zero: -1 / 500 gives slot -1,
// where plain division would merge it into slot 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Noise in [-amplitude, amplitude], constant within each slot of slotMs.
double Noise(int64_t ms, int64_t slotMs, uint64_t channel, double amplitude) {
    const uint64_t h = Mix(static_cast<uint64_t>(FloorDiv(ms, slotMs)) ^ (channel << 56));
    // h % 2001 runs from 0 to 2000, which maps to a factor from -1 to 1: 500 with amplitude 60
    // gives -30.
    return amplitude * (static_cast<double>(h % 2001) / 1000.0 - 1.0);
}

double Wave(int64_t ms, double periodMs, double amplitude) {
    return amplitude * std::sin(kTwoPi * static_cast<double>(ms) / periodMs);
}

// A line that holds each level for holdMs, then takes a hashed new one.
int32_t Level(int64_t ms, int64_t holdMs, uint64_t channel) {
    return static_cast<int32_t>(Mix(static_cast<uint64_t>(FloorDiv(ms, holdMs)) + (channel << 48)) & 1u);
}

int32_t Round(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

Readings ReadingsAt(int64_t t, bool lowBattery) {
    Readings r;
    r.supplyMillivolts = Round(13600 + Wave(t, 7300, 500) + Noise(t, 500, 1, 60));
    r.inputMillivolts = Round(3300 + Wave(t, 11000, 200) + Noise(t, 500, 2, 40));
    r.inputFrequencyHz = Round(1000 + Wave(t, 5000, 40) + Noise(t, 250, 3, 10));
    r.batteryCelsius = Round(30 + Wave(t, 90000, 4) + Noise(t, 2000, 4, 1));
    if (lowBattery) {
        r.batteryMillivolts = Round(3350 + Wave(t, 20000, 40) + Noise(t, 1000, 5, 10));
        r.batteryChargeState = 3;
    } else {
        r.batteryMillivolts = Round(4050 + Wave(t, 60000, 80) + Noise(t, 1000, 5, 10));
        // The sum above stays within 3960 to 4140 mV, so the state moves between 2 and 1 as the
        // wave crosses 4080.
        r.batteryChargeState = r.batteryMillivolts < 4080 ? 2 : 1;
    }
    r.mdiInput1 = Level(t, 9000, 11);
    r.mdiInput2 = Level(t, 13000, 12);
    uint8_t gpi = 0;
    for (int line = 0; line < 4; ++line) {
        gpi |= static_cast<uint8_t>(Level(t, 5000 + 1300 * line, 20 + line) << line);
    }
    r.gpiMask = gpi;
    r.acceleration.x = static_cast<int16_t>(Round(Wave(t, 1700, 12) + Noise(t, 50, 30, 4)));
    r.acceleration.y = static_cast<int16_t>(Round(-8 + Wave(t, 2300, 10) + Noise(t, 50, 31, 4)));
    r.acceleration.z = static_cast<int16_t>(Round(256 + Wave(t, 900, 6) + Noise(t, 50, 32, 4)));
    return r;
}

}  // namespace tqr7300::devsim
