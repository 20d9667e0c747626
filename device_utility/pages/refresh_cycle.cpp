// The refresh cycle's start and ticks; see refresh_cycle.h.
#include "refresh_cycle.h"

#include "page_host.h"

void RefreshCycle::Start(CWnd& page, PageHost& host) {
    // A Never cycle refuses every start after its first. An UntilFinished one refuses only once
    // all steps have run, so a start midway goes back to step 0.
    if (restart_ == Restart::Never ? started_ : Finished()) {
        return;
    }
    started_ = true;
    next_ = 0;
    if (pace_ == Pace::TimerTicks) {
        page.SetTimer(kTimerId, 0);  // replaces a pending tick: the cycle starts over
        return;
    }
    for (; next_ < StepCount(); ++next_) {
        if (next_ > 0) {
            host.SettlePause();
        }
        RunStep(next_);
    }
}

void RefreshCycle::Tick(CWnd& page) {
    // Killing the timer first makes each tick a one-shot: the 100 ms gap begins after the step
    // returns, however long it took.
    page.KillTimer(kTimerId);
    if (next_ >= 0 && next_ < StepCount()) {
        RunStep(next_);
        ++next_;
    }
    if (next_ < StepCount()) {
        page.SetTimer(kTimerId, kTickSpacingMs);
    }
}

void RefreshCycle::RunStep(int step) {
    steps_[static_cast<std::size_t>(step)]();
}
