/*
 * Exercises the queue between the adapter side and one client. Frames and answers are put into a
 * SlcanOutbox, and Flush passes their text to a writer function that may take all, some or none of
 * it. An answer can also open or close the channel or switch the stamps, which decides how the
 * frames put after it are treated, so the order of the Put calls matters. The Client below plays
 * the writer, with a limited room to imitate a slow reader.
 */
#include "slcan_outbox.h"

#include "slcan_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tqr7300::tool {
namespace {

// The data byte repeats the low byte of the identifier, so Frame(0x102) becomes t102102:
// identifier 102, length 1, data 02.
CANMessage Frame(uint32_t id) {
    CANMessage message{};
    message.ID = id;
    message.DLC = 1;
    message.Data[0] = static_cast<uint8_t>(id);
    return message;
}

// An empty optional leaves that setting of the outbox as it is.
SlcanAnswer Reply(const char* text, std::optional<bool> open = std::nullopt,
                  std::optional<bool> timestamps = std::nullopt) {
    return {text, open, timestamps};
}

// A client that takes at most `room` bytes (then nothing until given more).
struct Client {
    std::string received;
    size_t room = 1 << 20;
    SlcanOutbox::Writer Writer() {
        // Returns how much was taken, which may be less than offered or zero; the outbox must keep
        // the rest. The function captures this, so the Client has to outlive it.
        return [this](const char* bytes, size_t count) -> long {
            const size_t taken = std::min(count, room);
            received.append(bytes, taken);
            room -= taken;
            return static_cast<long>(taken);
        };
    }
};

// The frames 0x101 and 0x103 meet a closed channel and do not appear. Everything is queued before
// the single Flush, so the state that counts is the one at the time of PutFrame.
TEST(SlcanOutbox, FramesWhileClosedAreDiscardedAndNoneComeBetweenCloseAndOpen) {
    SlcanOutbox outbox;
    Client client;
    outbox.PutFrame(Frame(0x101), 0);
    outbox.PutAnswer(Reply("\r", true));
    outbox.PutFrame(Frame(0x102), 0);
    outbox.PutAnswer(Reply("\r", false));
    outbox.PutFrame(Frame(0x103), 0);
    outbox.PutAnswer(Reply("\r", true));
    outbox.PutFrame(Frame(0x104), 0);
    ASSERT_TRUE(outbox.Flush(client.Writer()));
    EXPECT_EQ(client.received, "\rt102102\r\r\rt104104\r");
    EXPECT_FALSE(outbox.Pending());
}

// Just the second frame gets a stamp: 61000 wraps at 60000 to 1000, which is 03E8 in hex. The
// later switch to off does not alter the frame already queued.
TEST(SlcanOutbox, StampsFollowTheSettingAFrameMeets) {
    SlcanOutbox outbox;
    Client client;
    outbox.PutAnswer(Reply("\r", true));
    outbox.PutFrame(Frame(0x1), 61000);
    outbox.PutAnswer(Reply("\r", std::nullopt, true));
    outbox.PutFrame(Frame(0x2), 61000);
    outbox.PutAnswer(Reply("\r", std::nullopt, false));
    outbox.PutFrame(Frame(0x3), 61000);
    outbox.Flush(client.Writer());
    EXPECT_EQ(client.received,
              "\rt001101\r\rt002102"
              "03E8\r\rt003103\r");
}

// With a bound of three, frames 1 to 3 stay and 4 and 5 are dropped. The answer F08 still gets in
// behind them, because answers do not count against the bound for frames.
TEST(SlcanOutbox, ASlowClientLosesTheNewestFramesOnlyOnceTheBoundIsReached) {
    SlcanOutbox outbox(3);
    Client client;
    client.room = 0;
    outbox.PutAnswer(Reply("\r", true));
    for (uint32_t id = 1; id <= 5; ++id) outbox.PutFrame(Frame(id), 0);
    outbox.PutAnswer(Reply("F08\r"));
    // A writer that takes nothing is not an error: Flush returns true and the text stays pending.
    ASSERT_TRUE(outbox.Flush(client.Writer()));
    EXPECT_TRUE(outbox.Pending());
    EXPECT_EQ(outbox.DroppedFrames(), 2u);
    const SlcanBackend::QueueStatus status = outbox.TakeQueueStatus();
    EXPECT_TRUE(status.full);
    EXPECT_EQ(status.droppedSince, 2u);
    EXPECT_EQ(outbox.TakeQueueStatus().droppedSince, 0u);  // counted once per F
    EXPECT_EQ(outbox.DroppedAnswers(), 0u);

    client.room = 1 << 20;
    ASSERT_TRUE(outbox.Flush(client.Writer()));
    EXPECT_EQ(client.received, "\rt001101\rt002102\rt003103\rF08\r");
    EXPECT_FALSE(outbox.TakeQueueStatus().full);
    EXPECT_EQ(outbox.DroppedFrames(), 2u);  // the total stays
}

// Both bounds are 2, the first for frames and the second for answers. The text of the third and
// fourth answers is lost, but the first frame still has the stamp 0005 and the second is discarded
// by the closed channel, which does not count as a drop.
TEST(SlcanOutbox, AnswersAreBoundedApartFromFramesAndTheirChangesStillHold) {
    SlcanOutbox outbox(2, 2);
    Client client;
    client.room = 0;
    outbox.PutAnswer(Reply("\r", true));
    outbox.PutAnswer(Reply("z\r"));
    outbox.PutAnswer(Reply("\r", std::nullopt, true));  // dropped, but Z1 holds
    outbox.PutFrame(Frame(0x1), 5);                     // frames have room of their own
    outbox.PutAnswer(Reply("\r", false));               // dropped, but the channel closes
    outbox.PutFrame(Frame(0x2), 5);
    EXPECT_EQ(outbox.DroppedAnswers(), 2u);
    EXPECT_EQ(outbox.DroppedFrames(), 0u);
    client.room = 1 << 20;
    outbox.Flush(client.Writer());
    EXPECT_EQ(client.received,
              "\rz\rt001101"
              "0005\r");
}

// Each frame line is 8 bytes long with its carriage return, so writes of 7 bytes cut at a
// different place in each successive line.
TEST(SlcanOutbox, PartialWritesResumeMidLineAndKeepTheOrder) {
    SlcanOutbox outbox;
    Client client;
    outbox.PutAnswer(Reply("\r", true));
    for (uint32_t id = 0; id < 300; ++id) outbox.PutFrame(Frame(id), 0);
    std::string expected = "\r";
    for (uint32_t id = 0; id < 300; ++id) expected += FormatSlcanFrame(Frame(id), std::nullopt);
    // The client takes 7 bytes at a time: lines are cut anywhere.
    while (outbox.Pending()) {
        client.room = 7;
        ASSERT_TRUE(outbox.Flush(client.Writer()));
    }
    EXPECT_EQ(client.received, expected);
}

// A negative result makes Flush return false, unlike a count of zero, and the answer stays in the
// outbox.
TEST(SlcanOutbox, AFailedWriteIsReported) {
    SlcanOutbox outbox;
    outbox.PutAnswer(Reply("\r"));
    EXPECT_FALSE(outbox.Flush([](const char*, size_t) -> long { return -1; }));
    EXPECT_TRUE(outbox.Pending());
}

}  // namespace
}  // namespace tqr7300::tool
