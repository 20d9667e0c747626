// The request cycle shared by every request to the adapter: take the command
// lock, reset the request's reply slot, send one frame, wait up to 1000 ms
// for the reply and turn the slot into the result. Each request supplies only
// what is its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library_state.h"
#include "protocol.h"

namespace tqr7300::can {

// Result of CheckArguments when the request may go out.
constexpr int32_t kArgumentsAccepted = 1;

// A request payload: group, command, sub-code and data, without the checksum.
class RequestPayload {
public:
    RequestPayload(uint8_t command, uint8_t subCode);
    void Append(uint8_t byte);
    const uint8_t* Bytes() const { return bytes_; }
    size_t Length() const { return length_; }

private:
    uint8_t bytes_[kRequestBufferSize] = {};
    size_t length_ = 0;
};

class Request {
public:
    virtual ~Request() = default;
    virtual ReplySlotKind Slot() const = 0;
    // kArgumentsAccepted, or the result code to return (-13, -6).
    virtual int32_t CheckArguments() const { return kArgumentsAccepted; }
    // Called only after CheckArguments accepted the arguments.
    virtual RequestPayload BuildPayload() const = 0;
    // Called with the command lock still held, once the reply has come on
    // the line `handle` names.
    virtual int32_t FormResult(const ReplySlot& slot, port::SerialHandle handle) const = 0;
};

// Runs the whole cycle; the result is the request's, or -1, -2 or -4.
int32_t RunRequest(const Request& request);

// Encodes the payload as one frame and writes it; false when the write fails.
bool WriteRequestFrame(port::SerialHandle handle, const RequestPayload& payload);

}  // namespace tqr7300::can
