// Taking received messages out of the store: at once, with a time-out, or
// waiting until one comes. The waiting forms sleep on the receive wake-up,
// which a stored record or the end of the connection signals, and give up
// as soon as the connection they began in is over (Disconnect, or a Connect
// that starts another). Their time is the port layer's clock, which a test
// may make virtual.
#include "receive_functions.h"

#include "can_library.h"
#include "port/port.h"
#include "store_operations.h"

namespace tqr7300::can {
namespace {

// Takes up to `capacity` of the oldest records, sleeping on the receive
// wake-up while the store is empty, until the time runs out (`limited`) or
// the connection ends. The number taken; 0 when none came.
size_t TakeWaiting(LibraryState& state, CANMessage* messages, size_t capacity, bool limited, uint32_t timeoutMs) {
    port::Clock& clock = port::ActiveClock();
    port::Event* wake = state.receiveWake.get();
    const uint64_t connection = CurrentConnection(state);
    if (connection == 0) return 0;
    const uint32_t start = clock.NowMs();
    for (;;) {
        size_t taken = 0;
        switch (TakeOrArmWake(state, connection, messages, capacity, taken)) {
            case StoreLook::kTaken:
                return taken;
            case StoreLook::kEnded:
                return 0;
            case StoreLook::kEmpty:
                break;
        }
        if (!limited) {
            clock.WaitEvent(wake, port::kWaitNoLimit);
            continue;
        }
        // Unsigned difference: correct across the clock's wrap at 2^32.
        const uint32_t waited = clock.NowMs() - start;
        if (waited >= timeoutMs) return 0;
        clock.WaitEvent(wake, timeoutMs - waited);
    }
}

}  // namespace

int32_t ReceiveNow(LibraryState& state, CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return PopReceivedMessage(state, *message) ? TQR7300_CAN_OK : TQR7300_CAN_NEGATIVE;
}

int32_t ReceiveWithin(LibraryState& state, CANMessage* message, uint32_t timeoutMs) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return TakeWaiting(state, message, 1, true, timeoutMs) == 1 ? TQR7300_CAN_OK : TQR7300_CAN_NEGATIVE;
}

int32_t ReceiveWhenCome(LibraryState& state, CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return TakeWaiting(state, message, 1, false, 0) == 1 ? TQR7300_CAN_OK : TQR7300_CAN_NEGATIVE;
}

int32_t ReceiveManyWithin(LibraryState& state, CANMessage* messages, uint32_t capacity, uint32_t timeoutMs) {
    if (messages == nullptr) return TQR7300_CAN_ERR_NULL;
    if (capacity == 0 || capacity > static_cast<uint32_t>(INT32_MAX)) return TQR7300_CAN_ERR_ARGUMENT;
    return static_cast<int32_t>(TakeWaiting(state, messages, capacity, true, timeoutMs));
}

}  // namespace tqr7300::can

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_nonblock(CANMessage* message) {
    return tqr7300::can::ReceiveNow(tqr7300::can::State(), message);
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_Wait(CANMessage* message, uint32_t timeoutMs) {
    return tqr7300::can::ReceiveWithin(tqr7300::can::State(), message, timeoutMs);
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_block(CANMessage* message) {
    return tqr7300::can::ReceiveWhenCome(tqr7300::can::State(), message);
}

}  // extern "C"
