// The receive worker's finished log lines on their way to the window thread.
//
// The worker puts each line in by value and never waits for the window: the
// first line into an empty hand-off rings the window once (a posted message),
// and the window takes every line waiting in one go. Rings are paced: at most
// one per `minRingInterval` (about one repaint of the screen), so in a burst
// the lines reach the log in batches, one batch per repaint, however fast
// they come, and the window's message loop and the list's repaints do not
// run once per line.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class LogHandOff {
public:
    using Milliseconds = std::int64_t;

    struct Pacing {
        Milliseconds minRingInterval = 0;
        std::function<Milliseconds()> now;  // a steady clock in milliseconds
    };

    // `ring` tells the window that lines are waiting; it returns false when
    // the window is closing or gone, and the hand-off then closes itself.
    // At most `capacity` lines wait: the log shows no more than that many,
    // so an older line could only be deleted again by a newer one.
    LogHandOff(std::function<bool()> ring, std::size_t capacity, Pacing pacing);

    LogHandOff(const LogHandOff&) = delete;
    LogHandOff& operator=(const LogHandOff&) = delete;

    // The worker: queues `line` behind those waiting, dropping the oldest
    // beyond the capacity, and rings the window if a ring is due (see
    // RingWhenDue). False, with the line dropped, once the hand-off is closed.
    bool Put(CString line);
    // The worker: Put for each of `lines` in order, under one lock and with
    // one look whether a ring is due.
    bool PutAll(std::vector<CString> lines);
    // The most lines that wait at once.
    std::size_t Capacity() const { return capacity_; }
    // The worker, after each Put and each wait: rings the window when lines
    // wait, none has been rung for yet and the last ring is at least the
    // pacing interval ago. Returns the milliseconds until such lines may be
    // rung for, or -1 when no line waits for a ring.
    Milliseconds RingWhenDue();
    // Window thread: every line waiting, oldest first. Lines put from now on
    // need a new ring.
    std::vector<CString> TakeAll();
    // Window thread, when the window begins closing: the lines waiting and
    // every line put from now on are dropped.
    void Close();
    bool IsClosed() const;

private:
    // Caller holds mutex_.
    Milliseconds RingWhenDueLocked();

    const std::function<bool()> ring_;
    const std::size_t capacity_;
    const Pacing pacing_;
    mutable std::mutex mutex_;
    std::deque<CString> lines_;
    bool rung_ = false;  // a ring is on its way and the window has not taken the lines yet
    bool everRung_ = false;
    Milliseconds lastRing_ = 0;
    bool closed_ = false;
};

// The window's pacing: received lines reach the log in batches at most this
// often (25 a second), so a busy bus costs one message-loop turn and one
// repaint per batch rather than per line. A line waits at most this long for
// its batch, which the window shows in its next repaint a few milliseconds
// later (the screen has not been drawn for the whole interval): the newest
// line is on screen within 50 ms, and the log still scrolls smoothly, faster
// than anyone reads it.
constexpr LogHandOff::Milliseconds kLogBatchIntervalMs = 40;
