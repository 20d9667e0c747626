// What the library does with an adapter's receive store, each under its
// store lock: reset at connect, clear, push a received record, take the
// oldest, and the connection that the waiting receive functions follow.
#pragma once

#include "can_library.h"
#include "library_state.h"

#include <cstddef>
#include <cstdint>

namespace tqr7300::can {

void ResetReceiveStore(LibraryState& state);
void ClearReceiveStore(LibraryState& state);
void PushReceivedMessage(LibraryState& state, const CANMessage& message);
bool PopReceivedMessage(LibraryState& state, CANMessage& message);

// The default adapter's store (tests and benchmarks feed it directly).
void PushReceivedMessage(const CANMessage& message);

// Gives the state a new connection number (Connect, before its receiver
// starts) or ends the current one and wakes every waiting receive (Connect
// and Disconnect, before the receiver is stopped).
void BeginConnection(LibraryState& state);
void EndConnection(LibraryState& state);
// The current connection's number; 0 when not connected.
uint64_t CurrentConnection(LibraryState& state);

enum class StoreLook { kTaken, kEnded, kEmpty };
// For a waiting receive of connection `connection`: kEnded when that
// connection is over; else takes up to `capacity` of the oldest records
// (kTaken, `taken` of them); else resets the receive wake-up (kEmpty), which
// the next stored record or the connection's end signals.
StoreLook TakeOrArmWake(LibraryState& state, uint64_t connection, CANMessage* messages, size_t capacity, size_t& taken);

}  // namespace tqr7300::can
