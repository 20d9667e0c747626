// Worker threads and their hand-off of work to the UI thread: send waits
// until the work has run, post does not, and once the window is closing a
// hand-off returns at once, so a window that waits for its worker while
// closing never deadlocks with it.
#include "dialog_kit/test_hooks.h"
#include "kit_fixture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kit_test {
namespace {

// What one worker shares with the test and the window.
struct Worker {
    HWND window = nullptr;
    std::atomic<int> run{1};
    std::atomic<int> sent{0};     // sends that reported the work done
    std::atomic<int> refused{0};  // sends that returned false
    std::atomic<bool> workSeenDone{true};
    std::atomic<bool> aboutToSend{false};
    std::atomic<bool> finished{false};
    std::atomic<int> workRuns{0};
    std::mutex mutex;
    std::condition_variable changed;
};

// Sends a line per turn, as the CAN utility's receive worker does, and ends
// keeping its thread object so that shutdown can wait on the handle.
UINT SendingWorker(LPVOID param) {
    auto* worker = static_cast<Worker*>(param);
    int n = 0;
    while (worker->run.load() != 0) {
        bool done = false;
        const CString line = CString("line ") + std::to_string(n++).c_str();
        const bool delivered = dlgkit::SendToWindowThread(worker->window, [&] {
            auto* dlg = static_cast<CTestMainDlg*>(CWnd::FromHandlePermanent(worker->window));
            dlg->AddLine(line);
            done = true;
        });
        if (delivered) {
            ++worker->sent;
            // Send returns only after the work has run.
            if (!done) {
                worker->workSeenDone = false;
            }
        } else {
            ++worker->refused;
        }
        Sleep(1);
    }
    worker->finished = true;
    AfxEndThread(0, FALSE);
    return 1;  // not reached
}

class HandOffTest : public KitTest {
protected:
    Worker worker;
    CWinThread* thread = nullptr;
    DWORD shutdownWait = 0xDEAD;

    std::vector<std::string> LogLines() { return Main().Items(kLog); }

    // The CAN utility's start and shutdown: start in OnInitDialog, stop and
    // wait at most 1000 ms in OnDestroy.
    void StartWithWorker(AFX_THREADPROC proc) {
        StartApp([this, proc](CTestMainDlg& dlg) {
            dlg.onInit = [this, proc](CTestMainDlg& d) {
                worker.window = d.m_hWnd;
                thread = AfxBeginThread(proc, &worker);
            };
            dlg.onDestroy = [this](CTestMainDlg&) {
                worker.run = 0;
                if (thread != nullptr) {
                    shutdownWait = WaitForSingleObject(thread->m_hThread, 1000);
                }
            };
        });
    }

    void TearDown() override {
        worker.run = 0;
        if (thread != nullptr && !thread->m_bAutoDelete) {
            WaitForSingleObject(thread->m_hThread, 5000);
        }
    }
};

TEST_F(HandOffTest, SendRunsTheWorkOnTheUiThreadAndWaitsForIt) {
    StartWithWorker(SendingWorker);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(h.PumpUntil([&] { return worker.sent.load() >= 5; }));
    EXPECT_TRUE(worker.workSeenDone.load());
    EXPECT_EQ(worker.refused.load(), 0);
    // The list keeps the newest three lines, added one at a time.
    ASSERT_TRUE(h.PumpUntil([&] { return Main().Items(kLog).size() == 3u; }));

    EXPECT_TRUE(Main().Close());
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(shutdownWait, WAIT_OBJECT_0);
    EXPECT_TRUE(worker.finished.load());
    DWORD code = 1234;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 0u);
    delete thread;
    thread = nullptr;
}

// Announces its send, then hands a line over while the window is busy; the
// test makes the window close before it handles anything more.
UINT BlockedWorker(LPVOID param) {
    auto* worker = static_cast<Worker*>(param);
    {
        std::unique_lock<std::mutex> lock(worker->mutex);
        worker->changed.wait(lock, [&] { return worker->aboutToSend.load(); });
    }
    const bool delivered = dlgkit::SendToWindowThread(worker->window, [worker] { ++worker->workRuns; });
    (delivered ? worker->sent : worker->refused)++;
    worker->finished = true;
    AfxEndThread(0, FALSE);
    return 1;
}

TEST_F(HandOffTest, SendGivesUpOnceTheWindowIsClosingInsteadOfDeadlocking) {
    StartWithWorker(BlockedWorker);
    ASSERT_NE(thread, nullptr);
    // A handler on the UI thread lets the worker send and then ends the
    // dialog: the send is queued behind it and never handled before the
    // window starts closing, and OnDestroy then waits for the worker.
    OnMain([&](CTestMainDlg& dlg) {
        {
            std::lock_guard<std::mutex> lock(worker.mutex);
            worker.aboutToSend = true;
        }
        worker.changed.notify_all();
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(h.WaitForExit());
    // The worker was released by the closing window, not by the time-out.
    EXPECT_EQ(shutdownWait, WAIT_OBJECT_0);
    EXPECT_TRUE(worker.finished.load());
    EXPECT_EQ(worker.refused.load(), 1);
    EXPECT_EQ(worker.sent.load(), 0);
    EXPECT_EQ(worker.workRuns.load(), 0);  // the closing window was not touched
    delete thread;
    thread = nullptr;
}

TEST_F(HandOffTest, HandOffsToAWindowThatIsGoneFailAtOnce) {
    HWND window = nullptr;
    StartApp([&](CTestMainDlg& dlg) { dlg.onInit = [&](CTestMainDlg& d) { window = d.m_hWnd; }; });
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    Main().Close();
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_FALSE(IsWindow(window));

    // From another thread, as a worker would call it after the window ended.
    std::atomic<int> runs{0};
    bool sent = true;
    bool posted = true;
    LRESULT result = 99;
    std::thread late([&] {
        sent = dlgkit::SendToWindowThread(window, [&] { ++runs; });
        posted = dlgkit::PostToWindowThread(window, [&] { ++runs; });
        result = ::SendMessage(window, kAddLineMessage, 1, reinterpret_cast<LPARAM>("x"));
    });
    late.join();
    EXPECT_FALSE(sent);
    EXPECT_FALSE(posted);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(runs.load(), 0);
}

TEST_F(HandOffTest, PostReturnsAtOnceAndTheWorkRunsWhenTheUiThreadGetsToIt) {
    HWND window = nullptr;
    StartApp([&](CTestMainDlg& dlg) { dlg.onInit = [&](CTestMainDlg& d) { window = d.m_hWnd; }; });
    std::atomic<bool> posted{false};
    std::thread poster([&] {
        posted = dlgkit::PostToWindowThread(
            window, [window] { static_cast<CTestMainDlg*>(CWnd::FromHandlePermanent(window))->AddLine("posted"); });
    });
    poster.join();
    EXPECT_TRUE(posted.load());
    h.WaitIdle();
    EXPECT_EQ(LogLines(), std::vector<std::string>{"posted"});
}

TEST_F(HandOffTest, SendMessageFromAWorkerReachesOnMessageAndReturnsItsResult) {
    HWND window = nullptr;
    StartApp([&](CTestMainDlg& dlg) { dlg.onInit = [&](CTestMainDlg& d) { window = d.m_hWnd; }; });
    std::atomic<LRESULT> result{0};
    std::thread sender([&] { result = ::SendMessage(window, kAddLineMessage, 41, reinterpret_cast<LPARAM>("sent")); });
    // The sender waits until the UI thread has handled the message.
    ASSERT_TRUE(h.PumpUntil([&] { return result.load() != 0; }));
    sender.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"sent"});
}

UINT ReturnSeven(LPVOID) {
    return 7;
}

TEST_F(HandOffTest, ThreadObjectsAndHandles) {
    StartApp();
    // A suspended thread runs only when resumed; its handle reports its end.
    CWinThread* suspended = AfxBeginThread(ReturnSeven, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(suspended, nullptr);
    suspended->m_bAutoDelete = FALSE;
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(suspended->m_hThread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(suspended->m_hThread, 20), WAIT_TIMEOUT);
    EXPECT_EQ(suspended->ResumeThread(), 1u);
    EXPECT_EQ(WaitForSingleObject(suspended->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(suspended->m_hThread, &code));
    EXPECT_EQ(code, 7u);
    HANDLE stale = suspended->m_hThread;
    delete suspended;
    EXPECT_EQ(WaitForSingleObject(stale, 0), WAIT_FAILED);

    // A thread that cannot be started gives null, as the utility expects.
    dlgkit::SetThreadStartFailures(1);
    EXPECT_EQ(AfxBeginThread(ReturnSeven, nullptr), nullptr);
    CWinThread* next = AfxBeginThread(ReturnSeven, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(next, nullptr);
    next->m_bAutoDelete = FALSE;
    next->ResumeThread();
    EXPECT_EQ(WaitForSingleObject(next->m_hThread, INFINITE), WAIT_OBJECT_0);
    delete next;
}

// Holds a worker until the test lets it go; lives as long as the process, so
// that a worker let go by its thread object may still touch it while it ends.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};
Gate g_gate;

UINT WaitAtTheGate(LPVOID) {
    std::unique_lock<std::mutex> lock(g_gate.mutex);
    g_gate.changed.wait(lock, [] { return g_gate.open; });
    lock.unlock();
    AfxEndThread(0, FALSE);
    return 1;  // not reached
}

// A thread object that goes joins its thread if that has ended; a thread
// still running is let go (a shutdown that gave up waiting must not hang).
TEST_F(HandOffTest, DeletingAThreadObjectJoinsAnEndedThreadAndLetsARunningOneGo) {
    StartApp();
    const int attached = dlgkit::AttachedThreadCount();
    const int joined = dlgkit::JoinedThreadCount();

    CWinThread* ended = AfxBeginThread(ReturnSeven, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(ended, nullptr);
    ended->m_bAutoDelete = FALSE;
    ended->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(ended->m_hThread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attached + 1) << "an ended thread stays attached to its object";
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joined);
    delete ended;
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attached);
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joined + 1);

    CWinThread* running = AfxBeginThread(WaitAtTheGate, nullptr);
    ASSERT_NE(running, nullptr);
    const HANDLE handle = running->m_hThread;
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attached + 1);
    delete running;
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attached);
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joined + 1) << "a running thread is let go, not joined";
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED) << "its handle went with the object";
    {
        std::lock_guard<std::mutex> lock(g_gate.mutex);
        g_gate.open = true;
    }
    g_gate.changed.notify_all();
}

}  // namespace
}  // namespace kit_test
