// Taking received messages out of an adapter's store: at once, with a
// time-out, until one comes, or all that are waiting at once.
#pragma once

#include "can_library.h"
#include "library_state.h"

#include <cstdint>

namespace tqr7300::can {

int32_t ReceiveNow(LibraryState& state, CANMessage* message);
int32_t ReceiveWithin(LibraryState& state, CANMessage* message, uint32_t timeoutMs);
int32_t ReceiveWhenCome(LibraryState& state, CANMessage* message);
// Waits up to timeoutMs for a first record, then takes up to `capacity` of
// what is waiting; the number taken, or TQR7300_CAN_ERR_NULL or
// TQR7300_CAN_ERR_ARGUMENT (capacity 0).
int32_t ReceiveManyWithin(LibraryState& state, CANMessage* messages, uint32_t capacity, uint32_t timeoutMs);

}  // namespace tqr7300::can
