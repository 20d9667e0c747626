// The simulation's time in milliseconds: the system's monotonic clock since
// the library was loaded, or a frozen value that tests set and advance.
#pragma once

#include <chrono>
#include <cstdint>

namespace tqr7300::devsim {

class SimulationClock {
public:
    SimulationClock();

    int64_t NowMs() const;
    void Freeze(int64_t ms);
    // Moves the clock on; in real-time mode it shifts the clock's origin.
    void Advance(int64_t ms);
    // Follows the system clock again, from the current reading on.
    void UseRealTime();

private:
    int64_t RealElapsedMs() const;

    std::chrono::steady_clock::time_point origin_;
    int64_t offsetMs_ = 0;
    bool frozen_ = false;
    int64_t frozenMs_ = 0;
};

}  // namespace tqr7300::devsim
