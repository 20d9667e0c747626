// A page's refresh cycle: the table of steps that read the device into the
// page's boxes, how they are paced and when the cycle may run again.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <functional>
#include <utility>
#include <vector>

class PageHost;

class RefreshCycle {
public:
    using Step = std::function<void()>;

    // Timer 1 of the page runs one step per tick, the first at once and the
    // others 100 ms apart, so that the page stays responsive while it reads.
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTickSpacingMs = 100;

    enum class Pace {
        TimerTicks,    // one step per tick of the page's timer 1
        SettlePauses,  // every step at once, the host's settle pause between two
    };
    enum class Restart {
        Never,          // the first start runs it; later starts do nothing
        UntilFinished,  // each start runs it again from step 0 until it has once run to its end
    };

    RefreshCycle(Pace pace, Restart restart, std::vector<Step> steps)
        : pace_(pace), restart_(restart), steps_(std::move(steps)) {}

    // The three cycles the pages have: on timer ticks, run once (Config 1,
    // Config 2, GPIO); on timer ticks, again until finished (Tracker); at
    // once with settle pauses, run once (G-Sensor, iButton, RFID).
    static RefreshCycle OnTimerOnce(std::vector<Step> steps) {
        return RefreshCycle(Pace::TimerTicks, Restart::Never, std::move(steps));
    }
    static RefreshCycle OnTimerUntilFinished(std::vector<Step> steps) {
        return RefreshCycle(Pace::TimerTicks, Restart::UntilFinished, std::move(steps));
    }
    static RefreshCycle BlockingOnce(std::vector<Step> steps) {
        return RefreshCycle(Pace::SettlePauses, Restart::Never, std::move(steps));
    }

    // Starts the cycle on `page` if its restart policy lets it.
    void Start(CWnd& page, PageHost& host);
    // For the page's timer 1: runs the next step and re-arms the timer until
    // the last step has run.
    void Tick(CWnd& page);

    // True once the cycle has been started (never cleared).
    bool Started() const { return started_; }
    // The number of the next step; the step count once every step has run.
    int NextStep() const { return next_; }
    // True once every step has run.
    bool Finished() const { return started_ && next_ >= StepCount(); }
    int StepCount() const { return static_cast<int>(steps_.size()); }

private:
    void RunStep(int step);

    Pace pace_;
    Restart restart_;
    std::vector<Step> steps_;
    bool started_ = false;
    int next_ = 0;
};
