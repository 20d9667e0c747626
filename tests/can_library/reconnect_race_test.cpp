// A host thread that reconnects while another one is in the middle of a
// request: the request must end with a failure and never reach the line
// opened by the reconnect, whatever arrives on it.
#include "library_fixture.h"
#include "library_state.h"
#include "port/port.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace tqr7300::test {
namespace {

// Clear-FIFO acknowledgement: the reply whose handling touches the port
// (it purges the input), so a stale request taking it would show.
const Bytes kClearFifoAck = Frame({6, 3, 5, 0x01});

TEST_F(LibraryTest, RequestWhoseLineWasReplacedAfterItsWriteFailsWithoutTouchingTheNewLine) {
    Connect();
    const port::SerialHandle first = can::State().portHandle.load();
    fake_.SetResponder(nullptr);
    fake_.HoldAfterNextWrite();

    std::promise<std::thread::id> requester;
    std::future<int32_t> result = std::async(std::launch::async, [&requester] {
        requester.set_value(std::this_thread::get_id());
        return TQR7300_CAN_SetCANClearReceiveFIFO();
    });
    const std::thread::id requestThread = requester.get_future().get();
    fake_.AwaitHeldWrite();

    // Another host thread reconnects while the request's frame is on its way.
    TQR7300_CAN_Disconnect();
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    const port::SerialHandle second = can::State().portHandle.load();
    ASSERT_NE(first, second);
    // The adapter acknowledges on the new line; the reply slot fills.
    fake_.SetResponder(nullptr);
    fake_.QueueInput(kClearFifoAck);
    ASSERT_TRUE(port::WaitEvent(can::State().Slot(can::ReplySlotKind::kClearFifo).event, 5000));
    const size_t purgesBefore = fake_.Purges().size();

    fake_.ResumeWrite();
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());
    for (const port::SerialHandle used : fake_.HandlesUsedBy(requestThread)) {
        EXPECT_EQ(first, used) << "the request reached the line opened after it";
    }
    EXPECT_EQ(purgesBefore, fake_.Purges().size());
    EXPECT_EQ(1u, fake_.WrittenFrames().size());

    // The new line serves the next request normally.
    fake_.SetResponder(AnswerWith({0x01}));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(3));
}

TEST_F(LibraryTest, RequestWhoseLineWasClosedAfterItsWriteIsMinusFour) {
    Connect();
    fake_.SetResponder(nullptr);
    fake_.HoldAfterNextWrite();
    std::future<int32_t> result = std::async(std::launch::async, [] { return TQR7300_CAN_SetCANSpeed(3); });
    fake_.AwaitHeldWrite();
    TQR7300_CAN_Disconnect();
    fake_.ResumeWrite();
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_SetCANSpeed(3));
}

// A request waiting for its reply when another host thread disconnects or
// reconnects: woken at once, with "no reply", on a clock that does not move.
struct LineChange {
    const char* name;
    void (*apply)();
};

void PrintTo(const LineChange& change, std::ostream* out) {
    *out << change.name;
}

class WaitingRequestTest : public LibraryTest, public ::testing::WithParamInterface<LineChange> {};

TEST_P(WaitingRequestTest, IsWokenAtOnceWithMinusFour) {
    ScopedVirtualClock clock;
    Connect();
    fake_.SetResponder(nullptr);
    std::future<int32_t> result = std::async(std::launch::async, [] { return TQR7300_CAN_SetCANStopTransmit(); });
    clock->AwaitWaiters(1);

    GetParam().apply();
    // Guards against a hang only; the time that counts is the virtual one.
    const std::future_status woken = result.wait_for(std::chrono::seconds(10));
    if (woken != std::future_status::ready) clock->Advance(1000);
    ASSERT_EQ(std::future_status::ready, woken) << "the request still waited for its reply";
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());
    EXPECT_EQ(0u, clock->NowMs()) << "the request waited out its time";
}

INSTANTIATE_TEST_SUITE_P(LineChanges, WaitingRequestTest,
                         ::testing::Values(LineChange{"Disconnect", [] { TQR7300_CAN_Disconnect(); }},
                                           LineChange{"Reconnect", [] { (void)TQR7300_CAN_Connect(); }}),
                         [](const ::testing::TestParamInfo<LineChange>& info) { return info.param.name; });

}  // namespace
}  // namespace tqr7300::test
