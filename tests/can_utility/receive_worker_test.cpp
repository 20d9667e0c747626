// The receive worker and the window's log hand-off, on the headless backend
// with a stand-in library (stand_in_library.h): bursts keep exactly the
// newest 15 lines in order, batches neither lose nor repeat a line, and a
// line handed off once the window is closing changes nothing.
#include "receive_worker.h"

#include "can_utility_app.h"
#include "dialog_kit/headless/harness.h"
#include "dialog_kit/test_hooks.h"
#include "log_lines.h"
#include "log_on_ui_thread.h"
#include "main_dialog.h"
#include "program_state.h"
#include "resource.h"
#include "stand_in_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The headless clock stands still unless a test moves it: every line carries
// the time the worker reads, which the test reads the same way (the line
// format itself is log_lines_test's).
SYSTEMTIME HarnessTime() {
    SYSTEMTIME time = {};
    GetLocalTime(&time);
    return time;
}

std::string LineOf(std::uint32_t sequence) {
    return FormatReceivedLine(stand_in::Numbered(sequence), HarnessTime()).str();
}

std::vector<CANMessage> NumberedMessages(std::uint32_t first, std::uint32_t count) {
    std::vector<CANMessage> messages;
    for (std::uint32_t n = first; n < first + count; ++n) {
        messages.push_back(stand_in::Numbered(n));
    }
    return messages;
}

// What the log holds after `added` went in one line at a time: the newest 15.
Lines NewestFifteen(const Lines& added) {
    const std::size_t keep = std::min<std::size_t>(added.size(), kReceiveLogMaxLines);
    return Lines(added.end() - static_cast<std::ptrdiff_t>(keep), added.end());
}

using can_utility_test::LogOnUiThread;

class ReceiveWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stand_in::Reset();
        g_pReceiveThread = nullptr;
        g_receiveLoop = 0;
        h.SetProgramName("TQR7300_CAN_Utility");
        h.Start([] { return AfxWinMain(); });
        ASSERT_EQ(Main().Text(IDC_EDIT_STATUS), "Connect to CAN BUS device success.");
        ASSERT_NE(g_pReceiveThread, nullptr);
        added_.push_back("DLL ver 1.8");
    }

    void TearDown() override {
        if (h.IsRunning() && h.HasLiveDialog(IDD_TQR7300_CAN_UTILITY_DIALOG)) {
            Main().Close();
        }
        EXPECT_TRUE(h.WaitForExit());
    }

    dlgkit::headless::DialogView Main() { return h.Dialog(IDD_TQR7300_CAN_UTILITY_DIALOG); }
    Lines Log() { return Main().Items(IDC_LIST_RECEIVE_LOG); }

    // Messages first..first+count-1 arrive; returns once the log shows the last.
    bool Burst(std::uint32_t first, std::uint32_t count) {
        stand_in::Arrive(NumberedMessages(first, count));
        for (std::uint32_t n = first; n < first + count; ++n) {
            added_.push_back(LineOf(n));
        }
        const std::string last = added_.back();
        return h.PumpUntil([&] {
            const Lines log = LogOnUiThread();
            return !log.empty() && log.back() == last;
        });
    }

    CTQR7300_CAN_UtilityApp app;
    dlgkit::headless::Harness h;
    Lines added_;  // every line the log was given, in order
};

TEST_F(ReceiveWorkerTest, ABurstLeavesExactlyTheNewestFifteenInOrder) {
    ASSERT_TRUE(Burst(0, 40));
    const Lines log = Log();
    ASSERT_EQ(log.size(), 15u);
    for (std::uint32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(log[i], LineOf(25 + i)) << "line " << i;
    }
}

// While the window thread is busy, a burst much longer than the log piles up;
// the window then adds it in one batch, still ending with the newest 15.
TEST_F(ReceiveWorkerTest, ABurstWhileTheWindowIsBusyArrivesAsOneBatch) {
    h.RunOnUiThread([] {
        stand_in::Arrive(NumberedMessages(0, 500));
        ASSERT_TRUE(stand_in::WaitUntilTakenAndWaiting()) << "the worker took every message meanwhile";
        // Nothing reached the log yet: the worker does not wait for the window.
        EXPECT_EQ(LogOnUiThread(), Lines{"DLL ver 1.8"});
    });
    h.WaitIdle();
    Lines expected;
    for (std::uint32_t n = 485; n < 500; ++n) {
        expected.push_back(LineOf(n));
    }
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(stand_in::Recorded().receivesTaken, 500);
}

// Bursts of every size around the log's length, one after the other: after
// each, the log is what adding every line one at a time would have left.
TEST_F(ReceiveWorkerTest, BatchesNeitherLoseNorRepeatLines) {
    const std::uint32_t bursts[] = {1, 3, 14, 15, 16, 2, 40, 1, 29, 15};
    std::uint32_t next = 0;
    for (std::uint32_t size : bursts) {
        ASSERT_TRUE(Burst(next, size)) << "burst of " << size << " from " << next;
        next += size;
        EXPECT_EQ(Log(), NewestFifteen(added_)) << "after the burst of " << size << " ending at " << next - 1;
    }
}

// Transmit lines and received lines meet in one log under one cap.
TEST_F(ReceiveWorkerTest, ReceivedAndWindowLinesShareTheCap) {
    ASSERT_TRUE(Burst(0, 10));
    h.RunOnUiThread([] { static_cast<CTQR7300_CAN_UtilityDlg*>(AfxGetMainWnd())->AddLogLine("from the window"); });
    added_.push_back("from the window");
    ASSERT_TRUE(Burst(10, 7));
    EXPECT_EQ(Log(), NewestFifteen(added_));
}

// On a silent bus the worker waits in the library a slice at a time, short enough that
// shutdown (which waits 1000 ms for it) always finds it gone.
TEST_F(ReceiveWorkerTest, OnASilentBusTheWorkerWaitsInTheLibraryInSlicesShorterThanTheShutdownWait) {
    ASSERT_TRUE(stand_in::WaitUntilTakenAndWaiting());
    const int joinedBefore = dlgkit::JoinedThreadCount();
    Main().Close();
    ASSERT_TRUE(h.WaitForExit());
    const stand_in::Calls calls = stand_in::Recorded();
    ASSERT_FALSE(calls.timeouts.empty());
    for (std::uint32_t timeout : calls.timeouts) {
        EXPECT_EQ(timeout, kReceiveWaitSliceMs);
    }
    EXPECT_LT(kReceiveWaitSliceMs, 1000u);
    // Stop the worker, then disconnect: nothing waited in the library any more.
    EXPECT_EQ(calls.disconnects, 1);
    EXPECT_FALSE(calls.receiveWaitingAtDisconnect);
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore + 1) << "the worker ended within the shutdown's wait";
    EXPECT_EQ(Main().Text(IDC_EDIT_STATUS), "Close.\r\n");
}

// So that the next line is rung for as soon as it is put, not only after
// the worker's next wait (which the stand-in may hold up).
void LetThePacingIntervalPass() {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLogBatchIntervalMs + 1));
}

bool WindowIsClosing() {
    return g_receiveLoop.load() == 0;
}

// A message the worker takes once the window has begun closing: its line
// goes nowhere, and the worker still ends within the shutdown's wait.
TEST_F(ReceiveWorkerTest, ALineHandedOffWhileTheWindowClosesChangesNothing) {
    ASSERT_TRUE(Burst(0, 20));
    ASSERT_TRUE(stand_in::WaitUntilTakenAndWaiting());
    // The receive waiting now takes message 20, and its line is rung for at
    // once (the last ring is a pacing interval ago); the next receive is held up.
    stand_in::HoldNextReceive(stand_in::Numbered(999), WindowIsClosing);
    LetThePacingIntervalPass();
    ASSERT_TRUE(Burst(20, 1));
    const Lines before = Log();
    const int joinedBefore = dlgkit::JoinedThreadCount();

    Main().Close();
    ASSERT_TRUE(h.WaitForExit());
    ASSERT_TRUE(stand_in::WaitUntilHeldReceiveReturned());
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore + 1) << "the worker ended within the shutdown's wait";
    EXPECT_EQ(stand_in::Recorded().receivesTaken, 22);
    EXPECT_EQ(Log(), before);
    EXPECT_EQ(Main().Text(IDC_EDIT_STATUS), "Close.\r\n");
}

std::atomic<bool> g_windowGone{false};
bool WindowIsGone() {
    return g_windowGone.load();
}

// A worker held up in the library past the shutdown's 1000 ms wait hands
// its line off after the window is gone: the hand-off it shares with the
// window outlives the window, and the line is dropped (sanitizer builds
// check that nothing freed is touched).
TEST_F(ReceiveWorkerTest, ALineHandedOffAfterTheWindowIsGoneIsDroppedSafely) {
    ASSERT_TRUE(Burst(0, 3));
    ASSERT_TRUE(stand_in::WaitUntilTakenAndWaiting());
    stand_in::HoldNextReceive(stand_in::Numbered(999), WindowIsGone);
    LetThePacingIntervalPass();
    ASSERT_TRUE(Burst(3, 1));
    const Lines before = Log();
    const int joinedBefore = dlgkit::JoinedThreadCount();

    Main().Close();
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore) << "shutdown gave up waiting and let the worker go";
    EXPECT_EQ(g_pReceiveThread, nullptr);
    EXPECT_EQ(stand_in::Recorded().disconnects, 1) << "shutdown went on to disconnect";
    EXPECT_EQ(Main().Text(IDC_EDIT_STATUS), "Close.\r\n");

    g_windowGone = true;
    ASSERT_TRUE(stand_in::WaitUntilHeldReceiveReturned());
    // Give the let-go worker time to hand the line off and end before the
    // process goes on (it has no handle left to wait on).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(stand_in::Recorded().receivesTaken, 5);
    EXPECT_EQ(Log(), before);
}

}  // namespace
