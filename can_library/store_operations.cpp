#include "store_operations.h"

#include "library_state.h"
#include "trace.h"

namespace tqr7300::can {
namespace {
// Records the store has room for after every Connect.
constexpr size_t kStoreReservation = 1000;
}  // namespace

void ResetReceiveStore() {
    LibraryState& state = State();
    ClearReceiveStore();
    port::MutexGuard guard(state.storeLock.get());
    state.store.Reserve(kStoreReservation);
    state.store.Clear();
    Trace("Current capacity of ReceiveVector = %d.\r\n", static_cast<int>(state.store.Capacity()));
}

void ClearReceiveStore() {
    LibraryState& state = State();
    port::MutexGuard guard(state.storeLock.get());
    state.store.Clear();
    Trace("clearReceiveVector\r\n");
}

void PushReceivedMessage(const CANMessage& message) {
    LibraryState& state = State();
    port::MutexGuard guard(state.storeLock.get());
    const bool wasEmpty = state.store.Size() == 0;
    state.store.Push(message);
    // A waiter resets the wake-up only on finding the store empty, so it can
    // be reset only before the first record of a run: that one signals it.
    if (wasEmpty) port::SignalEvent(state.receiveWake.get());
}

bool PopReceivedMessage(CANMessage& message) {
    LibraryState& state = State();
    port::MutexGuard guard(state.storeLock.get());
    return state.store.Pop(message);
}

bool PopReceivedMessageOrArmWake(CANMessage& message) {
    LibraryState& state = State();
    port::MutexGuard guard(state.storeLock.get());
    if (state.store.Pop(message)) return true;
    port::UnsignalEvent(state.receiveWake.get());
    return false;
}

void WakeWaitingReceives() {
    LibraryState& state = State();
    port::MutexGuard guard(state.storeLock.get());
    port::SignalEvent(state.receiveWake.get());
}

}  // namespace tqr7300::can
