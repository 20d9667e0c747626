// The request cycle shared by every request to the adapter: take the command
// lock, reset the request's reply slot, send one frame, wait up to 1000 ms
// for the reply and turn the slot into the result. Each request supplies only
// what is its own.
#pragma once

#include "library_state.h"
#include "protocol.h"

#include <cstddef>
#include <cstdint>

namespace tqr7300::can {

// The adapter answers every request within this time.
constexpr uint32_t kReplyTimeoutMs = 1000;

// Result of CheckArguments when the request may go out.
constexpr int32_t kArgumentsAccepted = 1;

// A request payload: group, command, sub-code and data, without the checksum.
class RequestPayload {
public:
    // The longest payload whose frame surely fits the request buffer: start
    // and end byte, and every payload byte and the checksum escaped.
    static constexpr size_t kCapacity = (kRequestBufferSize - 2) / 2 - 1;

    RequestPayload(uint8_t command, uint8_t subCode);
    // A byte beyond the capacity is not added, and the payload no longer fits.
    void Append(uint8_t byte);
    bool Fits() const { return fits_; }
    const uint8_t* Bytes() const { return bytes_; }
    size_t Length() const { return length_; }

private:
    uint8_t bytes_[kCapacity] = {};
    size_t length_ = 0;
    bool fits_ = true;
};

class Request {
public:
    virtual ~Request() = default;
    virtual ReplySlotKind Slot() const = 0;
    // kArgumentsAccepted, or the result code to return (TQR7300_CAN_ERR_NULL,
    // TQR7300_CAN_ERR_ARGUMENT).
    virtual int32_t CheckArguments() const { return kArgumentsAccepted; }
    // Called only after CheckArguments accepted the arguments.
    virtual RequestPayload BuildPayload() const = 0;
    // Called with the command lock still held, once the reply has come on
    // the line `handle` names.
    virtual int32_t FormResult(const ReplySlot& slot, port::SerialHandle handle) const = 0;
};

// Runs the whole cycle on `state`'s adapter; the result is the request's, or
// TQR7300_CAN_ERR_PORT, TQR7300_CAN_ERR_WRITE or TQR7300_CAN_ERR_TIMEOUT; a
// payload that does not fit is TQR7300_CAN_ERR_ARGUMENT and nothing is sent.
int32_t RunRequest(LibraryState& state, const Request& request);
// The same on the default adapter.
int32_t RunRequest(const Request& request);

// Encodes the payload as one frame and writes it; false when the write fails
// or the payload does not fit (then nothing is written).
bool WriteRequestFrame(port::SerialHandle handle, const RequestPayload& payload);

}  // namespace tqr7300::can
