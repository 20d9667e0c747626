/*
 * Gives the time as real elapsed milliseconds plus an offset, or as a stored value while frozen.
 */
#include "simulation_clock.h"

namespace tqr7300::devsim {

SimulationClock::SimulationClock() : origin_(std::chrono::steady_clock::now()) {}

int64_t SimulationClock::RealElapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_).count();
}

int64_t SimulationClock::NowMs() const {
    return frozen_ ? frozenMs_ : RealElapsedMs() + offsetMs_;
}

void SimulationClock::Freeze(int64_t ms) {
    frozen_ = true;
    frozenMs_ = ms;
}

void SimulationClock::Advance(int64_t ms) {
    if (frozen_) {
        frozenMs_ += ms;
    } else {
        offsetMs_ += ms;
    }
}

void SimulationClock::UseRealTime() {
    if (!frozen_) return;
    // Makes NowMs continue from the frozen reading: frozen at 5000 with 8000 really elapsed, the
    // offset becomes -3000.
    offsetMs_ = frozenMs_ - RealElapsedMs();
    frozen_ = false;
}

}  // namespace tqr7300::devsim
