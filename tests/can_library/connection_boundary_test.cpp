// What belongs to one connection stays with it: a Connect that follows a
// Disconnect at once ends every receive waiting on the old connection, and
// nothing stored before it reaches a receive after it.
#include "library_fixture.h"
#include "library_state.h"
#include "receive_functions.h"
#include "store_operations.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace tqr7300::test {
namespace {

CANMessage WithId(uint32_t id) {
    CANMessage message{};
    message.ID = id;
    return message;
}

// Every waiting form, blocked on the old connection, sees Disconnect and
// Connect back to back and then a record stored on the new connection: each
// still returns 0, and the record is left for a receive of the new one.
TEST_F(LibraryTest, WaitersOfTheOldConnectionEndWhateverConnectFollows) {
    ScopedVirtualClock clock;
    Connect();
    constexpr int kWaiters = 6;
    std::vector<std::future<int32_t>> waiting;
    for (int i = 0; i < kWaiters; ++i) {
        waiting.push_back(std::async(std::launch::async, [i] {
            CANMessage message{};
            if (i % 3 == 0) return TQR7300_CAN_Receive_block(&message);
            if (i % 3 == 1) return TQR7300_CAN_Receive_Wait(&message, 0xFFFFFFFFu);
            return can::ReceiveManyWithin(can::State(), &message, 1, 0xFFFFFFFFu);
        }));
    }
    clock->AwaitWaiters(kWaiters);

    TQR7300_CAN_Disconnect();
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    can::PushReceivedMessage(WithId(0x5A5));

    for (std::future<int32_t>& waiter : waiting) EXPECT_EQ(TQR7300_CAN_NEGATIVE, waiter.get());
    CANMessage message{};
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_Wait(&message, 0));
    EXPECT_EQ(0x5A5u, message.ID);
}

// The batch form takes what is waiting, oldest first, up to its capacity,
// and waits only when nothing is.
TEST_F(LibraryTest, WaitManyTakesWhatIsWaitingUpToItsCapacity) {
    ScopedVirtualClock clock;
    Connect();
    for (uint32_t id = 1; id <= 5; ++id) can::PushReceivedMessage(WithId(id));
    CANMessage batch[3] = {};
    ASSERT_EQ(3, can::ReceiveManyWithin(can::State(), batch, 3, 0));
    EXPECT_EQ(1u, batch[0].ID);
    EXPECT_EQ(3u, batch[2].ID);
    ASSERT_EQ(2, can::ReceiveManyWithin(can::State(), batch, 3, 1000));
    EXPECT_EQ(4u, batch[0].ID);
    EXPECT_EQ(5u, batch[1].ID);

    std::future<int32_t> waiting =
        std::async(std::launch::async, [&batch] { return can::ReceiveManyWithin(can::State(), batch, 3, 500); });
    clock->AwaitWaiters(1);
    clock->Advance(500);
    EXPECT_EQ(0, waiting.get());
}

TEST_F(LibraryTest, WaitManyRefusesNoRoomAndNoArray) {
    Connect();
    CANMessage batch[1] = {};
    EXPECT_EQ(TQR7300_CAN_ERR_ARGUMENT, can::ReceiveManyWithin(can::State(), batch, 0, 0));
    EXPECT_EQ(TQR7300_CAN_ERR_NULL, can::ReceiveManyWithin(can::State(), nullptr, 1, 0));
}

}  // namespace
}  // namespace tqr7300::test
