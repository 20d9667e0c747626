// Everything on its way to the slcan client, in order: frame lines from the
// receiving thread and answers from the command thread. Owns the channel's
// state (open, time stamps), so a frame is judged by the state it meets when
// it arrives. Both are bounded, apart: a client that reads too slowly loses
// the newest frames once kSlcanOutboxFrames wait, and the newest answers once
// kSlcanOutboxAnswers wait (a client that sends and never reads must not be
// held up, nor fill memory); both are counted.
// Safe from any thread; no I/O of its own: Flush hands the bytes to a writer.
#pragma once

#include "can_library.h"
#include "slcan_answers.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace tqr7300::tool {

// About two seconds of a busy 1 Mbit/s bus line at the adapter's 115200 baud.
constexpr size_t kSlcanOutboxFrames = 1024;
// Answers of two or three characters: as many again behind the pty's own
// room for about ten thousand.
constexpr size_t kSlcanOutboxAnswers = 1024;

class SlcanOutbox {
public:
    // Takes bytes: how many it took (0 when it takes none now), or < 0 when
    // it failed.
    using Writer = std::function<long(const char* bytes, size_t count)>;

    explicit SlcanOutbox(size_t frameLimit = kSlcanOutboxFrames, size_t answerLimit = kSlcanOutboxAnswers)
        : frameLimit_(frameLimit), answerLimit_(answerLimit) {}

    // A received message that arrived at `arrivalMs` (any fixed start):
    // queued while the channel is open, else discarded.
    void PutFrame(const CANMessage& message, uint64_t arrivalMs);
    // An answer's bytes, and its change of the channel made in the same step
    // (also when the bytes are dropped).
    void PutAnswer(const SlcanAnswer& answer);

    // Writes what waits, in order, as long as the writer takes it. False
    // once the writer failed.
    bool Flush(const Writer& write);
    bool Pending() const;

    SlcanBackend::QueueStatus TakeQueueStatus();
    uint64_t DroppedFrames() const;
    uint64_t DroppedAnswers() const;

private:
    struct Entry {
        std::string bytes;
        bool frame;
    };

    mutable std::mutex mutex_;
    const size_t frameLimit_;
    const size_t answerLimit_;
    std::deque<Entry> entries_;
    size_t frontWritten_ = 0;  // bytes of the first entry already written
    size_t frames_ = 0;
    bool open_ = false;
    bool timestamps_ = false;
    uint64_t dropped_ = 0;
    uint64_t droppedReported_ = 0;
    uint64_t droppedAnswers_ = 0;
};

}  // namespace tqr7300::tool
