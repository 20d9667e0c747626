// Frames the adapter sends: replies to requests and reports of received
// CAN messages, including the deliberately broken variants of the fault modes.
#pragma once

#include "bus_message.h"
#include "fault_mode.h"

#include <cstdint>
#include <vector>

namespace tqr7300::can_adapter {

using Bytes = std::vector<uint8_t>;

// A correct frame for `payload` (group, command, sub-code, data).
Bytes FrameFor(const Bytes& payload);

// The reply to a request of `command`/`subCode` carrying `dataByte`, shaped
// by `fault`. kNoReply and kHangUp give no bytes.
Bytes ReplyFrame(uint8_t command, uint8_t subCode, uint8_t dataByte, FaultMode fault);

// The data byte a refused request carries: 0 for the set command, 0xFF
// (command error) for the error-code query.
uint8_t RefusalByte(uint8_t command);

// Bytes that belong to no frame: no start byte among them, so a reader that
// hunts for the start of a frame discards them all.
const Bytes& GarbageBytes();

// Payload of a report (command 4, sub-code 1): identifier LSB first, frame
// format, frame type, length code, the data bytes on the bus.
Bytes ReportPayload(const BusMessage& message);

}  // namespace tqr7300::can_adapter
