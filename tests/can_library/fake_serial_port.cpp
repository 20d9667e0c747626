/*
 * Stands in for a serial line in memory, with the test playing the adapter at the other end. Write
 * records a frame, asks the responder for an answer and appends it to the input; the reader thread
 * waits in WaitReadable and takes that input out byte by byte through Read. Calls made with a
 * handle go through CheckOpen, which logs them, and the switchable faults go through Failing,
 * which counts them. Nearly all state is guarded by one mutex, and the waiting methods release it
 * while they block. The register of live reader threads has its own mutex and shared ownership,
 * because a thread may exit after the port is gone.
 */
#include "fake_serial_port.h"

#include "frame_codec.h"

#include <chrono>
#include <utility>

namespace tqr7300::test {
namespace {
// How long an empty one-byte read waits for a byte before it reports a
// time-out. Much shorter than the real 600 ms, so tests stay quick.
constexpr auto kEmptyReadWait = std::chrono::milliseconds(5);

// Removes the calling thread from every registry it joined when the thread
// exits: thread-local objects are destroyed before a join of the thread
// returns, so a joined thread is never left counted.
class ThreadExitNotice {
public:
    // Runs on the thread being registered and touches that thread's own list, so the list needs no
    // lock. Joining the same registry again does nothing, which lets WaitReadable call this on
    // every pass.
    void Join(const std::shared_ptr<LiveThreadRegistry>& registry) {
        for (const auto& joined : registries_) {
            if (joined == registry) return;
        }
        {
            // WaitReadable calls in with the port's mutex held, so the lock order is port first,
            // registry second. Code holding a registry's mutex must not take the port's.
            std::lock_guard<std::mutex> guard(registry->mutex);
            registry->threads.insert(std::this_thread::get_id());
        }
        registries_.push_back(registry);
    }
    ~ThreadExitNotice() {
        // The shared pointers keep each registry alive up to here, even if its port was destroyed
        // earlier.
        for (const auto& registry : registries_) {
            std::lock_guard<std::mutex> guard(registry->mutex);
            registry->threads.erase(std::this_thread::get_id());
        }
    }

private:
    std::vector<std::shared_ptr<LiveThreadRegistry>> registries_;
};

// Each thread has its own notice, set up by its first use in WaitReadable. A thread that never
// waits on the line is never registered.
thread_local ThreadExitNotice t_exitNotice;
}  // namespace

void FakeSerialPort::RefuseName(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex_);
    refused_.insert(name);
}

void FakeSerialPort::FailQueueSizes(bool fail) {
    std::lock_guard<std::mutex> guard(mutex_);
    failQueueSizes_ = fail;
}

void FakeSerialPort::FailWrites(bool fail) {
    Fail(PortOperation::kWrite, fail);
}

void FakeSerialPort::FailReads(bool fail) {
    Fail(PortOperation::kRead, fail);
}

// Switching a fault off keeps its count and shortest gap, so a later spell of failures adds to the
// earlier one.
void FakeSerialPort::Fail(PortOperation operation, bool fail) {
    std::lock_guard<std::mutex> guard(mutex_);
    faults_[operation].on = fail;
}

uint64_t FakeSerialPort::FailedCalls(PortOperation operation) {
    std::lock_guard<std::mutex> guard(mutex_);
    return faults_[operation].failures;
}

// Stays at the largest possible duration until the operation has failed twice.
std::chrono::steady_clock::duration FakeSerialPort::ShortestGapBetweenFailures(PortOperation operation) {
    std::lock_guard<std::mutex> guard(mutex_);
    return faults_[operation].shortestGap;
}

void FakeSerialPort::AwaitFailedCalls(PortOperation operation, uint64_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count runs from the creation of the port, not from this call, so failures that have
    // already happened can satisfy it at once. There is no time limit.
    faultMet_.wait(lock, [&] { return faults_[operation].failures >= count; });
}

bool FakeSerialPort::Failing(PortOperation operation) {
    FaultRecord& fault = faults_[operation];
    if (!fault.on) return false;
    const auto now = std::chrono::steady_clock::now();
    // The first failure has no predecessor to measure from, hence the check on the count. Failures
    // at 0, 600 and 700 ms give gaps of 600 and 100, and 100 is kept.
    if (fault.failures > 0 && now - fault.last < fault.shortestGap) fault.shortestGap = now - fault.last;
    fault.last = now;
    ++fault.failures;
    faultMet_.notify_all();
    return true;
}

// An empty responder is allowed: Write then records frames without answering them.
void FakeSerialPort::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> guard(mutex_);
    responder_ = std::move(responder);
}

void FakeSerialPort::QueueInput(const Bytes& bytes) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }
    // Read and WaitReadable sleep on this same condition, so all waiters are woken. Notifying
    // after the unlock spares them from blocking on the mutex straight away.
    inputArrived_.notify_all();
}

size_t FakeSerialPort::PendingInput() {
    std::lock_guard<std::mutex> guard(mutex_);
    return input_.size();
}

std::vector<std::string> FakeSerialPort::OpenAttempts() {
    std::lock_guard<std::mutex> guard(mutex_);
    return openAttempts_;
}

std::vector<Bytes> FakeSerialPort::WrittenFrames() {
    std::lock_guard<std::mutex> guard(mutex_);
    return written_;
}

std::vector<uint32_t> FakeSerialPort::Purges() {
    std::lock_guard<std::mutex> guard(mutex_);
    return purges_;
}

std::vector<port::SerialHandle> FakeSerialPort::ClosedHandles() {
    std::lock_guard<std::mutex> guard(mutex_);
    return closed_;
}

int FakeSerialPort::ConfigureLineCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return configureLineCalls_;
}

port::SerialTimeouts FakeSerialPort::LastTimeouts() {
    std::lock_guard<std::mutex> guard(mutex_);
    return timeouts_;
}

uint32_t FakeSerialPort::LastInputQueueSize() {
    std::lock_guard<std::mutex> guard(mutex_);
    return inputQueueSize_;
}

uint32_t FakeSerialPort::LastOutputQueueSize() {
    std::lock_guard<std::mutex> guard(mutex_);
    return outputQueueSize_;
}

uint64_t FakeSerialPort::ReadCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return readCalls_;
}

int FakeSerialPort::CallsOnClosedHandles() {
    std::lock_guard<std::mutex> guard(mutex_);
    return callsOnClosedHandles_;
}

std::set<std::thread::id> FakeSerialPort::ReaderThreads() {
    std::lock_guard<std::mutex> guard(mutex_);
    return readerThreads_;
}

void FakeSerialPort::ForgetReaderThreads() {
    std::lock_guard<std::mutex> guard(mutex_);
    // Both records go together, so a later AwaitReaderPolls counts from here. The register of live
    // threads is left alone, as its entries go when their threads exit.
    readerThreads_.clear();
    readerPolls_.clear();
}

bool FakeSerialPort::AwaitReaderPolls(uint64_t polls, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return readerPolled_.wait_for(lock, limit, [&] {
        // One thread has to reach the count by itself: two readers with 2 polls each do not
        // satisfy a count of 3.
        for (const auto& reader : readerPolls_) {
            if (reader.second >= polls) return true;
        }
        return false;
    });
}

std::set<std::thread::id> FakeSerialPort::LiveReaderThreads() {
    // Takes the registry's mutex rather than the port's, since exiting threads remove themselves
    // under that one.
    std::lock_guard<std::mutex> guard(liveReaders_->mutex);
    return liveReaders_->threads;
}

bool FakeSerialPort::AwaitEmptyReads(uint64_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts Read calls that timed out, over the port's whole life. Time-outs of WaitReadable are
    // not included.
    return readerPolled_.wait_for(lock, limit, [&] { return emptyReads_ >= count; });
}

std::vector<port::SerialHandle> FakeSerialPort::HandlesUsedBy(std::thread::id thread) {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<port::SerialHandle> handles;
    for (const auto& call : calls_) {
        if (call.first == thread) handles.push_back(call.second);
    }
    return handles;
}

size_t FakeSerialPort::CallsAfterClose(port::SerialHandle handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    // The stored number is the length of the call log at the moment of closing. Close logs itself
    // before that, so if it is entry 4 the number is 5 and the scan starts with the first call
    // after it. A handle that was never closed has no number and gives 0.
    const auto closed = closedAtCall_.find(handle);
    if (closed == closedAtCall_.end()) return 0;
    size_t after = 0;
    for (size_t i = closed->second; i < calls_.size(); ++i) {
        if (calls_[i].second == handle) ++after;
    }
    return after;
}

void FakeSerialPort::HoldAfterNextWrite() {
    std::lock_guard<std::mutex> guard(mutex_);
    // All three flags are set together, since a resume flag left over from an earlier hold would
    // let the next write straight through. Call this before the write that is to be held.
    holdNextWrite_ = true;
    writeHeld_ = false;
    resumeWrite_ = false;
}

void FakeSerialPort::AwaitHeldWrite() {
    std::unique_lock<std::mutex> lock(mutex_);
    holdChanged_.wait(lock, [this] { return writeHeld_; });
}

void FakeSerialPort::ResumeWrite() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // The flag stays set, so a resume that comes before the writer starts to wait is not lost.
        resumeWrite_ = true;
    }
    holdChanged_.notify_all();
}

bool FakeSerialPort::CheckOpen(port::SerialHandle handle) {
    // Logged before the check, so calls with a closed handle also show up in HandlesUsedBy and
    // CallsAfterClose.
    calls_.emplace_back(std::this_thread::get_id(), handle);
    if (open_.count(handle) != 0) return true;
    ++callsOnClosedHandles_;
    return false;
}

port::SerialHandle FakeSerialPort::Open(const char* name) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Noted before any refusal, so the list shows the names that were tried and not just the one
    // that opened.
    openAttempts_.push_back(name);
    if (Failing(PortOperation::kOpen) || refused_.count(name) != 0) return port::kInvalidSerialHandle;
    // Numbers are never reused, so a call with an old handle cannot pass for one on a newer line.
    const port::SerialHandle handle = nextHandle_++;
    open_.insert(handle);
    return handle;
}

void FakeSerialPort::Close(port::SerialHandle handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    // A failed close leaves the handle open and out of the closed list, so later calls with it are
    // still accepted.
    if (!CheckOpen(handle) || Failing(PortOperation::kClose)) return;
    open_.erase(handle);
    closed_.push_back(handle);
    closedAtCall_[handle] = calls_.size();
}

bool FakeSerialPort::SetQueueSizes(port::SerialHandle handle, uint32_t inputBytes, uint32_t outputBytes) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!CheckOpen(handle) || Failing(PortOperation::kConfigure)) return false;
    inputQueueSize_ = inputBytes;
    outputQueueSize_ = outputBytes;
    // With this switch the sizes are stored although the call reports failure, so a test can still
    // see what was asked for. Under the kConfigure fault nothing is stored.
    return !failQueueSizes_;
}

void FakeSerialPort::ConfigureLine(port::SerialHandle handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Counts attempts, including those that fail below.
    ++configureLineCalls_;
    // There are no line settings to store; the two checks are made for what they record.
    if (!CheckOpen(handle) || Failing(PortOperation::kConfigure)) return;
}

void FakeSerialPort::ConfigureTimeouts(port::SerialHandle handle, const port::SerialTimeouts& timeouts) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!CheckOpen(handle) || Failing(PortOperation::kConfigure)) return;
    timeouts_ = timeouts;
}

void FakeSerialPort::Purge(port::SerialHandle handle, uint32_t flags) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!CheckOpen(handle) || Failing(PortOperation::kPurge)) return;
    purges_.push_back(flags);
    // Either receive flag drops the bytes not yet read, including answers that Write has already
    // queued.
    if ((flags & (port::kPurgeRxClear | port::kPurgeRxAbort)) != 0) input_.clear();
}

bool FakeSerialPort::InputQueueBytes(port::SerialHandle handle, uint32_t& bytes) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!CheckOpen(handle)) return false;
    if (Failing(PortOperation::kStatusQuery)) return false;
    // Looks at the switch directly instead of calling Failing, so that asking for the queue size
    // is not counted as a failed read.
    bytes = faults_[PortOperation::kRead].on ? 1 : static_cast<uint32_t>(input_.size());
    return true;
}

port::ReadResult FakeSerialPort::Read(port::SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) {
    got = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    const bool open = CheckOpen(handle);
    ++readCalls_;
    // The order decides what is counted: a closed handle or a zero capacity returns before Failing
    // and adds no read failure. An interrupted handle stays interrupted, so its later reads fail
    // here without waiting.
    if (!open || capacity == 0 || Failing(PortOperation::kRead) || interrupted_.count(handle) != 0) {
        return port::ReadResult::kFailed;
    }
    // The wait gives up the mutex, which is what lets QueueInput, Write or InterruptWaits get in
    // and end it.
    if (!inputArrived_.wait_for(lock, kEmptyReadWait,
                                [&] { return !input_.empty() || interrupted_.count(handle) != 0; })) {
        ++emptyReads_;
        readerPolled_.notify_all();
        return port::ReadResult::kTimeout;
    }
    if (input_.empty()) return port::ReadResult::kFailed;  // interrupted while waiting
    buffer[0] = input_.front();
    input_.pop_front();
    got = 1;
    return port::ReadResult::kData;
}

port::WaitResult FakeSerialPort::WaitReadable(port::SerialHandle handle, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!CheckOpen(handle)) return port::WaitResult::kFailed;
    ++waitCalls_;
    // The poll is recorded before any fault is looked at, so passes that fail also count towards
    // AwaitReaderPolls.
    readerThreads_.insert(std::this_thread::get_id());
    ++readerPolls_[std::this_thread::get_id()];
    t_exitNotice.Join(liveReaders_);
    readerPolled_.notify_all();
    if (Failing(PortOperation::kStatusQuery)) return port::WaitResult::kFailed;
    // A device gone in the middle of a frame: its reads fail at once.
    if (faults_[PortOperation::kRead].on) return port::WaitResult::kReadable;
    const auto ready = [&] { return !input_.empty() || interrupted_.count(handle) != 0; };
    // Without a limit, only input or an interruption ends the wait, so a thread that is to be
    // joined has to be released by InterruptWaits.
    if (timeoutMs == port::kWaitNoLimit) {
        inputArrived_.wait(lock, ready);
    } else {
        inputArrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    // An interruption wins over waiting input, so a reader told to stop does so even when bytes
    // are left.
    if (interrupted_.count(handle) != 0) return port::WaitResult::kFailed;
    return input_.empty() ? port::WaitResult::kTimeout : port::WaitResult::kReadable;
}

void FakeSerialPort::InterruptWaits(port::SerialHandle handle) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!CheckOpen(handle)) return;
        // Never removed again. An interruption that arrives before the reader starts to wait
        // therefore still ends that wait.
        interrupted_.insert(handle);
    }
    inputArrived_.notify_all();
}

uint64_t FakeSerialPort::WaitCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return waitCalls_;
}

bool FakeSerialPort::Write(port::SerialHandle handle, const uint8_t* bytes, size_t length) {
    Bytes reply;
    bool hold = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!CheckOpen(handle) || Failing(PortOperation::kWrite)) return false;
        if (Failing(PortOperation::kPartialWrite)) {
            // Integer division rounds down: of a 7-byte frame 3 bytes are recorded. The responder
            // is not asked, so a cut frame gets no answer.
            written_.emplace_back(bytes, bytes + length / 2);
            return false;
        }
        written_.emplace_back(bytes, bytes + length);
        // Runs with the mutex held, so a responder must not call back into this port: the mutex is
        // not recursive and the thread would block on itself.
        if (responder_) reply = responder_(written_.back());
        input_.insert(input_.end(), reply.begin(), reply.end());
        // Reads and clears the request in one step, so one HoldAfterNextWrite holds one write.
        hold = std::exchange(holdNextWrite_, false);
        writeHeld_ = hold;
    }
    // Comes before the hold, so the receiver can take in the answer while the writer has not yet
    // returned from its call.
    inputArrived_.notify_all();
    if (hold) {
        holdChanged_.notify_all();
        // The mutex was released above, so the other methods keep working while this thread is
        // held.
        std::unique_lock<std::mutex> lock(mutex_);
        holdChanged_.wait(lock, [this] { return resumeWrite_; });
    }
    return true;
}

Bytes Frame(const Bytes& payload) {
    return can::EncodeFrame(payload);
}

// Position 0 of the request is the opening mark, so the three header bytes are at 1 to 3. A
// request with 6, 3, 1 there and data 01 gives the payload 6, 3, 1, 1. A frame shorter than four
// bytes makes at() throw.
Bytes ReplyTo(const Bytes& requestFrame, const Bytes& data) {
    // Group, command and sub-code are small values, never escaped.
    Bytes payload = {requestFrame.at(1), requestFrame.at(2), requestFrame.at(3)};
    payload.insert(payload.end(), data.begin(), data.end());
    return Frame(payload);
}

FakeSerialPort::Responder AnswerWith(const Bytes& data) {
    // The data is captured by value, since the responder is kept and called long after the
    // argument may be gone.
    return [data](const Bytes& frame) { return ReplyTo(frame, data); };
}

Bytes ReportFrame(const Bytes& reportData) {
    Bytes payload = {can::kGroup, can::kCommandReport, can::kSubReportMessage};
    payload.insert(payload.end(), reportData.begin(), reportData.end());
    return Frame(payload);
}

Bytes ReportData(uint32_t id, uint8_t format, uint8_t type, uint8_t dlc, const Bytes& data) {
    // The identifier goes lowest byte first: 0x1ABCDEF0 becomes F0 DE BC 1A. The DLC is not
    // checked against the size of the data, so a test can make the two disagree.
    Bytes bytes = {static_cast<uint8_t>(id),
                   static_cast<uint8_t>(id >> 8),
                   static_cast<uint8_t>(id >> 16),
                   static_cast<uint8_t>(id >> 24),
                   format,
                   type,
                   dlc};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

}  // namespace tqr7300::test
