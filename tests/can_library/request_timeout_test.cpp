// Requests whose reply never comes: each waits its full 1000 ms, on a
// virtual clock that the test moves.
#include "library_fixture.h"
#include "library_state.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace tqr7300::test {
namespace {

TEST_F(LibraryTest, StopTransmitWithoutReplyIsMinusFourAfterOneSecond) {
    ScopedVirtualClock clock;
    Connect();
    fake_.SetResponder(nullptr);
    std::future<int32_t> result = std::async(std::launch::async, [] { return TQR7300_CAN_SetCANStopTransmit(); });
    clock->AwaitWaiters(1);
    clock->Advance(999);
    EXPECT_EQ(std::future_status::timeout, result.wait_for(std::chrono::seconds(0))) << "gave up before 1000 ms";
    clock->Advance(1);
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());
    EXPECT_EQ(1u, fake_.WrittenFrames().size());
}

// A reply that comes too late fills the slot, but the next request of the
// same kind resets it first and so takes only its own reply.
TEST_F(LibraryTest, LateReplyIsNotTakenByTheNextRequest) {
    ScopedVirtualClock clock;
    Connect();
    fake_.SetResponder(nullptr);
    CANMessage message{};
    message.ID = 0x321;
    std::future<int32_t> result =
        std::async(std::launch::async, [&message] { return TQR7300_CAN_SetCANSendMessage(&message); });
    clock->AwaitWaiters(1);
    clock->Advance(1000);
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, result.get());

    can::ReplySlot& slot = can::State().Slot(can::ReplySlotKind::kTransmit);
    fake_.QueueInput(Frame({6, 3, 3, 0x02}));  // the late reply: pending
    // A bound against a hang only: the receiver thread delivers it.
    ASSERT_TRUE(port::WaitEvent(slot.event, 3000));
    EXPECT_EQ(2, slot.value.load());

    fake_.SetResponder(AnswerWith({0x03}));  // this time: buffer full
    EXPECT_EQ(TQR7300_CAN_TX_BUFFER_FULL, TQR7300_CAN_SetCANSendMessage(&message));
    EXPECT_EQ(1000u, clock->NowMs());
}

}  // namespace
}  // namespace tqr7300::test
