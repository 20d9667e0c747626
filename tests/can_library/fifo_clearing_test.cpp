// Clearing the receive FIFO empties the port's input and the store once the
// adapter has answered, whatever it answered, and only then.
#include "library_fixture.h"
#include "request_cycle.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace tqr7300::test {
namespace {

class FifoClearingTest : public LibraryTest {
protected:
    void ConnectWithStoredReports(size_t count) {
        Connect();
        for (uint32_t n = 0; n < count; ++n) fake_.QueueInput(ReportFrame(ReportData(n, 0, 0, 0, {})));
        ASSERT_TRUE(WaitForStoredRecords(count));
        ClearTrace();
    }
};

TEST_F(FifoClearingTest, NegativeAcknowledgementStillClears) {
    ConnectWithStoredReports(3);
    fake_.SetResponder(AnswerWith({0x00}));
    const size_t purgesBefore = fake_.Purges().size();
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_SetCANClearReceiveFIFO());
    EXPECT_EQ(0u, StoredRecords());
    EXPECT_EQ("PURGE_RXCLEAR\r\nclearReceiveVector\r\n", CapturedTrace().substr(CapturedTrace().find("PURGE")));
    const std::vector<uint32_t> purges = fake_.Purges();
    ASSERT_EQ(purgesBefore + 1, purges.size());
    EXPECT_EQ(static_cast<uint32_t>(port::kPurgeRxClear), purges.back());
}

TEST_F(FifoClearingTest, PositiveAcknowledgementClearsAndIsOne) {
    ConnectWithStoredReports(2);
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANClearReceiveFIFO());
    EXPECT_EQ(0u, StoredRecords());
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_nonblock(&message));
    // The receiver goes on filling the store afterwards.
    fake_.QueueInput(ReportFrame(ReportData(0x42, 0, 0, 0, {})));
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_Wait(&message, 3000));
    EXPECT_EQ(0x42u, message.ID);
}

TEST_F(FifoClearingTest, FailedWriteTouchesNeitherPortNorStore) {
    ConnectWithStoredReports(2);
    fake_.FailWrites(true);
    const size_t purgesBefore = fake_.Purges().size();
    EXPECT_EQ(TQR7300_CAN_ERR_WRITE, TQR7300_CAN_SetCANClearReceiveFIFO());
    EXPECT_EQ(2u, StoredRecords());
    EXPECT_EQ(purgesBefore, fake_.Purges().size());
    EXPECT_EQ(std::string::npos, CapturedTrace().find("PURGE_RXCLEAR"));
}

TEST_F(FifoClearingTest, NoReplyTouchesNeitherPortNorStore) {
    ConnectWithStoredReports(2);
    fake_.SetResponder(nullptr);
    const size_t purgesBefore = fake_.Purges().size();
    // The reply time-out runs on a virtual clock, moved on once the request
    // is waiting for its reply.
    ScopedVirtualClock clock;
    std::future<int32_t> result = std::async(std::launch::async, &TQR7300_CAN_SetCANClearReceiveFIFO);
    clock->AwaitWaiters(1);
    clock->Advance(can::kReplyTimeoutMs);
    // Guards against a hang only.
    ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::seconds(10))) << "the request hung";
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());
    EXPECT_EQ(can::kReplyTimeoutMs, clock->NowMs());
    EXPECT_EQ(2u, StoredRecords());
    EXPECT_EQ(purgesBefore, fake_.Purges().size());
    EXPECT_EQ("", CapturedTrace());
}

}  // namespace
}  // namespace tqr7300::test
