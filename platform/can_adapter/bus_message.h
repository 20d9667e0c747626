// One CAN frame as it travels on the simulated bus.
#pragma once

#include <cstdint>

namespace tqr7300::can_adapter {

constexpr uint32_t kStandardIdMask = 0x7FF;
constexpr uint32_t kExtendedIdMask = 0x1FFFFFFF;

struct BusMessage {
    uint32_t id = 0;        // 11 or 29 significant bits
    bool extended = false;  // 29-bit identifier
    bool remote = false;    // remote frame: no data bytes on the bus
    uint8_t dlc = 0;        // 0..8 (a remote frame keeps its requested length)
    uint8_t data[8] = {};

    // Data bytes the frame carries on the bus.
    uint8_t DataBytes() const { return remote ? 0 : (dlc > 8 ? 8 : dlc); }
};

}  // namespace tqr7300::can_adapter
