#include "store_operations.h"

#include "trace.h"

#include <atomic>

namespace tqr7300::can {
namespace {
// Records the store has room for after every Connect.
constexpr size_t kStoreReservation = 1000;
// Connection numbers, unique across every adapter of the process.
std::atomic<uint64_t> g_lastConnection{0};
}  // namespace

void ResetReceiveStore(LibraryState& state) {
    ClearReceiveStore(state);
    port::MutexGuard guard(state.storeLock.get());
    state.store.Reserve(kStoreReservation);
    state.store.Clear();
    Trace("Current capacity of ReceiveVector = %d.\r\n", static_cast<int>(state.store.Capacity()));
}

void ClearReceiveStore(LibraryState& state) {
    port::MutexGuard guard(state.storeLock.get());
    state.store.Clear();
    Trace("clearReceiveVector\r\n");
}

void PushReceivedMessage(LibraryState& state, const CANMessage& message) {
    port::MutexGuard guard(state.storeLock.get());
    const bool wasEmpty = state.store.Size() == 0;
    state.store.Push(message);
    // A waiter resets the wake-up only on finding the store empty, so it can
    // be reset only before the first record of a run: that one signals it.
    if (wasEmpty) port::SignalEvent(state.receiveWake.get());
}

void PushReceivedMessage(const CANMessage& message) {
    PushReceivedMessage(State(), message);
}

bool PopReceivedMessage(LibraryState& state, CANMessage& message) {
    port::MutexGuard guard(state.storeLock.get());
    return state.store.Pop(message);
}

void BeginConnection(LibraryState& state) {
    port::MutexGuard guard(state.storeLock.get());
    state.connection = g_lastConnection.fetch_add(1) + 1;
}

void EndConnection(LibraryState& state) {
    port::MutexGuard guard(state.storeLock.get());
    state.connection = 0;
    port::SignalEvent(state.receiveWake.get());
}

uint64_t CurrentConnection(LibraryState& state) {
    port::MutexGuard guard(state.storeLock.get());
    return state.connection;
}

StoreLook TakeOrArmWake(LibraryState& state, uint64_t connection, CANMessage* messages, size_t capacity,
                        size_t& taken) {
    taken = 0;
    port::MutexGuard guard(state.storeLock.get());
    if (state.connection != connection) return StoreLook::kEnded;
    while (taken < capacity && state.store.Pop(messages[taken])) ++taken;
    if (taken > 0) return StoreLook::kTaken;
    port::UnsignalEvent(state.receiveWake.get());
    return StoreLook::kEmpty;
}

}  // namespace tqr7300::can
