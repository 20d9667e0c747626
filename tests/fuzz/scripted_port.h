// The serial port of the library fuzz target: it plays back a script of what
// the adapter's line gives the receiver (bytes, read time-outs, failed reads,
// a failed status query) and appends a prepared answer to the script when a
// request is written. Kept small on purpose: it is the only piece that knows
// the port seam's interface.
#pragma once

#include "port/port.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

namespace tqr7300::fuzz {

struct LineEvent {
    enum Kind : uint8_t { kByte, kReadTimeout, kReadFails, kStatusFails };
    Kind kind;
    uint8_t byte;
};
using LineScript = std::vector<LineEvent>;

class ScriptedPort : public port::SerialPort {
public:
    // Back to a fresh port with an empty line; no receiver may be running.
    void Reset();

    void RefuseOpen(bool refuse);
    void FailQueueSizes(bool fail);
    // The next write fails (and appends no answer).
    void FailNextWrite();
    // What the adapter sends back on the next successful write.
    void SetAnswer(const LineScript& answer);
    void Append(const LineScript& events);

    // Waits until the receiver has taken every event and come back for more,
    // so every frame it completed has been dispatched. False after 10 s.
    bool WaitUntilTaken();

    std::vector<std::vector<uint8_t>> TakeWrites();
    // Calls made with a handle that was not open (should stay 0).
    int CallsOnClosedHandles();
    size_t OpenHandles();

    port::SerialHandle Open(const char* name) override;
    void Close(port::SerialHandle handle) override;
    bool SetQueueSizes(port::SerialHandle handle, uint32_t inputBytes, uint32_t outputBytes) override;
    void ConfigureLine(port::SerialHandle handle) override;
    void ConfigureTimeouts(port::SerialHandle handle, const port::SerialTimeouts& timeouts) override;
    void Purge(port::SerialHandle handle, uint32_t flags) override;
    bool InputQueueBytes(port::SerialHandle handle, uint32_t& bytes) override;
    // One line event a call.
    port::ReadResult Read(port::SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) override;
    port::WaitResult WaitReadable(port::SerialHandle handle, uint32_t timeoutMs) override;
    void InterruptWaits(port::SerialHandle handle) override;
    bool Write(port::SerialHandle handle, const uint8_t* bytes, size_t length) override;

private:
    void CheckOpen(port::SerialHandle handle);
    // The receiver found the line empty: note it and wait a little for more,
    // as a real port's read waits for its time-out. True when events came.
    bool WaitForEvents(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<LineEvent> line_;
    bool taken_ = true;
    bool interrupted_ = false;
    LineScript answer_;
    bool refuseOpen_ = false;
    bool failQueueSizes_ = false;
    bool failNextWrite_ = false;
    port::SerialHandle nextHandle_ = 1;
    std::set<port::SerialHandle> open_;
    int callsOnClosedHandles_ = 0;
    std::vector<std::vector<uint8_t>> writes_;
};

}  // namespace tqr7300::fuzz
