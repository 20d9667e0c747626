/*
 * Checks how frames coming back from the adapter are matched with frames sent before. Each test
 * reports its frames through Sent and then offers others to Received, whose result tells whether
 * one still outstanding was matched and used up. AllBack and the two counters show the state this
 * leaves.
 */
#include "echo_tracker.h"

#include "frame_text.h"

#include <gtest/gtest.h>

namespace tqr7300::tool {
namespace {

// A frame as sent, from its text form.
CANMessage Frame(const char* text) {
    // The text must be a valid frame, because the result is dereferenced without a check.
    return *ParseFrameText(text, nullptr);
}

// The same frame as the adapter reports it: IDE 0x04, RTR 0x02.
CANMessage Reported(const char* text) {
    CANMessage message = Frame(text);
    // The parser sets both flags to 1, so a match has to compare them as zero or non-zero, not by
    // value.
    message.IDE = message.IDE != 0 ? 0x04 : 0;
    message.RTR = message.RTR != 0 ? 0x02 : 0;
    return message;
}

TEST(EchoTracker, CountsEachFrameSentOnceWhenItComesBack) {
    EchoTracker echoes;
    echoes.Sent(Frame("123#01"));
    echoes.Sent(Frame("123#01"));
    EXPECT_TRUE(echoes.Received(Frame("123#01")));
    EXPECT_FALSE(echoes.AllBack());
    EXPECT_TRUE(echoes.Received(Frame("123#01")));
    EXPECT_FALSE(echoes.Received(Frame("123#01")));  // a third one is someone else's
    EXPECT_TRUE(echoes.AllBack());
    EXPECT_EQ(echoes.EchoedCount(), 2u);
}

TEST(EchoTracker, TakesTheAdaptersBytesForExtendedAndRemoteFrames) {
    EchoTracker echoes;
    echoes.Sent(Frame("1F334455#00"));
    echoes.Sent(Frame("456#R4"));
    EXPECT_TRUE(echoes.Received(Reported("1F334455#00")));
    EXPECT_TRUE(echoes.Received(Reported("456#R4")));
    EXPECT_TRUE(echoes.AllBack());
}

TEST(EchoTracker, OtherNodesFramesAndLookAlikesAreNoEchoes) {
    EchoTracker echoes;
    echoes.Sent(Frame("123#0102"));
    EXPECT_FALSE(echoes.Received(Frame("123#0103")));          // other data
    EXPECT_FALSE(echoes.Received(Frame("123#01")));            // other length
    // Eight digits make this extended with the same number 0x123, so only the kind of identifier
    // differs.
    EXPECT_FALSE(echoes.Received(Reported("00000123#0102")));  // extended
    EXPECT_FALSE(echoes.Received(Frame("124#0102")));
    EXPECT_EQ(echoes.EchoedCount(), 0u);
}

TEST(EchoTracker, ALostEchoDoesNotHoldUpTheOnesAfterIt) {
    EchoTracker echoes;
    for (const char* text : {"100#00", "100#01", "100#02"}) echoes.Sent(Frame(text));
    // The last frame returns before the first, and 100#01 stays outstanding: two echoes of three
    // sent.
    EXPECT_TRUE(echoes.Received(Frame("100#02")));
    EXPECT_TRUE(echoes.Received(Frame("100#00")));
    EXPECT_EQ(echoes.EchoedCount(), 2u);
    EXPECT_EQ(echoes.SentCount(), 3u);
}

TEST(EchoTracker, RemembersOnlyTheNewestFrames) {
    EchoTracker echoes;
    CANMessage numbered = Frame("00000000#");
    // The bound is inclusive, so kWindow + 1 frames are sent. That pushes out ID 0 and leaves ID 1
    // as the oldest one remembered.
    for (uint32_t n = 0; n <= EchoTracker::kWindow; ++n) {
        numbered.ID = n;
        echoes.Sent(numbered);
    }
    numbered.ID = 0;
    EXPECT_FALSE(echoes.Received(numbered));  // the oldest was given up
    numbered.ID = 1;
    EXPECT_TRUE(echoes.Received(numbered));
}

}  // namespace
}  // namespace tqr7300::tool
