// Requests whose reply never comes: each waits its full 1000 ms. Kept few,
// since each one is a real-time wait.
#include <gtest/gtest.h>

#include <chrono>

#include "library_fixture.h"
#include "library_state.h"

namespace tqr7300::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(LibraryTest, StopTransmitWithoutReplyIsMinusFourAfterOneSecond) {
    Connect();
    fake_.SetResponder(nullptr);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_SetCANStopTransmit());
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(1u, fake_.WrittenFrames().size());
}

// A reply that comes too late fills the slot, but the next request of the
// same kind resets it first and so takes only its own reply.
TEST_F(LibraryTest, LateReplyIsNotTakenByTheNextRequest) {
    Connect();
    fake_.SetResponder(nullptr);
    CANMessage message{};
    message.ID = 0x321;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(TQR7300_CAN_ERR_TIMEOUT, TQR7300_CAN_SetCANSendMessage(&message));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1000));

    can::ReplySlot& slot = can::State().Slot(can::ReplySlotKind::kTransmit);
    fake_.QueueInput(Frame({6, 3, 3, 0x02}));  // the late reply: pending
    ASSERT_TRUE(port::WaitEvent(slot.event, 3000));
    EXPECT_EQ(2, slot.value.load());

    fake_.SetResponder(AnswerWith({0x03}));  // this time: buffer full
    EXPECT_EQ(TQR7300_CAN_TX_BUFFER_FULL, TQR7300_CAN_SetCANSendMessage(&message));
}

}  // namespace
}  // namespace tqr7300::test
