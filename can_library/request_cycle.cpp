#include "request_cycle.h"

#include "can_library.h"
#include "frame_codec.h"

namespace tqr7300::can {
RequestPayload::RequestPayload(uint8_t command, uint8_t subCode) {
    Append(kGroup);
    Append(command);
    Append(subCode);
}

void RequestPayload::Append(uint8_t byte) {
    if (length_ < sizeof(bytes_)) {
        bytes_[length_++] = byte;
    } else {
        fits_ = false;
    }
}

bool WriteRequestFrame(port::SerialHandle handle, const RequestPayload& payload) {
    if (!payload.Fits()) return false;
    uint8_t frame[kRequestBufferSize] = {};
    const size_t length = EncodeFrame(payload.Bytes(), payload.Length(), frame, sizeof(frame));
    if (length == 0) return false;
    return port::ActiveSerialPort().Write(handle, frame, length);
}

int32_t RunRequest(const Request& request) {
    return RunRequest(State(), request);
}

int32_t RunRequest(LibraryState& state, const Request& request) {
    port::MutexGuard commandGuard(state.commandLock.get());

    // The handle is read before the slot's reset and checked again after it:
    // a Disconnect or reconnect signals the event only after it took the
    // handle away, so a wake-up meant for an earlier line is either cleared
    // by this reset and seen in the changed handle, or comes later and wakes
    // this request, which then finds the handle changed.
    const port::SerialHandle handle = state.portHandle.load();
    ReplySlot& slot = state.Slot(request.Slot());
    slot.status.store(0);
    port::UnsignalEvent(slot.event);
    if (handle == port::kInvalidSerialHandle || state.portHandle.load() != handle) return TQR7300_CAN_ERR_PORT;

    const int32_t checked = request.CheckArguments();
    if (checked != kArgumentsAccepted) return checked;

    const RequestPayload payload = request.BuildPayload();
    // The largest request is 19 bytes; one that outgrew the buffer is a
    // fault of this library, reported rather than sent cut short.
    if (!payload.Fits()) return TQR7300_CAN_ERR_ARGUMENT;
    if (!WriteRequestFrame(handle, payload)) return TQR7300_CAN_ERR_WRITE;

    // The reply counts only if it came on the line the request went out on:
    // a Disconnect or a reconnect from another host thread meanwhile makes
    // the port "no longer open" for this request, and wakes it at once.
    if (state.portHandle.load() != handle || !port::ActiveClock().WaitEvent(slot.event, kReplyTimeoutMs) ||
        state.portHandle.load() != handle) {
        return TQR7300_CAN_ERR_TIMEOUT;
    }

    return request.FormResult(slot, handle);
}

}  // namespace tqr7300::can
