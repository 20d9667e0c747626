// The five bus configuration requests: bit rate, filter bank, stop
// transmission, clear the receive FIFO, read the bus error code.
#include "configuration_commands.h"

#include "can_library.h"
#include "port/port.h"
#include "request_cycle.h"
#include "store_operations.h"
#include "trace.h"

namespace tqr7300::can {
namespace {

// Slot status as the result: 1 acknowledged positively, 0 otherwise.
int32_t AcknowledgementResult(const ReplySlot& slot) {
    return slot.status.load();
}

class SpeedRequest : public Request {
public:
    explicit SpeedRequest(uint32_t speedCode) : speedCode_(speedCode) {}
    ReplySlotKind Slot() const override { return ReplySlotKind::kSpeed; }
    int32_t CheckArguments() const override {
        return speedCode_ > kMaxSpeedCode ? TQR7300_CAN_ERR_ARGUMENT : kArgumentsAccepted;
    }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(kCommandSet, kSubSpeed);
        payload.Append(static_cast<uint8_t>(speedCode_));
        return payload;
    }
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle) const override { return AcknowledgementResult(slot); }

private:
    uint32_t speedCode_;
};

class FilterRequest : public Request {
public:
    explicit FilterRequest(const CANFilter* filter) : filter_(filter) {}
    ReplySlotKind Slot() const override { return ReplySlotKind::kFilter; }
    int32_t CheckArguments() const override {
        if (filter_ == nullptr) return TQR7300_CAN_ERR_NULL;
        if (filter_->Number >= kFilterBankCount || filter_->Mode > 1 || filter_->Scale > 1 || filter_->Activation > 1) {
            return TQR7300_CAN_ERR_ARGUMENT;
        }
        return kArgumentsAccepted;
    }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(kCommandSet, kSubFilter);
        payload.Append(static_cast<uint8_t>(filter_->Number));
        AppendUpperHalfFirst(payload, filter_->ID);
        AppendUpperHalfFirst(payload, filter_->MaskID);
        uint8_t flags = 0;
        if (filter_->Mode != 0) flags |= kFilterFlagMode;
        if (filter_->Scale != 0) flags |= kFilterFlagScale;
        if (filter_->Activation != 0) flags |= kFilterFlagActivation;
        payload.Append(flags);
        return payload;
    }
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle) const override { return AcknowledgementResult(slot); }

private:
    // The adapter takes identifier and mask as two 16-bit halves, upper half
    // first, each half least significant byte first.
    static void AppendUpperHalfFirst(RequestPayload& payload, uint32_t value) {
        payload.Append(static_cast<uint8_t>(value >> 16));
        payload.Append(static_cast<uint8_t>(value >> 24));
        payload.Append(static_cast<uint8_t>(value));
        payload.Append(static_cast<uint8_t>(value >> 8));
    }

    const CANFilter* filter_;
};

class StopTransmitRequest : public Request {
public:
    ReplySlotKind Slot() const override { return ReplySlotKind::kStopTransmit; }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(kCommandSet, kSubStopTransmit);
        payload.Append(kRequestFlagOn);
        return payload;
    }
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle) const override { return AcknowledgementResult(slot); }
};

class ClearReceiveFifoRequest : public Request {
public:
    explicit ClearReceiveFifoRequest(LibraryState& state) : state_(state) {}
    ReplySlotKind Slot() const override { return ReplySlotKind::kClearFifo; }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(kCommandSet, kSubClearFifo);
        payload.Append(kRequestFlagOn);
        return payload;
    }
    // Whatever the adapter answered, its FIFO is being emptied: drop what the
    // port and the store still hold from before, still under the command lock.
    // The purge goes to the line the request was sent on: after a reconnect
    // in the meantime that handle is closed and the purge does nothing.
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle handle) const override {
        Trace("PURGE_RXCLEAR\r\n");
        // Counted first: bytes the receiver reads from here on are kept.
        state_.inputPurges.fetch_add(1, std::memory_order_acq_rel);
        port::ActiveSerialPort().Purge(handle, port::kPurgeRxClear);
        ClearReceiveStore(state_);
        return AcknowledgementResult(slot);
    }

private:
    LibraryState& state_;
};

// Reply byte of the error-code query and the error code it stands for.
struct ErrorCodeTranslation {
    uint8_t replyByte;
    int32_t errorCode;
};
constexpr ErrorCodeTranslation kErrorCodes[] = {
    {0x00, 1},  // no error
    {0x10, 2},  // stuff error
    {0x20, 3},  // form error
    {0x30, 4},  // acknowledgement error
    {0x40, 5},  // bit recessive error
    {0x50, 6},  // bit dominant error
    {0x60, 7},  // CRC error
    {0x70, 8},  // error set by software
    {0xFF, 9},  // command error
};

class ErrorCodeRequest : public Request {
public:
    explicit ErrorCodeRequest(int32_t* errorCode) : errorCode_(errorCode) {}
    ReplySlotKind Slot() const override { return ReplySlotKind::kErrorCode; }
    int32_t CheckArguments() const override {
        return errorCode_ == nullptr ? TQR7300_CAN_ERR_NULL : kArgumentsAccepted;
    }
    RequestPayload BuildPayload() const override { return RequestPayload(kCommandQuery, kSubErrorCode); }
    // A reply byte outside the table leaves the caller's value as it was.
    int32_t FormResult(const ReplySlot& slot, port::SerialHandle) const override {
        const int32_t status = slot.status.load();
        if (status == 1) {
            const int32_t replyByte = slot.value.load();
            for (const ErrorCodeTranslation& entry : kErrorCodes) {
                if (entry.replyByte == replyByte) *errorCode_ = entry.errorCode;
            }
        }
        return status;
    }

private:
    int32_t* errorCode_;
};

}  // namespace

int32_t SetSpeed(LibraryState& state, uint32_t speedCode) {
    return RunRequest(state, SpeedRequest(speedCode));
}

int32_t SetFilter(LibraryState& state, const CANFilter* filter) {
    return RunRequest(state, FilterRequest(filter));
}

int32_t StopTransmit(LibraryState& state) {
    return RunRequest(state, StopTransmitRequest());
}

int32_t ClearReceiveFifo(LibraryState& state) {
    return RunRequest(state, ClearReceiveFifoRequest(state));
}

int32_t GetErrorCode(LibraryState& state, int32_t* errorCode) {
    return RunRequest(state, ErrorCodeRequest(errorCode));
}

}  // namespace tqr7300::can

using namespace tqr7300::can;

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSpeed(uint32_t speedCode) {
    return SetSpeed(State(), speedCode);
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANFilter(const CANFilter* filter) {
    return SetFilter(State(), filter);
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANStopTransmit(void) {
    return StopTransmit(State());
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANClearReceiveFIFO(void) {
    return ClearReceiveFifo(State());
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_GetCANErrorCode(int32_t* errorCode) {
    return GetErrorCode(State(), errorCode);
}

}  // extern "C"
