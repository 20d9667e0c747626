// A clock for the library's time-outs that moves only when told: by the test
// (Advance) or by the library's own sleeps, which pass at once. A time-out
// path then runs on exactly the time it is given, without real waiting.
#pragma once

#include "port/port.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tqr7300::test {

class VirtualClock : public port::Clock {
public:
    uint32_t NowMs() override;
    // Moves the time on by `milliseconds` and returns (after letting other
    // threads run, since a caller that sleeps is waiting for one of them).
    void Sleep(uint32_t milliseconds) override;
    // Returns true once the event is signalled, false once the time has been
    // moved on past the time-out.
    bool WaitEvent(port::Event* event, uint32_t timeoutMs) override;

    void Advance(uint32_t milliseconds);
    // Blocks until `count` threads are waiting in WaitEvent.
    void AwaitWaiters(int count);
    // Blocks until Sleep has been called `count` times in all.
    void AwaitSleepCalls(uint64_t count);
    uint64_t SleepCalls();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t now_ = 0;
    int waiters_ = 0;
    uint64_t sleepCalls_ = 0;
};

// Installs a virtual clock for the library for as long as it lives.
class ScopedVirtualClock {
public:
    ScopedVirtualClock() { port::InstallClockForTesting(&clock_); }
    ~ScopedVirtualClock() { port::InstallClockForTesting(nullptr); }
    ScopedVirtualClock(const ScopedVirtualClock&) = delete;
    ScopedVirtualClock& operator=(const ScopedVirtualClock&) = delete;
    VirtualClock& operator*() { return clock_; }
    VirtualClock* operator->() { return &clock_; }

private:
    VirtualClock clock_;
};

}  // namespace tqr7300::test
