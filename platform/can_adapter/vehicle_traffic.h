// The other nodes on the simulated bus: a few control units that send their
// periodic messages with plausibly varying values from a simple drive cycle.
#pragma once

#include "bus_message.h"
#include "bus_timing.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace tqr7300::can_adapter {

struct PeriodicMessage {
    const char* name;
    uint32_t id;
    bool extended;
    uint8_t dlc;
    Micros period;
    Micros firstAt;  // first transmission, from the start of the simulation
};

class VehicleTraffic {
public:
    explicit VehicleTraffic(uint32_t seed);

    static const std::vector<PeriodicMessage>& Schedule();

    // The next instance of message `index`, with the values at time `at`
    // (microseconds since the start of the simulation).
    BusMessage Produce(size_t index, Micros at);

private:
    void FillEngine(BusMessage& message, double seconds, uint8_t counter);
    void FillWheels(BusMessage& message, double seconds);
    void FillBody(BusMessage& message, double seconds, uint8_t counter);
    void FillTemperatures(BusMessage& message, double seconds, uint8_t counter);
    double Noise(double amplitude);

    std::mt19937 random_;
    std::vector<uint8_t> counters_;
};

// Vehicle speed in km/h of the repeating drive cycle at `seconds`.
double DriveCycleSpeed(double seconds);

}  // namespace tqr7300::can_adapter
