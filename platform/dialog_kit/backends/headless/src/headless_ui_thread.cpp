// The headless backend's user-interface thread: its task queue, timers and
// pauses on the virtual clock, message boxes answered at once, and what the
// test driver reads and sets of them.
#include "headless_backend.h"

#include <algorithm>
#include <chrono>

namespace dlgkit {
namespace headless {
namespace {

// Days since 1970-01-01 from a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day is the last day of its year.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted by 399 first to round
    // down to the right 400-year era.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // Day of the March-based year, from 0. The 153 / 5 formula yields the days before each month:
    // 0 for March, 31 for April, 61 for May.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For that date
    // y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // Takes out the leap days so that dividing by 365 cannot run into the next year. Day 0 gives
    // doe 135080 and (135080 - 92 + 3 - 0) / 365 = 369.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    // Undoes the March start: January and February get back the year that DaysFromCivil took off.
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

}  // namespace

// ---- driver side ------------------------------------------------------------------

void HeadlessBackend::SetProgramName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    programName_ = name;
}

void HeadlessBackend::SetProgramArguments(std::vector<std::string> arguments) {
    std::lock_guard<std::mutex> lock(mutex_);
    programArguments_ = std::move(arguments);
}

void HeadlessBackend::SetStartTime(const LocalTime& time) {
    std::lock_guard<std::mutex> lock(mutex_);
    startTime_ = time;
}

void HeadlessBackend::SetMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxAnswer_ = answer;
}

void HeadlessBackend::SetUiThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    uiThread_ = id;
    // Until this call OnUiThread accepts any thread and the waits return at once. Clearing
    // uiFinished_ lets a later UI thread be registered after an earlier one has finished.
    uiStarted_ = true;
    uiFinished_ = false;
}

bool HeadlessBackend::OnUiThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !uiStarted_ || uiFinished_ || uiThread_ == std::this_thread::get_id();
}

void HeadlessBackend::MarkUiFinished(int exitCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    uiFinished_ = true;
    exitCode_ = exitCode;
    // WaitIdle and WaitFinished share this condition variable, so both wake. The exit code is set
    // under the same lock and is there when they return.
    idle_.notify_all();
}

bool HeadlessBackend::UiFinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !uiStarted_ || uiFinished_;
}

int HeadlessBackend::ExitCode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

bool HeadlessBackend::IdleLocked() const {
    if (!uiStarted_ || uiFinished_) {
        return true;
    }
    // The caller holds mutex_. uiWaiting_ alone is not enough: after PostTask or SetClockAtLeast
    // it stays true until the UI thread has really woken, and in that gap the queue or a due timer
    // shows that work is pending.
    return uiWaiting_ && queue_.empty() && DueTimerLocked() == nullptr;
}

bool HeadlessBackend::WaitIdle(int realMilliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // False means the real time ran out with work still pending. The predicate is checked under
    // the lock, so a spurious wake-up does not end the wait.
    return idle_.wait_for(lock, std::chrono::milliseconds(realMilliseconds), [&] { return IdleLocked(); });
}

bool HeadlessBackend::WaitFinished(int realMilliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(realMilliseconds),
                          [&] { return !uiStarted_ || uiFinished_; });
}

void HeadlessBackend::SetClockAtLeast(std::int64_t time) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock never goes back here, since Pause may already have moved it past `time`. The
    // wake-up makes RunOne look for timers that the new time has made due.
    if (time > clock_) {
        clock_ = time;
    }
    wake_.notify_all();
}

std::optional<std::int64_t> HeadlessBackend::NextTimerDue() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<std::int64_t> next;
    for (const auto& timer : timers_) {
        if (!next || timer.second.due < *next) {
            next = timer.second.due;
        }
    }
    return next;
}

std::int64_t HeadlessBackend::Clock() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clock_;
}

void HeadlessBackend::Abort() {
    std::lock_guard<std::mutex> lock(mutex_);
    abort_ = true;
    wake_.notify_all();
}

std::vector<MessageBoxRecord> HeadlessBackend::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_;
}

void HeadlessBackend::ClearMessageBoxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxes_.clear();
}

std::vector<PauseRecord> HeadlessBackend::Pauses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauses_;
}

void HeadlessBackend::ClearPauses() {
    std::lock_guard<std::mutex> lock(mutex_);
    pauses_.clear();
}

std::vector<Harness::TimerInfo> HeadlessBackend::Timers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Harness::TimerInfo> list;
    for (const auto& timer : timers_) {
        list.push_back({timer.first.first->id, timer.first.second, timer.second.elapse, timer.second.due});
    }
    // Soonest first. Timers with the same due time come in no fixed order, because this comparison
    // leaves out the order field that DueTimerLocked uses.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return list;
}

std::uint32_t HeadlessBackend::RegisteredClasses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registeredClasses_;
}

Node* HeadlessBackend::FindDialog(int templateId) const {
    Node* newest = nullptr;
    Node* newestLive = nullptr;
    // Later matches replace earlier ones, so "newest" rests on All() listing nodes in the order of
    // their creation.
    for (Node* node : tree_.All()) {
        if (!node->isDialog || node->id != templateId) {
            continue;
        }
        newest = node;
        if (node->alive) {
            newestLive = node;
        }
    }
    return newestLive ? newestLive : newest;
}

Node* HeadlessBackend::TopModal() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return modalStack_.empty() ? nullptr : modalStack_.back();
}

// ---- message loop ------------------------------------------------------------------

const std::pair<const HeadlessBackend::TimerKey, HeadlessBackend::Timer>* HeadlessBackend::DueTimerLocked() const {
    const std::pair<const TimerKey, Timer>* best = nullptr;
    for (const auto& timer : timers_) {
        if (timer.second.due > clock_) {
            continue;
        }
        // Ties go to the timer armed or fired longest ago. Without this the map's order would
        // decide, which depends on node addresses and could differ between runs. The pointer
        // returned refers into timers_, so it is good only while mutex_ is held and the entry
        // exists.
        if (best == nullptr || timer.second.due < best->second.due ||
            (timer.second.due == best->second.due && timer.second.order < best->second.order)) {
            best = &timer;
        }
    }
    return best;
}

bool HeadlessBackend::RunOne() {
    std::function<void()> task;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // Checked before the queue, so tasks still queued at an abort are not run.
            if (abort_) {
                return false;
            }
            // Queued tasks go before due timers: a timer fires only once the queue is empty.
            if (!queue_.empty()) {
                task = std::move(queue_.front());
                queue_.pop_front();
                break;
            }
            if (const auto* due = DueTimerLocked()) {
                // A periodic timer: the next tick is one period after this one
                // is taken from the queue, as on Windows.
                Node* window = due->first.first;
                const std::uintptr_t id = due->first.second;
                Timer& timer = timers_[due->first];
                // Counted from the present clock, not from the old due time, so a jump of the
                // clock gives one tick and no backlog. With a period of 100 due at 100 and the
                // clock at 350, one tick runs and the next is due at 450.
                timer.due = clock_ + timer.elapse;
                timer.order = timerOrder_++;
                task = [this, window, id] {
                    Event event;
                    event.kind = EventKind::Timer;
                    event.timerId = id;
                    Deliver(window, event);
                };
                break;
            }
            // Set under the lock before the driver is notified, so WaitIdle sees it. wait() frees
            // the mutex while asleep, and the loop checks everything again after each wake-up.
            uiWaiting_ = true;
            idle_.notify_all();
            wake_.wait(lock);
            uiWaiting_ = false;
        }
    }
    // Runs without the lock, because a task may call PostTask, StartTimer or Pause, which lock the
    // same non-recursive mutex.
    task();
    return true;
}

// ---- timers -------------------------------------------------------------------------

bool HeadlessBackend::StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) {
    Node* node = Live(window);
    if (node == nullptr || node->closing) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Finds or creates the entry, so starting an ID again on the same window resets its period and
    // due time and adds no second timer.
    Timer& timer = timers_[TimerKey(node, timerId)];
    timer.elapse = elapseMs;
    timer.due = clock_ + elapseMs;
    timer.order = timerOrder_++;
    wake_.notify_all();
    return true;
}

bool HeadlessBackend::StopTimer(NativeHandle window, std::uintptr_t timerId) {
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return timers_.erase(TimerKey(node, timerId)) > 0;
}

void HeadlessBackend::StopTimersOf(Node* node) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end();) {
        // erase returns the next iterator, which keeps the walk valid while entries go. The
        // function takes mutex_ itself, so call it without holding the lock.
        it = (it->first.first == node) ? timers_.erase(it) : std::next(it);
    }
}

// ---- message boxes, tasks, time ------------------------------------------------------

int HeadlessBackend::ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                                    std::uint32_t style) {
    int ownerTemplateId = 0;
    // The owner may be a control, so the walk goes up to the nearest dialog. Without a live owner
    // or such a dialog the ID stays 0.
    for (Node* node = Live(owner); node != nullptr; node = node->parent) {
        if (node->isDialog) {
            ownerTemplateId = node->id;
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    int answer = messageBoxAnswer_;
    // 0 means that no answer was set, so one is picked from the low four bits of the style: 0x24
    // gives 4, a yes/no box, and the answer 6, yes.
    if (answer == 0) {
        // The first button of the box.
        switch (style & 0x0Fu) {
            case 2:
                answer = 3;
                break;  // abort, retry, ignore
            case 3:     // yes, no, cancel
            case 4:
                answer = 6;
                break;  // yes, no
            case 5:
                answer = 4;
                break;  // retry, cancel
            default:
                answer = 1;
                break;  // OK, OK/cancel
        }
    }
    messageBoxes_.push_back(
        MessageBoxRecord{SanitizeUtf8(text), SanitizeUtf8(caption), style, ownerTemplateId, clock_, answer});
    return answer;
}

void HeadlessBackend::PostTask(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
    wake_.notify_all();
}

void HeadlessBackend::Pause(std::uint32_t milliseconds) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested inline because OnUiThread would lock mutex_ again. It also differs from it:
        // before the UI thread starts or after it has finished, this is false and the call sleeps
        // in real time.
        const bool uiThread = uiStarted_ && !uiFinished_ && uiThread_ == std::this_thread::get_id();
        if (uiThread) {
            // The UI thread sleeps on the virtual clock: nothing else runs meanwhile.
            pauses_.push_back(PauseRecord{clock_, milliseconds});
            // Timers that fall due during the pause fire only when control is back in RunOne.
            clock_ += milliseconds;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime HeadlessBackend::Now() {
    LocalTime start;
    std::int64_t clock;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        start = startTime_;
        clock = clock_;
    }
    const std::int64_t startMs =
        ((static_cast<std::int64_t>(start.hour) * 60 + start.minute) * 60 + start.second) * 1000 + start.millisecond;
    const std::int64_t totalMs = startMs + clock;
    // Whole days past midnight carry into the date. A start at 23:00 with the clock at 7200000
    // gives 90000000 ms, which is one day later at 01:00.
    const std::int64_t days = DaysFromCivil(start.year, start.month, start.day) + totalMs / 86400000;
    std::int64_t rest = totalMs % 86400000;
    LocalTime now;
    CivilFromDays(days, now.year, now.month, now.day);
    // Sunday is 0. The remainder can be negative for dates before 1970, and adding 11 makes it
    // positive: day 0 gives 11 % 7 = 4, Thursday, and day -1 gives 3, Wednesday.
    now.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    now.hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    now.minute = static_cast<int>(rest / 60000);
    rest %= 60000;
    now.second = static_cast<int>(rest / 1000);
    now.millisecond = static_cast<int>(rest % 1000);
    return now;
}

std::uint32_t HeadlessBackend::TickCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cast wraps to 0 after 2^32 ms, about 49.7 days of virtual time, so compare ticks by
    // unsigned difference.
    return static_cast<std::uint32_t>(clock_);
}

}  // namespace headless
}  // namespace dlgkit
