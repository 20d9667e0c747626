// A CANMessage as the library delivers it from the adapter's report: the
// frame format and type bytes as the adapter sends them (0x04 extended, 0x02
// remote), the data bytes the report carried and zeros after them.
#pragma once

#include "can_library.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqr7300::tool {

inline CANMessage Received(uint16_t ide, uint32_t id, uint16_t rtr, uint16_t dlc, const std::vector<uint8_t>& data) {
    CANMessage message{};
    message.IDE = ide;
    message.ID = id;
    message.RTR = rtr;
    message.DLC = dlc;
    for (size_t i = 0; i < data.size() && i < sizeof(message.Data); ++i) message.Data[i] = data[i];
    return message;
}

}  // namespace tqr7300::tool
