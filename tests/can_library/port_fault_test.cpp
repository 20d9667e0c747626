// Each port operation failing in turn: the library gives the result it
// defines for that failure, returns without hanging (on a virtual clock that
// moves only when the test moves it), does not retry in a tight loop, and
// works again once the fault is gone.
#include "library_fixture.h"
#include "request_cycle.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace tqr7300::test {
namespace {

using can::kReplyTimeoutMs;

struct PortFaultCase {
    const char* name;
    PortOperation operation;
    int32_t connectResult;
    int32_t (*request)();
    int32_t requestResult;
    // The reply cannot be read: the request ends only when its time runs out.
    bool replyLost;
    // Failed calls the fault may cost at most; 0 when the receiver meets the
    // fault over and over, where the pause between the calls is what counts.
    uint64_t mostFailedCalls;
};

void PrintTo(const PortFaultCase& c, std::ostream* out) {
    *out << c.name;
}

int32_t SetSpeed() {
    return TQR7300_CAN_SetCANSpeed(4);
}
int32_t ClearFifo() {
    return TQR7300_CAN_SetCANClearReceiveFIFO();
}

const PortFaultCase kPortFaults[] = {
    // Both names are tried once; requests find no port.
    {"Open", PortOperation::kOpen, TQR7300_CAN_ERR_PORT, &SetSpeed, TQR7300_CAN_ERR_PORT, false, 2},
    // Settings that cannot be made are not fatal.
    {"Configure", PortOperation::kConfigure, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_OK, false, 3},
    {"Write", PortOperation::kWrite, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_ERR_WRITE, false, 1},
    {"PartialWrite", PortOperation::kPartialWrite, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_ERR_WRITE, false, 1},
    {"Read", PortOperation::kRead, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_ERR_TIMEOUT, true, 0},
    {"StatusQuery", PortOperation::kStatusQuery, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_ERR_TIMEOUT, true, 0},
    // The purges of Connect, the FIFO clearing and Disconnect: none is checked.
    {"Purge", PortOperation::kPurge, TQR7300_CAN_OK, &ClearFifo, TQR7300_CAN_OK, false, 3},
    // Only the Disconnect below meets it.
    {"Close", PortOperation::kClose, TQR7300_CAN_OK, &SetSpeed, TQR7300_CAN_OK, false, 1},
};

class PortFaultTest : public LibraryTest, public ::testing::WithParamInterface<PortFaultCase> {};

TEST_P(PortFaultTest, GivesItsResultWithoutHangingOrSpinning) {
    const PortFaultCase& fault = GetParam();
    ScopedVirtualClock clock;
    fake_.SetResponder(AnswerWith({0x01}));
    fake_.Fail(fault.operation, true);

    EXPECT_EQ(fault.connectResult, TQR7300_CAN_Connect());
    std::future<int32_t> result = std::async(std::launch::async, fault.request);
    if (fault.replyLost) {
        clock->AwaitWaiters(1);
        clock->Advance(kReplyTimeoutMs);
    }
    // Guards against a hang only; the time that counts is the virtual one.
    const std::future_status finished = result.wait_for(std::chrono::seconds(10));
    if (finished != std::future_status::ready) clock->Advance(kReplyTimeoutMs);
    ASSERT_EQ(std::future_status::ready, finished) << "the request hung";
    EXPECT_EQ(fault.requestResult, result.get());
    EXPECT_EQ(fault.replyLost ? kReplyTimeoutMs : 0u, clock->NowMs());

    TQR7300_CAN_Disconnect();
    const uint64_t failed = fake_.FailedCalls(fault.operation);
    EXPECT_GE(failed, 1u) << "the fault was never met";
    if (fault.mostFailedCalls > 0) {
        EXPECT_LE(failed, fault.mostFailedCalls) << "the failing call was retried";
    } else if (failed > 1) {
        // The receiver rests a millisecond after each failure.
        EXPECT_GE(fake_.ShortestGapBetweenFailures(fault.operation), std::chrono::milliseconds(1));
    }

    // The fault gone, the link works again.
    fake_.Fail(fault.operation, false);
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(5));
}

INSTANTIATE_TEST_SUITE_P(EachOperation, PortFaultTest, ::testing::ValuesIn(kPortFaults),
                         [](const ::testing::TestParamInfo<PortFaultCase>& info) { return info.param.name; });

// A cut frame is all the adapter gets of a partial write; the next request's
// frame still starts clean.
TEST_F(LibraryTest, PartialWriteLeavesOnlyAPrefixOfTheFrame) {
    Connect();
    fake_.Fail(PortOperation::kPartialWrite, true);
    EXPECT_EQ(TQR7300_CAN_ERR_WRITE, TQR7300_CAN_SetCANSpeed(4));
    fake_.Fail(PortOperation::kPartialWrite, false);
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(4));
    const std::vector<Bytes> frames = fake_.WrittenFrames();
    ASSERT_EQ(2u, frames.size());
    ASSERT_LT(frames[0].size(), frames[1].size());
    EXPECT_TRUE(std::equal(frames[0].begin(), frames[0].end(), frames[1].begin()));
}

}  // namespace
}  // namespace tqr7300::test
