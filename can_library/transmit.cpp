// Message transmission: hands one CAN message to the adapter and returns the
// adapter's transmit status.
#include "transmit.h"

#include "can_library.h"
#include "request_cycle.h"

namespace tqr7300::can {
namespace {

// Transmit status as the adapter reports it; any other byte means sent.
constexpr int32_t kTransmitFailed = 0;
constexpr int32_t kTransmitDone = 1;
constexpr int32_t kTransmitPending = 2;
constexpr int32_t kTransmitBufferFull = 3;

int32_t TransmitStatus(int32_t replyByte) {
    switch (replyByte) {
        case kTransmitFailed:
        case kTransmitDone:
        case kTransmitPending:
        case kTransmitBufferFull:
            return replyByte;
        default:
            return kTransmitDone;
    }
}

class TransmitRequest : public Request {
public:
    explicit TransmitRequest(const CANMessage* message) : message_(message) {}
    ReplySlotKind Slot() const override { return ReplySlotKind::kTransmit; }
    // Only the sending encodings are accepted: a received record carrying the
    // adapter's own format byte (4) or type byte (2) is refused.
    int32_t CheckArguments() const override {
        if (message_ == nullptr) return TQR7300_CAN_ERR_NULL;
        if (message_->IDE > 1 || message_->RTR > 1 || message_->DLC > kMaxDataBytes) {
            return TQR7300_CAN_ERR_ARGUMENT;
        }
        return kArgumentsAccepted;
    }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(kCommandSet, kSubTransmit);
        const uint32_t id = message_->ID;  // all 32 bits, nothing masked
        payload.Append(static_cast<uint8_t>(id));
        payload.Append(static_cast<uint8_t>(id >> 8));
        payload.Append(static_cast<uint8_t>(id >> 16));
        payload.Append(static_cast<uint8_t>(id >> 24));
        payload.Append(message_->IDE == 1 ? kFrameFormatExtended : kFrameFormatStandard);
        payload.Append(message_->RTR == 1 ? kFrameTypeRemote : kFrameTypeData);
        payload.Append(static_cast<uint8_t>(message_->DLC));
        // A remote frame carries its data bytes too, as many as DLC says.
        for (uint16_t i = 0; i < message_->DLC; ++i) payload.Append(message_->Data[i]);
        return payload;
    }
    // Status 0 here means the reply had a wrong data length.
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle) const override {
        const int32_t status = slot.status.load();
        if (status != 1) return status;
        return TransmitStatus(slot.value.load());
    }

private:
    const CANMessage* message_;
};

}  // namespace

int32_t SendMessage(LibraryState& state, const CANMessage* message) {
    return RunRequest(state, TransmitRequest(message));
}

}  // namespace tqr7300::can

extern "C" TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSendMessage(const CANMessage* message) {
    return tqr7300::can::SendMessage(tqr7300::can::State(), message);
}
