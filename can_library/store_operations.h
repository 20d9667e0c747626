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
// The waiting receive functions: take the oldest record, or, when the store
// is empty, reset the receive wake-up (under the store lock, so that a record
// stored or a stop signalled after the look is never missed) and return false.
bool PopReceivedMessageOrArmWake(CANMessage& message);
// Stopping the receiver: wakes every waiting receive function, which then
// finds the run flag lowered.
void WakeWaitingReceives();

}  // namespace tqr7300::can
