#include "vehicle_traffic.h"

#include <algorithm>
#include <cmath>

namespace tqr7300::can_adapter {
namespace {

enum MessageIndex : size_t { kEngine, kWheels, kBody, kTemperatures };

// Periods as such control units commonly use them: engine and wheel speeds
// fast, body status slower, temperatures once a second.
const std::vector<PeriodicMessage> kSchedule = {
    {"engine speed", 0x0C0, false, 8, Millis(20), Millis(3)},
    {"wheel speeds", 0x1A0, false, 8, Millis(20), Millis(11)},
    {"battery and fuel", 0x2A0, false, 4, Millis(100), Millis(47)},
    {"engine temperatures", 0x18FEEE00, true, 8, Millis(1000), Millis(500)},
};

constexpr double kCycleSeconds = 60.0;
constexpr double kIdleRpm = 800.0;

void PutLe16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint32_t Clamp16(double value) {
    return static_cast<uint32_t>(std::clamp(value, 0.0, 65535.0));
}
uint8_t Clamp8(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

// Engine speed for a vehicle speed, with a five-speed gearbox.
double EngineRpm(double speedKmh) {
    static const double kTopOfGear[] = {20, 40, 60, 85, 1000};
    static const double kRpmPerKmh[] = {110, 60, 42, 32, 25};
    for (size_t gear = 0; gear < 5; ++gear) {
        if (speedKmh <= kTopOfGear[gear]) return std::max(kIdleRpm, speedKmh * kRpmPerKmh[gear]);
    }
    return kIdleRpm;
}

// Coolant warms up from 20 °C towards 90 °C over the first minutes.
double CoolantCelsius(double seconds) {
    return 90.0 - 70.0 * std::exp(-seconds / 120.0);
}

}  // namespace

double DriveCycleSpeed(double seconds) {
    // Accelerate, cruise, slow down, stand still, repeat every minute.
    const double t = std::fmod(seconds, kCycleSeconds);
    if (t < 15) return t / 15 * 80;
    if (t < 35) return 80 + 10 * std::sin((t - 15) / 20 * 3.14159265);
    if (t < 50) return 80 * (50 - t) / 15;
    return 0;
}

VehicleTraffic::VehicleTraffic(uint32_t seed) : random_(seed), counters_(kSchedule.size(), 0) {}

const std::vector<PeriodicMessage>& VehicleTraffic::Schedule() {
    return kSchedule;
}

double VehicleTraffic::Noise(double amplitude) {
    std::uniform_real_distribution<double> spread(-amplitude, amplitude);
    return spread(random_);
}

BusMessage VehicleTraffic::Produce(size_t index, Micros at) {
    const PeriodicMessage& entry = kSchedule.at(index);
    BusMessage message;
    message.id = entry.id;
    message.extended = entry.extended;
    message.dlc = entry.dlc;
    const double seconds = static_cast<double>(at) / kMicrosPerSecond;
    const uint8_t counter = counters_[index]++;
    switch (index) {
        case kEngine:
            FillEngine(message, seconds, counter);
            break;
        case kWheels:
            FillWheels(message, seconds);
            break;
        case kBody:
            FillBody(message, seconds, counter);
            break;
        case kTemperatures:
            FillTemperatures(message, seconds, counter);
            break;
        default:
            break;
    }
    return message;
}

// 0x0C0: engine speed (0.25 rpm/bit), throttle and load (%), torque
// (Nm, offset 500), spare, alive counter.
void VehicleTraffic::FillEngine(BusMessage& message, double seconds, uint8_t counter) {
    const double speed = DriveCycleSpeed(seconds);
    const double accelerating = DriveCycleSpeed(seconds + 0.5) - speed;
    const double rpm = EngineRpm(speed) + Noise(15);
    const double throttle = std::clamp(8 + accelerating * 20 + speed * 0.15 + Noise(1), 0.0, 100.0);
    PutLe16(message.data, Clamp16(rpm * 4));
    message.data[2] = Clamp8(throttle * 2.5);
    message.data[3] = Clamp8(throttle * 2.2 + Noise(2));
    PutLe16(message.data + 4, Clamp16(500 + throttle * 2.5 + Noise(3)));
    message.data[6] = 0;
    message.data[7] = counter;
}

// 0x1A0: four wheel speeds, 0.01 km/h per bit, front left first.
void VehicleTraffic::FillWheels(BusMessage& message, double seconds) {
    const double speed = DriveCycleSpeed(seconds);
    for (int wheel = 0; wheel < 4; ++wheel) {
        const double wheelSpeed = speed > 0 ? speed * (1.0 + 0.002 * wheel) + Noise(0.05) : 0;
        PutLe16(message.data + 2 * wheel, Clamp16(wheelSpeed * 100));
    }
}

// 0x2A0: battery voltage (mV), fuel level (0.5 %/bit), alive counter.
void VehicleTraffic::FillBody(BusMessage& message, double seconds, uint8_t counter) {
    const double charging = DriveCycleSpeed(seconds) > 0 ? 1.6 : 0.4;
    PutLe16(message.data, Clamp16((12.4 + charging + Noise(0.05)) * 1000));
    // The tank empties slowly and is refilled every ten hours.
    message.data[2] = Clamp8((72.0 - std::fmod(seconds / 600.0, 60.0)) * 2);
    message.data[3] = counter;
}

// 0x18FEEE00 (extended): coolant and fuel temperature (°C, offset 40), oil
// temperature (1/32 °C per bit, offset 273), unused bytes 0xFF, alive counter.
void VehicleTraffic::FillTemperatures(BusMessage& message, double seconds, uint8_t counter) {
    const double coolant = CoolantCelsius(seconds) + Noise(0.3);
    message.data[0] = Clamp8(coolant + 40);
    message.data[1] = Clamp8(coolant * 0.5 + 10 + 40);  // fuel lags behind the coolant
    PutLe16(message.data + 2, Clamp16((coolant - 5 + 273) * 32));
    message.data[4] = 0xFF;
    message.data[5] = 0xFF;
    message.data[6] = 0xFF;
    message.data[7] = counter;
}

}  // namespace tqr7300::can_adapter
