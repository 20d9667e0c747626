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

namespace tqr7300::test {
namespace {

using Clock = std::chrono::steady_clock;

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

// Measured on the library's own millisecond clock: it counts whole
// milliseconds, so on a finer clock the wait may look up to 1 ms shorter.
TEST_F(LibraryTest, WaitTimesOutAfterAtLeastItsTime) {
    Connect();
    CANMessage message{};
    const uint32_t start = port::MillisecondClock();
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_Wait(&message, 50));
    EXPECT_GE(port::MillisecondClock() - start, 50u);
}

TEST_F(LibraryTest, WaitAndBlockTakeAMessageThatArrivesLater) {
    Connect();
    std::thread adapter([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fake_.QueueInput(ReportFrame(ReportData(0x11, 0, 0, 1, {0x01})));
        fake_.QueueInput(ReportFrame(ReportData(0x22, 0, 0, 1, {0x02})));
    });
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_Wait(&message, 5000));
    EXPECT_EQ(0x11u, message.ID);
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_block(&message));
    EXPECT_EQ(0x22u, message.ID);
    adapter.join();
}

TEST_F(LibraryTest, BlockIsReleasedByDisconnectFromAnotherThread) {
    Connect();
    std::future<int32_t> blocked = std::async(std::launch::async, [] {
        CANMessage message{};
        return TQR7300_CAN_Receive_block(&message);
    });
    EXPECT_EQ(std::future_status::timeout, blocked.wait_for(std::chrono::milliseconds(30)));
    TQR7300_CAN_Disconnect();
    ASSERT_EQ(std::future_status::ready, blocked.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, blocked.get());
}

TEST_F(LibraryTest, WaitIsReleasedByDisconnectFromAnotherThread) {
    Connect();
    std::future<int32_t> waiting = std::async(std::launch::async, [] {
        CANMessage message{};
        return TQR7300_CAN_Receive_Wait(&message, 0xFFFFFFFFu);
    });
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(30)));
    TQR7300_CAN_Disconnect();
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(5)));
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, waiting.get());
}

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
        const Bytes report = ReportFrame(ReportData(n, 0, 0, 2, {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)}));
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
