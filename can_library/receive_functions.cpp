// Taking received messages out of the store: at once, with a time-out, or
// waiting until one comes. The waiting forms poll once per millisecond and
// give up as soon as the receiver thread is stopped. Their time is the port
// layer's clock, which a test may make virtual.
#include "can_library.h"
#include "library_state.h"
#include "port/port.h"
#include "store_operations.h"

namespace {

bool ReceiverRunning() {
    return tqr7300::can::State().running.load(std::memory_order_relaxed);
}

}  // namespace

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_nonblock(CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    return tqr7300::can::PopReceivedMessage(*message) ? TQR7300_CAN_OK : TQR7300_CAN_NEGATIVE;
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_Wait(CANMessage* message, uint32_t timeoutMs) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    tqr7300::port::Clock& clock = tqr7300::port::ActiveClock();
    const uint32_t start = clock.NowMs();
    for (;;) {
        if (!ReceiverRunning()) return TQR7300_CAN_NEGATIVE;
        if (tqr7300::can::PopReceivedMessage(*message)) return TQR7300_CAN_OK;
        // Unsigned difference: correct across the clock's wrap at 2^32.
        if (clock.NowMs() - start >= timeoutMs) return TQR7300_CAN_NEGATIVE;
        clock.Sleep(1);
    }
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_block(CANMessage* message) {
    if (message == nullptr) return TQR7300_CAN_ERR_NULL;
    for (;;) {
        if (!ReceiverRunning()) return TQR7300_CAN_NEGATIVE;
        if (tqr7300::can::PopReceivedMessage(*message)) return TQR7300_CAN_OK;
        tqr7300::port::ActiveClock().Sleep(1);
    }
}

}  // extern "C"
