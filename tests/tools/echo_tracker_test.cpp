#include <gtest/gtest.h>

#include <vector>

#include "echo_tracker.h"

namespace tqr7300::tool {
namespace {

CANMessage Frame(uint32_t id, std::vector<uint8_t> data, uint16_t ide = 0, uint16_t rtr = 0) {
    CANMessage message{};
    message.ID = id;
    message.IDE = ide;
    message.RTR = rtr;
    message.DLC = static_cast<uint16_t>(data.size());
    for (size_t i = 0; i < data.size(); ++i) message.Data[i] = data[i];
    return message;
}

TEST(EchoTracker, CountsEachFrameSentOnceWhenItComesBack) {
    EchoTracker echoes;
    echoes.Sent(Frame(0x123, {1}));
    echoes.Sent(Frame(0x123, {1}));
    EXPECT_TRUE(echoes.Received(Frame(0x123, {1})));
    EXPECT_FALSE(echoes.AllBack());
    EXPECT_TRUE(echoes.Received(Frame(0x123, {1})));
    EXPECT_FALSE(echoes.Received(Frame(0x123, {1})));  // a third one is someone else's
    EXPECT_TRUE(echoes.AllBack());
    EXPECT_EQ(echoes.EchoedCount(), 2u);
}

TEST(EchoTracker, TakesTheAdaptersBytesForExtendedAndRemoteFrames) {
    EchoTracker echoes;
    echoes.Sent(Frame(0x1F334455, {0}, 1));
    CANMessage remote = Frame(0x456, {}, 0, 1);
    remote.DLC = 4;
    echoes.Sent(remote);
    EXPECT_TRUE(echoes.Received(Frame(0x1F334455, {0}, 0x04)));
    CANMessage reported = Frame(0x456, {}, 0, 0x02);
    reported.DLC = 4;
    EXPECT_TRUE(echoes.Received(reported));
    EXPECT_TRUE(echoes.AllBack());
}

TEST(EchoTracker, OtherNodesFramesAndLookAlikesAreNoEchoes) {
    EchoTracker echoes;
    echoes.Sent(Frame(0x123, {1, 2}));
    EXPECT_FALSE(echoes.Received(Frame(0x123, {1, 3})));        // other data
    EXPECT_FALSE(echoes.Received(Frame(0x123, {1})));           // other length
    EXPECT_FALSE(echoes.Received(Frame(0x123, {1, 2}, 0x04)));  // extended
    EXPECT_FALSE(echoes.Received(Frame(0x124, {1, 2})));
    EXPECT_EQ(echoes.EchoedCount(), 0u);
}

TEST(EchoTracker, ALostEchoDoesNotHoldUpTheOnesAfterIt) {
    EchoTracker echoes;
    for (uint8_t n = 0; n < 3; ++n) echoes.Sent(Frame(0x100, {n}));
    EXPECT_TRUE(echoes.Received(Frame(0x100, {2})));
    EXPECT_TRUE(echoes.Received(Frame(0x100, {0})));
    EXPECT_EQ(echoes.EchoedCount(), 2u);
    EXPECT_EQ(echoes.SentCount(), 3u);
}

TEST(EchoTracker, RemembersOnlyTheNewestFrames) {
    EchoTracker echoes;
    for (uint32_t n = 0; n <= EchoTracker::kWindow; ++n) echoes.Sent(Frame(n & 0x7FF, {static_cast<uint8_t>(n >> 11)}));
    EXPECT_FALSE(echoes.Received(Frame(0, {0})));  // the oldest was given up
    EXPECT_TRUE(echoes.Received(Frame(1, {0})));
}

}  // namespace
}  // namespace tqr7300::tool
