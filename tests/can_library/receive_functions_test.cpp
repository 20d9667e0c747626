// Taking received messages: order, capacity, time-outs, and release of the
// waiting forms by Disconnect.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

#include "library_fixture.h"
#include "port/port.h"
#include "store_operations.h"
#include "virtual_clock.h"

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

// On the virtual clock the wait ends exactly at its time-out, having looked
// once per millisecond: no earlier, no later, and no spinning in between.
TEST_F(LibraryTest, WaitTimesOutAtItsTimeLookingOncePerMillisecond) {
    ScopedVirtualClock clock;
    Connect();
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 50));
    EXPECT_EQ(50u, clock->NowMs());
    EXPECT_EQ(50u, clock->SleepCalls());
}

// The time-out is an unsigned difference: a clock that wraps at 2^32 during
// the wait does not end it early.
TEST_F(LibraryTest, WaitTimeOutHoldsAcrossTheClocksWrap) {
    ScopedVirtualClock clock;
    clock->Advance(0xFFFFFFFFu - 9);  // ten milliseconds before the wrap
    Connect();
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 30));
    EXPECT_EQ(20u, clock->NowMs());
}

TEST_F(LibraryTest, WaitAndBlockTakeAMessageThatArrivesLater) {
    ScopedVirtualClock clock;
    Connect();
    std::future<int32_t> waited = std::async(std::launch::async, [] {
        CANMessage message{};
        const int32_t result = TQR7300_CAN_Receive_Wait(&message, 0xFFFFFFFFu);
        return result == TQR7300_CAN_OK ? static_cast<int32_t>(message.ID) : -result;
    });
    clock->AwaitSleepCalls(1);  // it has found the store empty
    fake_.QueueInput(ReportFrame(ReportData(0x11, 0, 0, 1, {0x01})));
    EXPECT_EQ(0x11, waited.get());

    const uint64_t sleeps = clock->SleepCalls();
    std::future<int32_t> blocked = std::async(std::launch::async, [] {
        CANMessage message{};
        const int32_t result = TQR7300_CAN_Receive_block(&message);
        return result == TQR7300_CAN_OK ? static_cast<int32_t>(message.ID) : -result;
    });
    clock->AwaitSleepCalls(sleeps + 1);
    fake_.QueueInput(ReportFrame(ReportData(0x22, 0, 0, 1, {0x02})));
    EXPECT_EQ(0x22, blocked.get());
}

// Each waiting form is released by a Disconnect from another thread once it
// is seen to wait (it has slept on the clock).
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
    clock->AwaitSleepCalls(1);
    TQR7300_CAN_Disconnect();
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, waiting.get());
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
