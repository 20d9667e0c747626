// A scripted in-memory serial port for the library's tests. It records what
// the library does to the port (names opened, settings, purges, every frame
// written) and plays the adapter: the test queues the bytes the adapter
// sends, or sets a responder that answers each written frame. Faults that a
// real device cannot produce on demand are switches.
#pragma once

#include "port/port.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tqr7300::test {

using Bytes = std::vector<uint8_t>;

// The operations a test can make fail, one switch each.
enum class PortOperation {
    kOpen,          // every name is refused
    kConfigure,     // queue sizes, line settings and time-outs cannot be set
    kWrite,         // the write call fails, nothing is sent
    kPartialWrite,  // the first half of the frame is sent, then the call fails
    kRead,          // every read fails at once (a device gone mid-frame)
    kStatusQuery,   // the line cannot be waited on, nor its input queue size asked
    kPurge,         // the buffers are not purged
    kClose,         // the close call fails; the device stays open
};

// Threads that have not exited yet, each removed by its own thread at its exit.
struct LiveThreadRegistry {
    std::mutex mutex;
    std::set<std::thread::id> threads;
};

class FakeSerialPort : public port::SerialPort {
public:
    // Answers a written frame with the bytes the adapter sends back (may be empty).
    using Responder = std::function<Bytes(const Bytes& frame)>;

    // Faults.
    void Fail(PortOperation operation, bool fail);
    // Calls of the operation that failed, and the shortest time between two
    // of them in a row: a caller that backs off keeps this at its pause.
    uint64_t FailedCalls(PortOperation operation);
    std::chrono::steady_clock::duration ShortestGapBetweenFailures(PortOperation operation);
    // Blocks until the operation has failed `count` times.
    void AwaitFailedCalls(PortOperation operation, uint64_t count);
    void RefuseName(const std::string& name);
    void FailQueueSizes(bool fail);
    void FailWrites(bool fail);
    // Every read fails at once, and the status call reports a byte waiting, as
    // a device that has gone away does in the middle of a frame.
    void FailReads(bool fail);

    // The next Write sends its frame, then holds its caller before it returns
    // (a thread preempted right after its write call), until ResumeWrite.
    void HoldAfterNextWrite();
    // Waits until a held write has sent its frame.
    void AwaitHeldWrite();
    void ResumeWrite();

    // The adapter's side.
    void SetResponder(Responder responder);
    void QueueInput(const Bytes& bytes);
    size_t PendingInput();

    // What the library did.
    std::vector<std::string> OpenAttempts();
    std::vector<Bytes> WrittenFrames();
    std::vector<uint32_t> Purges();
    std::vector<port::SerialHandle> ClosedHandles();
    int ConfigureLineCalls();
    port::SerialTimeouts LastTimeouts();
    uint32_t LastInputQueueSize();
    uint32_t LastOutputQueueSize();
    uint64_t ReadCalls();
    // Calls made with a handle that was not open at the time (should be none).
    // Such calls fail, as the platform ports' do.
    int CallsOnClosedHandles();
    // The handles a thread passed to the port, in the order of its calls.
    std::vector<port::SerialHandle> HandlesUsedBy(std::thread::id thread);
    // Calls made with the handle after it was closed (a receiver that should
    // have ended with its line makes none).
    size_t CallsAfterClose(port::SerialHandle handle);
    // Threads that waited on the line (the receiver threads), since the last
    // ForgetReaderThreads.
    std::set<std::thread::id> ReaderThreads();
    void ForgetReaderThreads();
    // Blocks until one reader thread seen since the last ForgetReaderThreads
    // has begun `polls` waits on the line (each receive pass waits once).
    // False after `limit`, which only guards against a hang.
    bool AwaitReaderPolls(uint64_t polls, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits on the line begun in all, by any thread.
    uint64_t WaitCalls();
    // The reader threads that have not ended yet: a thread that waited on the
    // line is counted until it exits, so a receiver joined by the library is
    // gone from here once the library returns.
    std::set<std::thread::id> LiveReaderThreads();
    // Blocks until reads have found no byte waiting `count` times in all (a
    // reader waiting for the rest of a frame). False after `limit`, which only
    // guards against a hang.
    bool AwaitEmptyReads(uint64_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

    // port::SerialPort
    port::SerialHandle Open(const char* name) override;
    void Close(port::SerialHandle handle) override;
    bool SetQueueSizes(port::SerialHandle handle, uint32_t inputBytes, uint32_t outputBytes) override;
    void ConfigureLine(port::SerialHandle handle) override;
    void ConfigureTimeouts(port::SerialHandle handle, const port::SerialTimeouts& timeouts) override;
    void Purge(port::SerialHandle handle, uint32_t flags) override;
    bool InputQueueBytes(port::SerialHandle handle, uint32_t& bytes) override;
    // One byte a call, so a test sees each byte's read.
    port::ReadResult Read(port::SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) override;
    // Waits in real time: input, an interruption or the time-out ends it.
    port::WaitResult WaitReadable(port::SerialHandle handle, uint32_t timeoutMs) override;
    void InterruptWaits(port::SerialHandle handle) override;
    bool Write(port::SerialHandle handle, const uint8_t* bytes, size_t length) override;

private:
    // With mutex_ held: notes the call and whether its handle is open.
    bool CheckOpen(port::SerialHandle handle);
    // With mutex_ held: true when the operation is to fail, and notes it.
    bool Failing(PortOperation operation);

    std::mutex mutex_;
    std::condition_variable inputArrived_;
    std::set<std::string> refused_;
    bool failQueueSizes_ = false;
    struct FaultRecord {
        bool on = false;
        uint64_t failures = 0;
        std::chrono::steady_clock::time_point last{};
        std::chrono::steady_clock::duration shortestGap = std::chrono::steady_clock::duration::max();
    };
    std::map<PortOperation, FaultRecord> faults_;
    std::condition_variable faultMet_;
    Responder responder_;
    std::deque<uint8_t> input_;

    port::SerialHandle nextHandle_ = 100;
    std::set<port::SerialHandle> open_;
    std::vector<std::string> openAttempts_;
    std::vector<Bytes> written_;
    std::vector<uint32_t> purges_;
    std::vector<port::SerialHandle> closed_;
    int configureLineCalls_ = 0;
    port::SerialTimeouts timeouts_{};
    uint32_t inputQueueSize_ = 0;
    uint32_t outputQueueSize_ = 0;
    uint64_t readCalls_ = 0;
    uint64_t waitCalls_ = 0;
    std::set<port::SerialHandle> interrupted_;
    int callsOnClosedHandles_ = 0;
    std::set<std::thread::id> readerThreads_;
    std::map<std::thread::id, uint64_t> readerPolls_;
    std::condition_variable readerPolled_;
    uint64_t emptyReads_ = 0;
    // Shared with the exit notices of the threads that called in, which may
    // outlive this port.
    std::shared_ptr<LiveThreadRegistry> liveReaders_ = std::make_shared<LiveThreadRegistry>();
    std::vector<std::pair<std::thread::id, port::SerialHandle>> calls_;
    std::map<port::SerialHandle, size_t> closedAtCall_;
    std::condition_variable holdChanged_;
    bool holdNextWrite_ = false;
    bool writeHeld_ = false;
    bool resumeWrite_ = false;
};

// Frames and responders.
Bytes Frame(const Bytes& payload);  // checksum, escaping, F1 .. F2
// The adapter's answer to a request: same command and sub-code, these data bytes.
Bytes ReplyTo(const Bytes& requestFrame, const Bytes& data);
FakeSerialPort::Responder AnswerWith(const Bytes& data);
// A report of a received CAN message, with the given report data.
Bytes ReportFrame(const Bytes& reportData);
// Report data: identifier, format byte, type byte, DLC byte, data bytes.
Bytes ReportData(uint32_t id, uint8_t format, uint8_t type, uint8_t dlc, const Bytes& data);

}  // namespace tqr7300::test
