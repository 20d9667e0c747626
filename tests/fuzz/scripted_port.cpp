/*
 * Plays a scripted serial line to the library's receiver thread while the fuzz target feeds and
 * watches it from another thread. Append and a successful Write put events at the back of one
 * queue; Read, the status query and the readable wait work from its front, and share WaitForEvents
 * when it is empty. One mutex guards all state, and one condition variable serves both sides: the
 * receiver waiting for events, and WaitUntilTaken waiting for the receiver to come back. Calls on
 * handles that are not open are counted, not refused.
 */
#include "scripted_port.h"

#include "library_state.h"

#include <chrono>

namespace tqr7300::fuzz {
namespace {

// The receiver's waits are cut into slices this long, so that it notices a
// lowered run flag soon (the port cannot be told that Disconnect began).
constexpr auto kWaitSlice = std::chrono::microseconds(500);
// A read on an empty line gives up after this long, like the real port's
// 600 ms read time-out, only shorter.
constexpr auto kEmptyReadWait = std::chrono::milliseconds(20);

bool ReceiverRunning() {
    return can::State().running.load();
}

}  // namespace

// Open handles, the handle counter and interrupted_ are left alone. Handle numbers therefore do
// not repeat after a reset, and the next successful Open clears the interruption.
void ScriptedPort::Reset() {
    std::lock_guard<std::mutex> guard(mutex_);
    line_.clear();
    taken_ = true;
    answer_.clear();
    refuseOpen_ = failQueueSizes_ = failNextWrite_ = false;
    callsOnClosedHandles_ = 0;
    writes_.clear();
}

void ScriptedPort::RefuseOpen(bool refuse) {
    std::lock_guard<std::mutex> guard(mutex_);
    refuseOpen_ = refuse;
}

void ScriptedPort::FailQueueSizes(bool fail) {
    std::lock_guard<std::mutex> guard(mutex_);
    failQueueSizes_ = fail;
}

void ScriptedPort::FailNextWrite() {
    std::lock_guard<std::mutex> guard(mutex_);
    failNextWrite_ = true;
}

void ScriptedPort::SetAnswer(const LineScript& answer) {
    std::lock_guard<std::mutex> guard(mutex_);
    answer_ = answer;
}

void ScriptedPort::Append(const LineScript& events) {
    if (events.empty()) return;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        line_.insert(line_.end(), events.begin(), events.end());
        // Lowered under the same lock as the insert, so WaitUntilTaken cannot see the new events
        // together with an old true.
        taken_ = false;
    }
    changed_.notify_all();
}

bool ScriptedPort::WaitUntilTaken() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty line is not enough: after the last event is popped the receiver may still be
    // working on it. Only its next call on the empty line raises taken_.
    return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return taken_ && line_.empty(); });
}

std::vector<std::vector<uint8_t>> ScriptedPort::TakeWrites() {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::vector<uint8_t>> writes;
    writes.swap(writes_);
    return writes;
}

int ScriptedPort::CallsOnClosedHandles() {
    std::lock_guard<std::mutex> guard(mutex_);
    return callsOnClosedHandles_;
}

size_t ScriptedPort::OpenHandles() {
    std::lock_guard<std::mutex> guard(mutex_);
    return open_.size();
}

void ScriptedPort::CheckOpen(port::SerialHandle handle) {
    if (open_.count(handle) == 0) ++callsOnClosedHandles_;
}

bool ScriptedPort::WaitForEvents(std::unique_lock<std::mutex>& lock) {
    // Called with the lock held and the line empty. Coming back here shows that the receiver is
    // done with the earlier events, so this is noted before waiting; the wait itself releases the
    // mutex, which lets Append in.
    taken_ = true;
    changed_.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + kEmptyReadWait;
    while (line_.empty() && ReceiverRunning() && !interrupted_ && std::chrono::steady_clock::now() < deadline) {
        changed_.wait_for(lock, kWaitSlice);
    }
    // Judged by the line, not by why the loop ended, so events that arrive together with a stop or
    // an interruption are still delivered.
    return !line_.empty();
}

port::SerialHandle ScriptedPort::Open(const char*) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (refuseOpen_) return port::kInvalidSerialHandle;
    const port::SerialHandle handle = nextHandle_++;
    open_.insert(handle);
    interrupted_ = false;  // a new line; one line is open at a time
    return handle;
}

void ScriptedPort::Close(port::SerialHandle handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Checked before the erase, so closing the same handle twice counts as one bad call.
    CheckOpen(handle);
    open_.erase(handle);
}

bool ScriptedPort::SetQueueSizes(port::SerialHandle handle, uint32_t, uint32_t) {
    std::lock_guard<std::mutex> guard(mutex_);
    CheckOpen(handle);
    return !failQueueSizes_;
}

void ScriptedPort::ConfigureLine(port::SerialHandle handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    CheckOpen(handle);
}

void ScriptedPort::ConfigureTimeouts(port::SerialHandle handle, const port::SerialTimeouts&) {
    std::lock_guard<std::mutex> guard(mutex_);
    CheckOpen(handle);
}

void ScriptedPort::Purge(port::SerialHandle handle, uint32_t flags) {
    std::lock_guard<std::mutex> guard(mutex_);
    CheckOpen(handle);
    // Only the receive flags drop the script. An answer set for the next write is kept, since it
    // is not on the line yet.
    if ((flags & (port::kPurgeRxClear | port::kPurgeRxAbort)) != 0) line_.clear();
}

bool ScriptedPort::InputQueueBytes(port::SerialHandle handle, uint32_t& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    CheckOpen(handle);
    if (line_.empty() && !WaitForEvents(lock)) {
        // Stopping: claim a byte, so the reader goes straight to its run-flag
        // test instead of resting a millisecond first.
        bytes = ReceiverRunning() ? 0 : 1;
        return true;
    }
    if (line_.front().kind == LineEvent::kStatusFails) {
        line_.pop_front();
        return false;
    }
    // Counts events, not just data bytes: a scripted time-out or failed read also reports input,
    // which brings the reader to Read to meet it.
    bytes = static_cast<uint32_t>(line_.size());
    return true;
}

port::WaitResult ScriptedPort::WaitReadable(port::SerialHandle handle, uint32_t) {
    std::unique_lock<std::mutex> lock(mutex_);
    CheckOpen(handle);
    // The interruption lasts until the next Open, so later waits fail at once even with events
    // queued.
    if (interrupted_) return port::WaitResult::kFailed;
    if (line_.empty() && !WaitForEvents(lock)) {
        return interrupted_ ? port::WaitResult::kFailed : port::WaitResult::kTimeout;
    }
    // A status failure stands for a wait the port could not make.
    if (line_.front().kind == LineEvent::kStatusFails) {
        line_.pop_front();
        return port::WaitResult::kFailed;
    }
    // The event stays in the queue for Read. A scripted time-out or failed read counts as readable
    // too.
    return port::WaitResult::kReadable;
}

void ScriptedPort::InterruptWaits(port::SerialHandle handle) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        CheckOpen(handle);
        interrupted_ = true;
    }
    changed_.notify_all();
}

port::ReadResult ScriptedPort::Read(port::SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) {
    got = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    CheckOpen(handle);
    // Fails before touching the queue, so no event is lost.
    if (capacity == 0) return port::ReadResult::kFailed;
    if (line_.empty() && !WaitForEvents(lock)) return port::ReadResult::kTimeout;
    const LineEvent event = line_.front();
    line_.pop_front();
    switch (event.kind) {
        case LineEvent::kByte:
            buffer[0] = event.byte;
            got = 1;
            return port::ReadResult::kData;
        case LineEvent::kReadFails:
            return port::ReadResult::kFailed;
        case LineEvent::kReadTimeout:
        case LineEvent::kStatusFails:  // a status failure met by a read is a time-out
            return port::ReadResult::kTimeout;
    }
    return port::ReadResult::kTimeout;
}

bool ScriptedPort::Write(port::SerialHandle handle, const uint8_t* bytes, size_t length) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        CheckOpen(handle);
        // Recorded before the failure test, so TakeWrites also returns a write that was made to
        // fail. The prepared answer then stays for the next successful write.
        writes_.emplace_back(bytes, bytes + length);
        if (failNextWrite_) {
            failNextWrite_ = false;
            return false;
        }
        // The answer goes behind events not yet read and is used once; a second write without a
        // new SetAnswer appends nothing.
        line_.insert(line_.end(), answer_.begin(), answer_.end());
        if (!answer_.empty()) taken_ = false;
        answer_.clear();
    }
    changed_.notify_all();
    return true;
}

}  // namespace tqr7300::fuzz
