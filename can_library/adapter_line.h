// How the library sets up the serial line to the adapter: which port, the
// driver's queue sizes and the line's time-outs.
#pragma once

#include "port/port.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tqr7300::can {

// The adapter hangs on serial port 3, unless the host names another port or
// the environment variable names the default one ("COM7", "/dev/ttyUSB0").
constexpr int kAdapterPortNumber = 3;
constexpr char kPortVariable[] = "TQR7300_CAN_PORT";
// The longest port name taken, terminator included (Windows' MAX_PATH).
constexpr size_t kPortNameSize = 260;

// The names to open, in order: the host's name when it gave one; else the
// variable's value when set and not empty; else port 3's two names.
std::vector<std::string> PortNamesToTry(const char* requestedPort);
constexpr uint32_t kInputQueueBytes = 2048;
constexpr uint32_t kOutputQueueBytes = 512;

// A one-byte read returns after at most 600 ms (its total: 100 per byte plus
// 500), with or without a byte; a request frame is written within 1500 ms.
constexpr port::SerialTimeouts AdapterLineTimeouts() {
    port::SerialTimeouts timeouts{};
    timeouts.readInterval = 500;
    timeouts.readTotalMultiplier = 100;
    timeouts.readTotalConstant = 500;
    timeouts.writeTotalMultiplier = 0;
    timeouts.writeTotalConstant = 1500;
    return timeouts;
}
constexpr port::SerialTimeouts kAdapterLineTimeouts = AdapterLineTimeouts();

}  // namespace tqr7300::can
