// Taking received messages: order, capacity, time-outs, and release of the
// waiting forms by Disconnect.
#include "library_fixture.h"
#include "port/port.h"
#include "store_operations.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

namespace tqr7300::test {
namespace {

CANMessage Filled(uint8_t pattern) {
    CANMessage message;
    std::memset(&message, pattern, sizeof(message));
    return message;
}

bool SameFields(const CANMessage& a, const CANMessage& b) {
    return a.IDE == b.IDE && a.ID == b.ID && a.DLC == b.DLC && a.RTR == b.RTR &&
           std::memcmp(a.Data, b.Data, sizeof(a.Data)) == 0;
}

TEST_F(LibraryTest, NullRecordIsMinusThirteen) {
    EXPECT_EQ(TQR7300_CAN_ERR_NULL, TQR7300_CAN_Receive_nonblock(nullptr));
    EXPECT_EQ(TQR7300_CAN_ERR_NULL, TQR7300_CAN_Receive_Wait(nullptr, 10));
    EXPECT_EQ(TQR7300_CAN_ERR_NULL, TQR7300_CAN_Receive_block(nullptr));
}

TEST_F(LibraryTest, EmptyStoreLeavesTheRecordUntouched) {
    Connect();
    CANMessage message = Filled(0xAB);
    const CANMessage before = message;
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_nonblock(&message));
    EXPECT_TRUE(SameFields(before, message));
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 0));
    EXPECT_TRUE(SameFields(before, message));
}

TEST_F(LibraryTest, WaitingFormsReturnAtOnceBeforeAnyConnect) {
    CANMessage message{};
    // Either would wait forever if it did not look at the run flag first.
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 0xFFFFFFFFu));
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_block(&message));
}

// Starts a Receive_Wait on another thread; the result is the message's
// identifier, or minus the result code when none was taken.
std::future<int32_t> WaitInBackground(uint32_t timeoutMs) {
    return std::async(std::launch::async, [timeoutMs] {
        CANMessage message{};
        const int32_t result = TQR7300_CAN_Receive_Wait(&message, timeoutMs);
        return result == TQR7300_CAN_OK ? static_cast<int32_t>(message.ID) : -result;
    });
}

bool StillWaiting(std::future<int32_t>& waiting) {
    return waiting.wait_for(std::chrono::milliseconds(20)) == std::future_status::timeout;
}

// On the virtual clock the wait ends exactly at its time-out: not a
// millisecond early, and without sleeping its way there (no polling).
TEST_F(LibraryTest, WaitTimesOutAtItsTimeWithoutPolling) {
    ScopedVirtualClock clock;
    Connect();
    std::future<int32_t> waiting = WaitInBackground(50);
    clock->AwaitWaiters(1);
    clock->Advance(49);
    EXPECT_TRUE(StillWaiting(waiting)) << "the wait ended before its time";
    clock->Advance(1);
    EXPECT_EQ(-TQR7300_CAN_NEGATIVE, waiting.get());
    EXPECT_EQ(50u, clock->NowMs());
    EXPECT_EQ(0u, clock->SleepCalls());
}

// The time-out is an unsigned difference: a clock that wraps at 2^32 during
// the wait does not end it early.
TEST_F(LibraryTest, WaitTimeOutHoldsAcrossTheClocksWrap) {
    ScopedVirtualClock clock;
    clock->Advance(0xFFFFFFFFu - 9);  // ten milliseconds before the wrap
    Connect();
    std::future<int32_t> waiting = WaitInBackground(30);
    clock->AwaitWaiters(1);
    clock->Advance(29);
    EXPECT_TRUE(StillWaiting(waiting)) << "the wait ended at the clock's wrap";
    clock->Advance(1);
    EXPECT_EQ(-TQR7300_CAN_NEGATIVE, waiting.get());
    EXPECT_EQ(20u, clock->NowMs());
}

// A message that arrives wakes the waiting forms at once: no virtual time
// passes and nothing sleeps.
TEST_F(LibraryTest, WaitAndBlockAreWokenByAMessageThatArrives) {
    ScopedVirtualClock clock;
    Connect();
    std::future<int32_t> waited = WaitInBackground(0xFFFFFFFFu);
    clock->AwaitWaiters(1);  // it has found the store empty
    fake_.QueueInput(ReportFrame(ReportData(0x11, 0, 0, 1, {0x01})));
    EXPECT_EQ(0x11, waited.get());

    std::future<int32_t> blocked = std::async(std::launch::async, [] {
        CANMessage message{};
        const int32_t result = TQR7300_CAN_Receive_block(&message);
        return result == TQR7300_CAN_OK ? static_cast<int32_t>(message.ID) : -result;
    });
    clock->AwaitWaiters(1);
    fake_.QueueInput(ReportFrame(ReportData(0x22, 0, 0, 1, {0x02})));
    EXPECT_EQ(0x22, blocked.get());
    EXPECT_EQ(0u, clock->NowMs());
    EXPECT_EQ(0u, clock->SleepCalls());
}

// Several threads waiting at once: each message wakes and goes to exactly one.
TEST_F(LibraryTest, SeveralWaitersEachTakeOneMessage) {
    ScopedVirtualClock clock;
    Connect();
    std::future<int32_t> first = WaitInBackground(0xFFFFFFFFu);
    std::future<int32_t> second = WaitInBackground(0xFFFFFFFFu);
    clock->AwaitWaiters(2);
    fake_.QueueInput(ReportFrame(ReportData(0x31, 0, 0, 0, {})));
    fake_.QueueInput(ReportFrame(ReportData(0x32, 0, 0, 0, {})));
    const std::set<int32_t> taken = {first.get(), second.get()};
    EXPECT_EQ((std::set<int32_t>{0x31, 0x32}), taken);
}

// A silent line costs no wake-ups: over a stretch of time the receiver makes
// one wait on the line and no reads, instead of a look every millisecond.
TEST_F(LibraryTest, SilentLineCostsNoWakeUps) {
    ScopedVirtualClock clock;
    Connect();
    ASSERT_TRUE(fake_.AwaitReaderPolls(1));
    std::future<int32_t> waiting = WaitInBackground(10000);
    clock->AwaitWaiters(1);
    for (int step = 0; step < 100; ++step) {
        clock->Advance(99);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(1u, fake_.WaitCalls());
    EXPECT_EQ(0u, fake_.ReadCalls());
    EXPECT_EQ(0u, clock->SleepCalls());
    clock->Advance(100);
    EXPECT_EQ(-TQR7300_CAN_NEGATIVE, waiting.get());
}

// Each waiting form is released by a Disconnect from another thread once it
// is seen to wait on the clock.
struct WaitingForm {
    const char* name;
    int32_t (*receive)(CANMessage* message);
};

void PrintTo(const WaitingForm& form, std::ostream* out) {
    *out << form.name;
}

class ReleasedByDisconnectTest : public LibraryTest, public ::testing::WithParamInterface<WaitingForm> {};

TEST_P(ReleasedByDisconnectTest, ReturnsZero) {
    ScopedVirtualClock clock;
    Connect();
    std::future<int32_t> waiting = std::async(std::launch::async, [] {
        CANMessage message{};
        return GetParam().receive(&message);
    });
    clock->AwaitWaiters(1);
    TQR7300_CAN_Disconnect();
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, waiting.get());
    EXPECT_EQ(0u, clock->NowMs()) << "released by the time running out, not by Disconnect";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReleasedByDisconnectTest,
    ::testing::Values(WaitingForm{"Block", [](CANMessage* m) { return TQR7300_CAN_Receive_block(m); }},
                      WaitingForm{"WaitWithoutLimit",
                                  [](CANMessage* m) { return TQR7300_CAN_Receive_Wait(m, 0xFFFFFFFFu); }}),
    [](const ::testing::TestParamInfo<WaitingForm>& info) { return info.param.name; });

// With the receiver stopped, only the non-waiting form still delivers.
TEST_F(LibraryTest, StoppedReceiverLeavesOnlyNonblock) {
    CANMessage record{};
    record.ID = 0x77;
    can::PushReceivedMessage(record);
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 10));
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_block(&message));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_nonblock(&message));
    EXPECT_EQ(0x77u, message.ID);
}

// Nobody receives while 1500 messages arrive: all are held, in order, and
// the store has grown past its reservation, which the next Connect reports.
TEST_F(LibraryTest, HoldsFifteenHundredMessagesInOrder) {
    Connect();
    Bytes stream;
    for (uint32_t n = 0; n < 1500; ++n) {
        const Bytes report =
            ReportFrame(ReportData(n, 0, 0, 2, {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)}));
        stream.insert(stream.end(), report.begin(), report.end());
    }
    fake_.QueueInput(stream);
    ASSERT_TRUE(WaitForStoredRecords(1500, std::chrono::seconds(10)));

    CANMessage message{};
    for (uint32_t n = 0; n < 1500; ++n) {
        ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_nonblock(&message)) << n;
        ASSERT_EQ(n, message.ID);
        ASSERT_EQ(static_cast<uint8_t>(n), message.Data[0]);
        ASSERT_EQ(static_cast<uint8_t>(n >> 8), message.Data[1]);
    }
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_nonblock(&message));

    ClearTrace();
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    std::smatch match;
    const std::string trace = CapturedTrace();
    ASSERT_TRUE(std::regex_search(trace, match, std::regex("Current capacity of ReceiveVector = (\\d+)\\.\r\n")))
        << trace;
    EXPECT_GE(std::stoi(match[1]), 1500);
}

// Several host threads receiving at once: each record goes to exactly one.
TEST_F(LibraryTest, ConcurrentReceiversTakeEachRecordOnce) {
    Connect();
    constexpr uint32_t kRecords = 4000;
    std::mutex takenMutex;
    std::multiset<uint32_t> taken;
    std::atomic<bool> done{false};
    std::vector<std::thread> receivers;
    for (int t = 0; t < 3; ++t) {
        receivers.emplace_back([&] {
            CANMessage message{};
            for (;;) {
                // Read before the pop: an empty store after all pushes ends it.
                const bool finished = done.load();
                if (TQR7300_CAN_Receive_nonblock(&message) == TQR7300_CAN_OK) {
                    std::lock_guard<std::mutex> guard(takenMutex);
                    taken.insert(message.ID);
                } else if (finished) {
                    break;
                }
            }
        });
    }
    for (uint32_t n = 0; n < kRecords; ++n) {
        CANMessage record{};
        record.ID = n;
        can::PushReceivedMessage(record);
    }
    done = true;
    for (std::thread& receiver : receivers) receiver.join();
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_nonblock(&message));
    ASSERT_EQ(kRecords, taken.size());
    for (uint32_t n = 0; n < kRecords; ++n) ASSERT_EQ(1u, taken.count(n)) << n;
}

}  // namespace
}  // namespace tqr7300::test
