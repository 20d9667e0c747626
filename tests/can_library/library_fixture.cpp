/*
 * Gives the library tests a fake port and a captured trace to assert on. The trace sink appends to
 * one mutex-guarded string that the tests read and clear, and record counts come from the
 * library's own store under its lock.
 */
#include "library_fixture.h"

#include "library_state.h"
#include "port/port.h"
#include "trace.h"

#include <mutex>
#include <thread>

namespace tqr7300::test {
namespace {

std::mutex g_traceMutex;
std::string g_trace;

void CaptureTrace(const char* text, size_t length) {
    std::lock_guard<std::mutex> guard(g_traceMutex);
    g_trace.append(text, length);
}

}  // namespace

std::string CapturedTrace() {
    std::lock_guard<std::mutex> guard(g_traceMutex);
    // The copy is made before the guard releases the lock, so later trace output cannot change it.
    return g_trace;
}

void ClearTrace() {
    std::lock_guard<std::mutex> guard(g_traceMutex);
    g_trace.clear();
}

void StartTraceCapture() {
    ClearTrace();
    can::SetTraceSinkForTesting(&CaptureTrace);
}

void StopTraceCapture() {
    can::SetTraceSinkForTesting(nullptr);
}

size_t StoredRecords() {
    can::LibraryState& state = can::State();
    port::MutexGuard guard(state.storeLock.get());
    return state.store.Size();
}

bool WaitForStoredRecords(size_t count, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (StoredRecords() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Overshooting also fails: with count 2 and 3 records stored, the loop ends at once and this
    // yields false.
    return StoredRecords() == count;
}

void LibraryTest::SetUp() {
    port::InstallSerialPortForTesting(&fake_);
    StartTraceCapture();
}

void LibraryTest::TearDown() {
    // Runs while the fake is still installed, so the check below also covers the calls made in
    // disconnecting.
    TQR7300_CAN_Disconnect();
    EXPECT_EQ(0, fake_.CallsOnClosedHandles());
    port::InstallSerialPortForTesting(nullptr);
    StopTraceCapture();
}

void LibraryTest::Connect() {
    fake_.SetResponder(AnswerWith({0x01}));
    // A failure here ends only this helper; the calling test runs on.
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
}

}  // namespace tqr7300::test
