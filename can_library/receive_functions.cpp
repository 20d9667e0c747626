// Taking received messages out of the store: at once, with a time-out, or
// waiting until one comes. The waiting forms sleep on the receive wake-up,
// which a stored record or the receiver's stop signals, and give up as soon
// as the receiver thread is stopped. Their time is the port layer's clock,
// which a test may make virtual.
#include "can_library.h"
#include "library_state.h"
#include "port/port.h"
#include "store_operations.h"

namespace {

bool ReceiverRunning() {
    return tqr7300::can::State().running.load();
}

enum class Look { kTaken, kStopped, kEmpty };

// One look at the store for a waiting form. The run flag is read again after
// the wake-up was reset: a stop that came in between is seen here, one that
// comes later signals the wake-up.
Look TakeOrArm(CANMessage& message) {
    if (!ReceiverRunning()) return Look::kStopped;
    if (tqr7300::can::PopReceivedMessageOrArmWake(message)) return Look::kTaken;
    return ReceiverRunning() ? Look::kEmpty : Look::kStopped;
}

// Takes the oldest record, sleeping on the receive wake-up while the store is
// empty, until the time runs out (`limited`) or the receiver is stopped.
int32_t TakeWaiting(CANMessage& message, bool limited, uint32_t timeoutMs) {
    tqr7300::port::Clock& clock = tqr7300::port::ActiveClock();
    tqr7300::port::Event* wake = tqr7300::can::State().receiveWake.get();
    const uint32_t start = clock.NowMs();
    for (;;) {
        switch (TakeOrArm(message)) {
            case Look::kTaken:
                return TQR7300_CAN_OK;
            case Look::kStopped:
                return TQR7300_CAN_NEGATIVE;
            case Look::kEmpty:
                break;
        }
        if (!limited) {
            clock.WaitEvent(wake, tqr7300::port::kWaitNoLimit);
            continue;
        }
        // Unsigned difference: correct across the clock's wrap at 2^32.
        const uint32_t waited = clock.NowMs() - start;
        if (waited >= timeoutMs) return TQR7300_CAN_NEGATIVE;
        clock.WaitEvent(wake, timeoutMs - waited);
    }
}

}  // namespace

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_nonblock(CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return tqr7300::can::PopReceivedMessage(*message) ? TQR7300_CAN_OK : TQR7300_CAN_NEGATIVE;
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_Wait(CANMessage* message, uint32_t timeoutMs) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return TakeWaiting(*message, true, timeoutMs);
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_block(CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return TakeWaiting(*message, false, 0);
}

}  // extern "C"
