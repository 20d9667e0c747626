#include "bus_timing.h"

#include <array>

namespace tqr7300::can_adapter {
namespace {

// Bit rates of the adapter's sixteen speed codes.
constexpr std::array<uint32_t, 16> kBitRates = {
    12500, 16000,  20000,  25000,  31250,  40000,  50000,  62500,
    80000, 100000, 125000, 200000, 250000, 400000, 500000, 1000000,
};

// Field widths of a CAN 2.0 frame.
constexpr uint32_t kStandardHeaderBits = 1 + 11 + 1 + 1 + 1 + 4;           // SOF, ID, RTR, IDE, r0, DLC
constexpr uint32_t kExtendedHeaderBits = 1 + 11 + 1 + 1 + 18 + 1 + 2 + 4;  // SOF, ID, SRR, IDE, ID, RTR, r1 r0, DLC
constexpr uint32_t kCrcBits = 15;
// CRC delimiter, ACK slot and delimiter, end of frame, intermission:
// fixed-form fields that are never stuffed.
constexpr uint32_t kTrailerBits = 1 + 2 + 7 + 3;

Micros CeilDiv(Micros numerator, Micros denominator) {
    return (numerator + denominator - 1) / denominator;
}

}  // namespace

uint32_t BitRateForSpeedCode(uint32_t code) {
    return code < kBitRates.size() ? kBitRates[code] : 0;
}

uint32_t FrameBitsOnBus(const BusMessage& message) {
    const uint32_t header = message.extended ? kExtendedHeaderBits : kStandardHeaderBits;
    const uint32_t stuffed = header + 8u * message.DataBytes() + kCrcBits;
    // After five equal bits a stuff bit follows, and the stuff bit itself
    // starts the next run: at worst one stuff bit per four bits after the first.
    const uint32_t stuffBits = (stuffed - 1) / 4;
    return stuffed + stuffBits + kTrailerBits;
}

Micros BusTime(const BusMessage& message, uint32_t bitRate) {
    if (bitRate == 0) return 0;
    return CeilDiv(static_cast<Micros>(FrameBitsOnBus(message)) * kMicrosPerSecond, bitRate);
}

Micros LineTime(size_t bytes) {
    return CeilDiv(static_cast<Micros>(bytes) * kLineBitsPerByte * kMicrosPerSecond, kLineBaud);
}

}  // namespace tqr7300::can_adapter
