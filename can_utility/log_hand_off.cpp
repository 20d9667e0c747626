/*
 * Carries lines between threads in one queue guarded by mutex_. A put queues and trims, then rings
 * if due; taking the lines clears rung_, without which no further ring goes out. Lines held back
 * by the pacing get no ring by themselves: RingWhenDue must be called again, or another put must
 * follow.
 */
#include "log_hand_off.h"

#include <iterator>
#include <utility>

LogHandOff::LogHandOff(std::function<bool()> ring, std::size_t capacity, Pacing pacing)
    : ring_(std::move(ring)), capacity_(capacity), pacing_(std::move(pacing)) {}

bool LogHandOff::Put(CString line) {
    std::vector<CString> one;
    one.push_back(std::move(line));
    return PutAll(std::move(one));
}

bool LogHandOff::PutAll(std::vector<CString> lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        return false;
    }
    for (CString& line : lines) {
        lines_.push_back(std::move(line));
    }
    // With capacity 15, 14 waiting and 3 added, the two oldest go.
    while (lines_.size() > capacity_) {
        lines_.pop_front();
    }
    RingWhenDueLocked();
    // Read again, since a failed ring has just closed the hand-off and dropped these lines.
    return !closed_;
}

LogHandOff::Milliseconds LogHandOff::RingWhenDue() {
    std::lock_guard<std::mutex> lock(mutex_);
    return RingWhenDueLocked();
}

LogHandOff::Milliseconds LogHandOff::RingWhenDueLocked() {
    if (closed_ || rung_ || lines_.empty()) {
        return -1;
    }
    const Milliseconds now = pacing_.now();
    // Last ring at 1000, now 1015, interval 40: 25 ms remain. everRung_ exempts the first ring,
    // when lastRing_ holds no real time.
    if (everRung_ && now - lastRing_ < pacing_.minRingInterval) {
        return pacing_.minRingInterval - (now - lastRing_);
    }
    // Rung while holding the lock, so that a ring is on its way exactly
    // while rung_ is set; posting never waits for the window thread.
    if (!ring_()) {
        closed_ = true;
        lines_.clear();
        return -1;
    }
    rung_ = true;
    everRung_ = true;
    lastRing_ = now;
    return -1;
}

std::vector<CString> LogHandOff::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CString> taken(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
    lines_.clear();
    rung_ = false;
    return taken;
}

void LogHandOff::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    lines_.clear();
}

bool LogHandOff::IsClosed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}
