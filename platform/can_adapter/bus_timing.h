// Time on the CAN bus and on the serial line. The emulator never lets a
// frame appear faster than these two media could carry it.
#pragma once

#include "bus_message.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace tqr7300::can_adapter {

// Emulator time: microseconds on a clock the caller supplies.
using Micros = int64_t;
constexpr Micros kNever = std::numeric_limits<Micros>::max();
constexpr Micros kMicrosPerSecond = 1000000;
constexpr Micros Millis(int64_t ms) {
    return ms * 1000;
}

// The serial line between adapter and computer: 115200 baud, 8N1, so one
// byte takes ten bit times (start bit, 8 data bits, stop bit).
constexpr uint32_t kLineBaud = 115200;
constexpr uint32_t kLineBitsPerByte = 10;

// Bit rate selected after power-up, before the host sets one: 500 kbit/s.
constexpr uint8_t kPowerUpSpeedCode = 14;

// Bit rate in bit/s of a speed code 0..15, or 0 for any other code.
uint32_t BitRateForSpeedCode(uint32_t code);

// Bits a frame occupies on the bus: the frame itself with the worst-case
// number of stuff bits, plus the 3-bit intermission before the next frame.
uint32_t FrameBitsOnBus(const BusMessage& message);

// Time the bus is busy with one frame at the given bit rate (rounded up).
Micros BusTime(const BusMessage& message, uint32_t bitRate);

// Time the serial line needs for `bytes` bytes (rounded up).
Micros LineTime(size_t bytes);

}  // namespace tqr7300::can_adapter
