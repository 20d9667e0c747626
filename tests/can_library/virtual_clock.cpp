#include "virtual_clock.h"

#include <thread>

namespace tqr7300::test {
namespace {
// How often a waiter looks at its event. The event belongs to the library
// and cannot tell this clock it was signalled; looking once a millisecond
// keeps a signalled wait short without spinning. It decides nothing about
// the virtual time.
constexpr uint32_t kEventLookMs = 1;
}  // namespace

uint32_t VirtualClock::NowMs() {
    std::lock_guard<std::mutex> guard(mutex_);
    return now_;
}

void VirtualClock::Sleep(uint32_t milliseconds) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        now_ += milliseconds;
        ++sleepCalls_;
    }
    changed_.notify_all();
    std::this_thread::yield();
}

bool VirtualClock::WaitEvent(port::Event* event, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const uint32_t start = now_;
    ++waiters_;
    changed_.notify_all();
    bool signalled = false;
    while (!signalled && now_ - start < timeoutMs) {
        lock.unlock();
        signalled = port::WaitEvent(event, kEventLookMs);
        lock.lock();
    }
    --waiters_;
    return signalled;
}

void VirtualClock::Advance(uint32_t milliseconds) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        now_ += milliseconds;
    }
    changed_.notify_all();
}

void VirtualClock::AwaitWaiters(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return waiters_ >= count; });
}

void VirtualClock::AwaitSleepCalls(uint64_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return sleepCalls_ >= count; });
}

uint64_t VirtualClock::SleepCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    return sleepCalls_;
}

}  // namespace tqr7300::test
