#include "request_cycle.h"

#include "can_library.h"
#include "frame_codec.h"

namespace tqr7300::can {
namespace {
// The adapter answers every request within this time.
constexpr uint32_t kReplyTimeoutMs = 1000;
}  // namespace

RequestPayload::RequestPayload(uint8_t command, uint8_t subCode) {
    Append(kGroup);
    Append(command);
    Append(subCode);
}

void RequestPayload::Append(uint8_t byte) {
    // The largest request is 19 bytes; the buffer cannot fill.
    if (length_ < sizeof(bytes_)) bytes_[length_++] = byte;
}

bool WriteRequestFrame(port::SerialHandle handle, const RequestPayload& payload) {
    uint8_t frame[kRequestBufferSize] = {};
    const size_t length = EncodeFrame(payload.Bytes(), payload.Length(), frame, sizeof(frame));
    return port::ActiveSerialPort().Write(handle, frame, length);
}

int32_t RunRequest(const Request& request) {
    LibraryState& state = State();
    port::MutexGuard commandGuard(state.commandLock.get());

    ReplySlot& slot = state.Slot(request.Slot());
    slot.status.store(0);
    port::UnsignalEvent(slot.event);

    const port::SerialHandle handle = state.portHandle.load();
    if (handle == port::kInvalidSerialHandle) return TQR7300_CAN_ERR_PORT;

    const int32_t checked = request.CheckArguments();
    if (checked != kArgumentsAccepted) return checked;

    if (!WriteRequestFrame(handle, request.BuildPayload())) return TQR7300_CAN_ERR_WRITE;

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
