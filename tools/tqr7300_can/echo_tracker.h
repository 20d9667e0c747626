// Which of the frames a replay sent have come back as received messages
// (an adapter in loopback reports each frame it puts on the bus), so that a
// replay's recording ends when every echo is in, not after a fixed time.
#pragma once

#include "can_library.h"

#include <cstddef>
#include <deque>

namespace tqr7300::tool {

class EchoTracker {
public:
    // The newest frames that may still come back; older ones count as not
    // echoed, so a bus that echoes nothing costs bounded memory.
    static constexpr size_t kWindow = 4096;

    // A frame the adapter took (done or pending).
    void Sent(const CANMessage& message);
    // True when `received` is the echo of a frame sent and not yet back.
    bool Received(const CANMessage& received);
    size_t SentCount() const { return sent_; }
    size_t EchoedCount() const { return echoed_; }
    bool AllBack() const { return echoed_ == sent_; }

private:
    std::deque<CANMessage> waiting_;
    size_t sent_ = 0;
    size_t echoed_ = 0;
};

// Whether a received message is the frame `sent`: same kind of identifier,
// identifier, kind of frame and length, and for a data frame the same data.
// A received record carries the adapter's bytes (IDE 0x04, RTR 0x02).
bool SameFrame(const CANMessage& sent, const CANMessage& received);

}  // namespace tqr7300::tool
