// The receive store's operations as the rest of the library uses them: each
// one holds the store lock for its own duration only.
#pragma once

#include "can_library.h"

namespace tqr7300::can {

// Connect: clear, then reserve room for kStoreReservation records and clear
// again, with the two trace lines.
void ResetReceiveStore();
// Disconnect and the FIFO clearing: remove every record, with a trace line.
void ClearReceiveStore();
// Receiver thread: append one record.
void PushReceivedMessage(const CANMessage& message);
// Receive functions: take the oldest record; false when the store is empty.
bool PopReceivedMessage(CANMessage& message);

}  // namespace tqr7300::can
