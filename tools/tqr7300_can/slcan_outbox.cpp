/*
 * Queues outgoing lines under one mutex and writes them in the order they were queued. Frames and
 * answers share one deque, and frames_ counts the frames in it, which gives each kind its own
 * limit. Flush keeps the lock during the writer's calls, so two flushing threads cannot mix their
 * bytes, but the writer must not call back into the outbox.
 */
#include "slcan_outbox.h"

#include "slcan_text.h"

namespace tqr7300::tool {
namespace {

// One write takes at most this much, gathered from the waiting entries.
constexpr size_t kWriteChunk = 4096;

}  // namespace

void SlcanOutbox::PutFrame(const CANMessage& message, uint64_t arrivalMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return;
    if (frames_ >= frameLimit_) {
        ++dropped_;
        return;
    }
    entries_.push_back(
        {FormatSlcanFrame(message, timestamps_ ? std::optional<uint32_t>(SlcanStamp(arrivalMs)) : std::nullopt), true});
    ++frames_;
}

void SlcanOutbox::PutAnswer(const SlcanAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (answer.open) open_ = *answer.open;
    if (answer.timestamps) timestamps_ = *answer.timestamps;
    if (answer.reply.empty()) return;
    // What is not a frame is an answer: 10 entries with 7 frames leave 3 answers waiting.
    if (entries_.size() - frames_ >= answerLimit_) {
        ++droppedAnswers_;
        return;
    }
    entries_.push_back({answer.reply, false});
}

bool SlcanOutbox::Flush(const Writer& write) {
    std::lock_guard<std::mutex> lock(mutex_);
    char chunk[kWriteChunk];
    while (!entries_.empty()) {
        size_t size = 0;
        size_t offset = frontWritten_;
        // Only the first entry can be partly written, so the offset drops to 0 after it. An entry
        // that does not fit is copied in part.
        for (const Entry& entry : entries_) {
            const size_t part = std::min(entry.bytes.size() - offset, kWriteChunk - size);
            entry.bytes.copy(chunk + size, part, offset);
            size += part;
            offset = 0;
            if (size == kWriteChunk) break;
        }
        const long taken = write(chunk, size);
        if (taken < 0) return false;
        // No room now is not a failure: the entries stay, and Pending() tells the caller so.
        if (taken == 0) return true;
        auto left = static_cast<size_t>(taken);
        // Seven bytes taken from entries of 5 and 6 remove the first and set frontWritten_ to 2,
        // so the next write resumes inside the second.
        while (left > 0) {
            Entry& front = entries_.front();
            const size_t rest = front.bytes.size() - frontWritten_;
            if (left < rest) {
                frontWritten_ += left;
                break;
            }
            left -= rest;
            if (front.frame) --frames_;
            entries_.pop_front();
            frontWritten_ = 0;
        }
    }
    return true;
}

bool SlcanOutbox::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !entries_.empty();
}

SlcanBackend::QueueStatus SlcanOutbox::TakeQueueStatus() {
    std::lock_guard<std::mutex> lock(mutex_);
    SlcanBackend::QueueStatus status;
    status.full = frames_ >= frameLimit_;
    // dropped_ stays a running total for DroppedFrames(); with 5 dropped and 3 already reported,
    // this gives 2.
    status.droppedSince = dropped_ - droppedReported_;
    droppedReported_ = dropped_;
    return status;
}

uint64_t SlcanOutbox::DroppedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

uint64_t SlcanOutbox::DroppedAnswers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return droppedAnswers_;
}

}  // namespace tqr7300::tool
