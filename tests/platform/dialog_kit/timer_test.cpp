// Window timers on the virtual clock: order, re-arming, killing, and a
// blocking pause on the UI thread delaying them.
#include "kit_fixture.h"

#include <utility>
#include <vector>

namespace kit_test {
namespace {

using Ticks = std::vector<std::pair<UINT_PTR, DWORD>>;

class TimerTest : public KitTest {
protected:
    // Copies the ticks inside the OnMain work and returns the copy, so the comparisons in the
    // tests do not touch the dialog's own list.
    Ticks TicksSoFar() {
        Ticks ticks;
        OnMain([&](CTestMainDlg& dlg) { ticks = dlg.ticks; });
        return ticks;
    }
};

TEST_F(TimerTest, PeriodicTimersFireInOrderOfDueTime) {
    StartApp([](CTestMainDlg& dlg) {
        dlg.onInit = [](CTestMainDlg& d) {
            d.SetTimer(1, 100);
            d.SetTimer(2, 30);
        };
    });
    EXPECT_TRUE(TicksSoFar().empty());  // nothing before time moves
    h.AdvanceTime(100);
    // Each pair is a timer id and the virtual time of its tick. Timer 2 is next due at 120, beyond
    // the 100 ms advanced, so it has three ticks here.
    const Ticks expected{{2, 30}, {2, 60}, {2, 90}, {1, 100}};
    EXPECT_EQ(TicksSoFar(), expected);
    EXPECT_EQ(h.Now(), 100);
}

TEST_F(TimerTest, OneShotReArmedTimerRunsItsStepsThenStops) {
    // The refresh-cycle pattern: elapse 0 at the start, then 100 ms steps.
    StartApp([](CTestMainDlg& dlg) {
        dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(1, 0); };
        // The count lives in the stored lambda, which is why it is mutable: it carries over from
        // one tick to the next.
        dlg.onTimer = [step = 0](CTestMainDlg& d, UINT_PTR id) mutable {
            if (id != 1) {
                return;
            }
            // A timer repeats until it is killed, so the handler ends it first and sets it again
            // only after steps 1 and 2. Step 3 leaves no timer, and the rest of the 5000 ms passes
            // without a tick.
            d.KillTimer(1);
            ++step;
            if (step < 3) {
                d.SetTimer(1, 100);
            }
        };
    });
    h.AdvanceTime(5000);
    // An elapse of 0 is raised to the 10 ms minimum, as on Windows.
    const Ticks expected{{1, 10}, {1, 110}, {1, 210}};
    EXPECT_EQ(TicksSoFar(), expected);
    EXPECT_TRUE(h.Timers().empty());
}

TEST_F(TimerTest, KilledTimerFiresNoMore) {
    StartApp([](CTestMainDlg& dlg) { dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(7, 50); }; });
    h.AdvanceTime(120);
    // The ticks fell at 50 and 100; the next would be due at 150, after the clock stopped at 120.
    EXPECT_EQ(TicksSoFar().size(), 2u);
    BOOL killed = FALSE;
    // Both results start as the opposite of what is expected, so the checks fail if the work never
    // ran.
    BOOL killedAgain = TRUE;
    OnMain([&](CTestMainDlg& d) {
        killed = d.KillTimer(7);
        killedAgain = d.KillTimer(7);
    });
    EXPECT_TRUE(killed);
    EXPECT_FALSE(killedAgain);
    h.AdvanceTime(1000);
    EXPECT_EQ(TicksSoFar().size(), 2u);
}

TEST_F(TimerTest, SettingARunningTimerAgainRestartsItsPeriod) {
    StartApp([](CTestMainDlg& dlg) { dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(1, 100); }; });
    h.AdvanceTime(80);
    // At 80 the timer has 20 ms left. Setting it again drops them and counts a whole period from
    // here, so the only tick comes at 180 and none at 100.
    OnMain([](CTestMainDlg& d) { EXPECT_EQ(d.SetTimer(1, 100), 1u); });
    h.AdvanceTime(100);
    const Ticks expected{{1, 180}};
    EXPECT_EQ(TicksSoFar(), expected);
}

TEST_F(TimerTest, SleepOnTheUiThreadDelaysADueTimer) {
    StartApp([](CTestMainDlg& dlg) {
        dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(1, 100); };
        dlg.onSleep = [](CTestMainDlg&) { Sleep(250); };
    });
    h.AdvanceTime(50);
    EXPECT_TRUE(Main().Click(kSleep));
    // The tick due at 100 could only run once the pause had ended, at 300.
    EXPECT_EQ(h.Now(), 300);
    // The periods that ended at 100, 200 and 300 give a single tick: missed ones are not made up.
    const Ticks afterPause{{1, 300}};
    EXPECT_EQ(TicksSoFar(), afterPause);
    const auto pauses = h.Pauses();
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].start, 50);
    EXPECT_EQ(pauses[0].length, 250u);
    // The next period counts from the late tick, so 300 + 100 gives 400.
    h.AdvanceTime(100);
    const Ticks expected{{1, 300}, {1, 400}};
    EXPECT_EQ(TicksSoFar(), expected);
}

TEST_F(TimerTest, PausesInsideATimerHandlerMoveTheClock) {
    // A handler that pauses 100 ms between two steps, as the pages do.
    StartApp([](CTestMainDlg& dlg) {
        dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(1, 10); };
        dlg.onTimer = [](CTestMainDlg& d, UINT_PTR) {
            // With the timer killed before the pauses, no further tick can fall due while the
            // handler sleeps.
            d.KillTimer(1);
            Sleep(100);
            Sleep(100);
        };
    });
    h.AdvanceTime(10);
    // The advance asks for 10 ms only; the two pauses add theirs on top, 10 + 100 + 100.
    EXPECT_EQ(h.Now(), 210);
    const auto pauses = h.Pauses();
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].start, 10);
    EXPECT_EQ(pauses[1].start, 110);
}

TEST_F(TimerTest, TimersEndWithTheirWindow) {
    StartApp([](CTestMainDlg& dlg) { dlg.onInit = [](CTestMainDlg& d) { d.SetTimer(1, 100); }; });
    EXPECT_EQ(h.Timers().size(), 1u);
    Main().Close();
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_TRUE(h.Timers().empty());
    h.AdvanceTime(1000);  // nothing left to run, and nothing breaks
}

TEST_F(TimerTest, LocalTimeFollowsTheVirtualClock) {
    dlgkit::LocalTime start;
    start.year = 2023;
    start.month = 12;
    start.day = 31;
    start.hour = 23;
    start.minute = 59;
    start.second = 59;
    start.millisecond = 500;
    // 23:59:59.500 plus 547 ms is 47 ms past midnight, so one step carries through each field from
    // the second up to the year.
    h.SetStartTime(start);
    StartApp();
    h.AdvanceTime(547);
    SYSTEMTIME now{};
    OnMain([&](CTestMainDlg&) { GetLocalTime(&now); });
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 1);
    EXPECT_EQ(now.wDay, 1);
    // SYSTEMTIME counts the days of the week from Sunday as 0.
    EXPECT_EQ(now.wDayOfWeek, 1);  // a Monday
    EXPECT_EQ(now.wHour, 0);
    EXPECT_EQ(now.wMinute, 0);
    EXPECT_EQ(now.wSecond, 0);
    EXPECT_EQ(now.wMilliseconds, 47);
}

}  // namespace
}  // namespace kit_test
