// The slcan bridge's answer to each request: what it asks of the adapter and
// what it tells the client. The adapter and the bridge's queue are behind an
// interface, so the whole answer table runs in unit tests against a fake.
#pragma once

#include "can_library.h"
#include "slcan_line.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tqr7300::tool {

// What the answers need from the adapter (through the library) and from the
// bridge's queue toward the client.
class SlcanBackend {
public:
    virtual ~SlcanBackend() = default;
    // The library's requests; their result codes as the library returns them.
    virtual int32_t SetSpeed(uint32_t speedCode) = 0;
    virtual int32_t Send(const CANMessage& message) = 0;
    virtual int32_t ReadErrorCode(int32_t* errorCode) = 0;
    virtual int32_t ClearReceiveFifo() = 0;
    virtual void LibraryVersion(int32_t* major, int32_t* minor) = 0;

    struct QueueStatus {
        bool full = false;          // the queue toward the client is full now
        uint64_t droppedSince = 0;  // frames dropped since the last call
    };
    virtual QueueStatus TakeQueueStatus() = 0;
};

// An answer: the bytes for the client and a change of the channel, which the
// bridge makes together with queueing the bytes, so that no frame line comes
// between the reply to C and the reply to the next O.
struct SlcanAnswer {
    std::string reply;               // "" for none
    std::optional<bool> open;        // the channel opens (true) or closes
    std::optional<bool> timestamps;  // Z1 / Z0
};

// The serial number reported to N: the adapter has none of its own to give.
constexpr const char* kSlcanSerialNumber = "TQR0";

class SlcanResponder {
public:
    explicit SlcanResponder(SlcanBackend& backend) : backend_(backend) {}

    SlcanAnswer Answer(const SlcanRequest& request);
    bool Open() const { return open_; }

private:
    SlcanAnswer Transmit(const CANMessage& frame);
    SlcanAnswer StatusFlags();
    SlcanAnswer ChangeSpeed(uint32_t digit);
    SlcanAnswer OpenChannel();

    SlcanBackend& backend_;
    bool open_ = false;
    bool transmitBufferFull_ = false;  // since the last F
};

// The adapter's speed code for S0..S9, or nothing for a rate it lacks.
std::optional<uint32_t> SlcanSpeedCode(uint32_t digit);

}  // namespace tqr7300::tool
