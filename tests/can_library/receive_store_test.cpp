// The receive store on its own: first in first out across the ring's wrap
// and its growth, and a capacity that only grows.
#include "receive_store.h"

#include <gtest/gtest.h>

namespace tqr7300::test {
namespace {

using can::ReceiveStore;

CANMessage Numbered(uint32_t n) {
    CANMessage message{};
    message.ID = n;
    message.DLC = static_cast<uint16_t>(n % 9);
    message.Data[0] = static_cast<uint8_t>(n);
    message.Data[7] = static_cast<uint8_t>(n >> 8);
    message.IDE = static_cast<uint16_t>(n & 4);
    message.RTR = static_cast<uint16_t>(n & 2);
    return message;
}

void ExpectNumbered(uint32_t n, const CANMessage& message) {
    const CANMessage expected = Numbered(n);
    EXPECT_EQ(expected.ID, message.ID);
    EXPECT_EQ(expected.DLC, message.DLC);
    EXPECT_EQ(expected.Data[0], message.Data[0]);
    EXPECT_EQ(expected.Data[7], message.Data[7]);
    EXPECT_EQ(expected.IDE, message.IDE);
    EXPECT_EQ(expected.RTR, message.RTR);
}

TEST(ReceiveStore, EmptyPopLeavesTheRecordAlone) {
    ReceiveStore store;
    CANMessage message = Numbered(77);
    EXPECT_FALSE(store.Pop(message));
    ExpectNumbered(77, message);
    EXPECT_EQ(0u, store.Capacity());
}

// Pops and pushes interleave so that the oldest record sits in the middle of
// the array when it has to grow: the order must survive the growth.
TEST(ReceiveStore, KeepsOrderAcrossWrapAndGrowth) {
    ReceiveStore store;
    store.Reserve(4);
    uint32_t pushed = 0;
    uint32_t popped = 0;
    CANMessage message{};
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 3; ++i) store.Push(Numbered(pushed++));
        ASSERT_TRUE(store.Pop(message));
        ExpectNumbered(popped++, message);
    }
    EXPECT_EQ(pushed - popped, store.Size());
    while (store.Pop(message)) ExpectNumbered(popped++, message);
    EXPECT_EQ(pushed, popped);
}

TEST(ReceiveStore, GrowsWithoutDroppingAndNeverShrinks) {
    ReceiveStore store;
    store.Reserve(1000);
    EXPECT_EQ(1000u, store.Capacity());
    for (uint32_t n = 0; n < 1500; ++n) store.Push(Numbered(n));
    EXPECT_EQ(1500u, store.Size());
    const size_t grown = store.Capacity();
    EXPECT_GE(grown, 1500u);

    store.Clear();
    EXPECT_EQ(0u, store.Size());
    EXPECT_EQ(grown, store.Capacity());
    store.Reserve(1000);
    EXPECT_EQ(grown, store.Capacity());

    CANMessage message{};
    store.Push(Numbered(5));
    ASSERT_TRUE(store.Pop(message));
    ExpectNumbered(5, message);
    EXPECT_FALSE(store.Pop(message));
}

}  // namespace
}  // namespace tqr7300::test
