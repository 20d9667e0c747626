// The low-battery callback: kept by RegisterCallBackFunction, called on a
// thread of the library's own.
#include "device_test_support.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace devctl_test {
namespace {

// What the callback saw; the callback has no arguments, so it is global.
struct Seen {
    // Guards every field below except the condition variable. The callback writes them on the
    // library's thread while the test reads them on its own.
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    std::thread::id thread;
    int32_t statusResult = 0;
    int32_t status = -1;
    std::chrono::steady_clock::time_point when;
};
Seen seen;

void RecordingCallback() {
    // Calling back into the library from the callback must not deadlock.
    int32_t status = -1;
    // Made before the lock is taken, so seen.mutex is never held while inside the library. A test
    // thread waiting for that mutex then can't block the library call.
    const int32_t result = GetBackupBatteryStatus(&status);
    std::lock_guard<std::mutex> lock(seen.mutex);
    ++seen.calls;
    seen.thread = std::this_thread::get_id();
    seen.statusResult = result;
    seen.status = status;
    seen.when = std::chrono::steady_clock::now();
    seen.changed.notify_all();
}

class LowBatteryTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The record is global and would otherwise still hold the calls of the previous test. The
        // base SetUp has unregistered the callback by now.
        std::lock_guard<std::mutex> lock(seen.mutex);
        seen.calls = 0;
        seen.thread = {};
        seen.status = -1;
    }
    void TearDown() override {
        // The variable belongs to the whole process. Left set, it would raise a notice after
        // Connect in later tests as well.
        unsetenv("TQR7300_LOW_BATTERY_AFTER_MS");
        DeviceTest::TearDown();
    }
    bool WaitForCalls(int calls, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(seen.mutex);
        // The condition is tested before waiting and after each wake-up, so a call that came in
        // earlier counts and a spurious wake-up does not. At the time limit the result is false
        // unless enough calls have arrived.
        return seen.changed.wait_for(lock, limit, [&] { return seen.calls >= calls; });
    }
    int Calls() {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return seen.calls;
    }
};

TEST_F(LowBatteryTest, RegisteringWorksBeforeConnect) {
    EXPECT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    // A result of 0 does not mean that nothing happened: passing null still takes the callback
    // away, as a later test shows.
    EXPECT_EQ(RegisterCallBackFunction(nullptr), 0);
}

TEST_F(LowBatteryTest, FiringCallsTheCallbackOnceOnAnotherThread) {
    ConnectDevice();
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    ASSERT_EQ(TQR7300Test_FireLowBattery(), 1);
    // Waiting for delivery before looking at the record is needed because firing only hands the
    // notice to another thread.
    ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    // By the time the callback runs the battery reads as discharging.
    EXPECT_EQ(seen.statusResult, 1);
    EXPECT_EQ(seen.status, 3);
}

TEST_F(LowBatteryTest, AfterTheNoticeTheBatteryReadsLowUntilReconnect) {
    ConnectDevice();
    int32_t before = 0;
    ASSERT_EQ(GetBackupBatteryVoltage(&before), 1);
    ASSERT_EQ(TQR7300Test_FireLowBattery(), 0);  // no callback registered: the state still changes
    ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
    int32_t millivolts = 0, status = 0;
    ASSERT_EQ(GetBackupBatteryVoltage(&millivolts), 1);
    ASSERT_EQ(GetBackupBatteryStatus(&status), 1);
    EXPECT_LT(millivolts, 3500);
    EXPECT_LT(millivolts, before);
    EXPECT_EQ(status, 3);
    // The low state belongs to the session, so a new Connect starts again with a battery that is
    // not discharging.
    ASSERT_EQ(Disconnect(), 1);
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(GetBackupBatteryStatus(&status), 1);
    EXPECT_NE(status, 3);
}

TEST_F(LowBatteryTest, SeveralNoticesAreEachDelivered) {
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    // Fired without Connect and without waiting in between. Notices must be queued one by one and
    // not merged, or fewer than 3 calls would arrive.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(TQR7300Test_FireLowBattery(), 1);
    ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
    EXPECT_EQ(Calls(), 3);
    // And a later notice starts the delivery thread again.
    ASSERT_EQ(TQR7300Test_FireLowBattery(), 1);
    ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
    EXPECT_EQ(Calls(), 4);
}

TEST_F(LowBatteryTest, AnUnregisteredCallbackIsNotCalled) {
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    RegisterCallBackFunction(nullptr);
    TQR7300Test_FireLowBattery();
    // Waiting first gives the 0 below its meaning; checked at once, it would also hold if the call
    // were merely late.
    ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
    EXPECT_EQ(Calls(), 0);
}

TEST_F(LowBatteryTest, TheEnvironmentDelayRaisesOneNoticeAfterConnect) {
    // Must be set before Connect, which starts the delay.
    setenv("TQR7300_LOW_BATTERY_AFTER_MS", "150", 1);
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    // Taken before Connect, so the measured span includes the whole delay and can't come out below
    // 150 ms because of a late reading.
    const auto connected = std::chrono::steady_clock::now();
    ConnectDevice();
    ASSERT_TRUE(WaitForCalls(1, std::chrono::seconds(5)));
    // Locked only now because WaitForCalls takes the same mutex, and locking it twice on one
    // thread is not allowed.
    std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_GE(seen.when - connected, std::chrono::milliseconds(150));
    EXPECT_NE(seen.thread, std::this_thread::get_id());
}

TEST_F(LowBatteryTest, DisconnectCancelsAPendingEnvironmentNotice) {
    setenv("TQR7300_LOW_BATTERY_AFTER_MS", "100", 1);
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    ConnectDevice();
    ASSERT_EQ(Disconnect(), 1);
    // Waits four times the delay, so a notice that had not been cancelled would have had time to
    // arrive. A pass always takes the full 400 ms.
    EXPECT_FALSE(WaitForCalls(1, std::chrono::milliseconds(400)));
}

TEST_F(LowBatteryTest, AMalformedDelayIsIgnored) {
    setenv("TQR7300_LOW_BATTERY_AFTER_MS", "soon", 1);
    ASSERT_EQ(RegisterCallBackFunction(RecordingCallback), 1);
    // Connect must still work with text that is not a number, and must start no notice.
    ConnectDevice();
    EXPECT_FALSE(WaitForCalls(1, std::chrono::milliseconds(200)));
}

}  // namespace
}  // namespace devctl_test
