/*
 * Matches received messages against frames sent earlier, to tell how many have come back. Received
 * removes the oldest waiting frame that SameFrame accepts, so identical frames are paired off one
 * for one.
 */
#include "echo_tracker.h"

#include <algorithm>

namespace tqr7300::tool {
namespace {

constexpr size_t kMaxDataBytes = 8;

}  // namespace

bool SameFrame(const CANMessage& sent, const CANMessage& received) {
    const bool remote = sent.RTR != 0;
    if ((sent.IDE != 0) != (received.IDE != 0) || sent.ID != received.ID || remote != (received.RTR != 0) ||
        sent.DLC != received.DLC) {
        return false;
    }
    // Capped at 8 bytes even when both DLC values are larger.
    const size_t length = std::min<size_t>(sent.DLC, kMaxDataBytes);
    return remote || std::equal(sent.Data, sent.Data + length, received.Data);
}

void EchoTracker::Sent(const CANMessage& message) {
    ++sent_;
    waiting_.push_back(message);
    // A dropped frame still counts in sent_, so AllBack stays false from then on.
    if (waiting_.size() > kWindow) waiting_.pop_front();
}

bool EchoTracker::Received(const CANMessage& received) {
    // Echoes come in the order the frames went out; a lost one is passed over.
    const auto match = std::find_if(waiting_.begin(), waiting_.end(),
                                    [&](const CANMessage& sent) { return SameFrame(sent, received); });
    if (match == waiting_.end()) return false;
    waiting_.erase(match);
    ++echoed_;
    return true;
}

}  // namespace tqr7300::tool
