// The receive worker's finished log lines on their way to the window thread.
//
// The worker puts each line in by value and never waits for the window: the
// first line into an empty hand-off rings the window once (a posted message),
// and the window takes every line waiting in one go. In a burst the lines
// therefore reach the log in batches, one per turn of the window's message
// loop, and the list repaints once per batch instead of once per line.
#ifndef TQR7300_CAN_UTILITY_LOG_HAND_OFF_H
#define TQR7300_CAN_UTILITY_LOG_HAND_OFF_H

#include "dialog_kit/dialog_kit.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class LogHandOff {
public:
    // `ring` tells the window that lines are waiting; it returns false when
    // the window is closing or gone, and the hand-off then closes itself.
    // At most `capacity` lines wait: the log shows no more than that many,
    // so an older line could only be deleted again by a newer one.
    LogHandOff(std::function<bool()> ring, std::size_t capacity);

    LogHandOff(const LogHandOff&) = delete;
    LogHandOff& operator=(const LogHandOff&) = delete;

    // Any thread (the worker): queues `line` behind those waiting, dropping
    // the oldest beyond the capacity, and rings the window unless it has
    // been rung already and has not taken the lines yet. False, with the
    // line dropped, once the hand-off is closed.
    bool Put(CString line);
    // Window thread: every line waiting, oldest first. The next Put rings again.
    std::vector<CString> TakeAll();
    // Window thread, when the window begins closing: the lines waiting and
    // every line put from now on are dropped.
    void Close();
    bool IsClosed() const;

private:
    const std::function<bool()> ring_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<CString> lines_;
    bool rung_ = false;  // a ring is on its way and the window has not taken the lines yet
    bool closed_ = false;
};

#endif
