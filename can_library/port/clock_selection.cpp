/*
 * Picks the clock behind the library's time-outs on each call: an atomically installed override,
 * else a lazily built system clock.
 */
#include "port/port.h"

#include <atomic>

namespace tqr7300::port {
namespace {

class SystemClock : public Clock {
public:
    uint32_t NowMs() override { return MillisecondClock(); }
    void Sleep(uint32_t milliseconds) override { SleepMs(milliseconds); }
    // Qualified, since the bare name would find this member and recurse.
    bool WaitEvent(Event* event, uint32_t timeoutMs) override { return port::WaitEvent(event, timeoutMs); }
};

std::atomic<Clock*> g_installed{nullptr};

}  // namespace

Clock& ActiveClock() {
    // Never destroyed, so it stays usable from the library's tear-down.
    static SystemClock* const system = new SystemClock;
    Clock* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : *system;
}

void InstallClockForTesting(Clock* clock) {
    // Pairs with the acquire load above; the clock is not owned or deleted here.
    g_installed.store(clock, std::memory_order_release);
}

}  // namespace tqr7300::port
