// The receiver thread: reads every frame the adapter sends and routes it.
// Replies go to their request's reply slot (and wake the request); reports
// of CAN messages from the bus become records in the receive store.
#pragma once

#include "can_library.h"
#include "frame_codec.h"
#include "frame_reader.h"
#include "library_state.h"

#include <cstddef>
#include <cstdint>

namespace tqr7300::can {

// Thread body: receive passes while the run flag is raised; `adapter` is the
// LibraryState the thread serves.
void ReceiverThreadBody(void* adapter);
// One frame read from the adapter's port and dispatched; `buffer` keeps the
// bytes read past it.
void ReceivePass(LibraryState& state, LineBuffer& buffer);
// Routes one decoded frame; frames of no known kind are ignored.
void DispatchFrame(LibraryState& state, const DecodedFrame& frame);
// Decodes the data of a report (identifier, format, type, DLC, data bytes).
// False for a length outside 7..15, which drops the report.
bool DecodeReport(const uint8_t* data, size_t length, CANMessage& message);

}  // namespace tqr7300::can
