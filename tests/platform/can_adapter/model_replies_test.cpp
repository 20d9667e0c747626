// The adapter's reply to each request, byte for byte.
#include "case_names.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

using testing::Exchange;
using testing::Hex;
using testing::QuietSettings;
using testing::ToHex;

// Compares the model's replies with literal line bytes and checks the state each request leaves
// behind. Requests go in through ReceiveFromHost, mostly by way of Exchange, which also collects
// the output up to a later point of virtual time. The table covers single requests on a fresh
// model; the tests after it cover value ranges, the filter layout, refusals, ignored frames and
// split input. Refused and ignored are different outcomes: a refused request gets a reply with
// acknowledgement 00, an ignored frame gets none.
struct ReplyCase {
    const char* what;
    const char* request;
    const char* reply;
};

// Short names in test listings.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.what;
}

class ModelReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// A fresh model for each row, and an exact comparison, so a missing, extra or second reply fails
// as well.
TEST_P(ModelReplyTest, AnswersWithExactlyTheseBytes) {
    AdapterModel model(QuietSettings(), 0);
    EXPECT_EQ(ToHex(Exchange(model, Hex(GetParam().request), Millis(1))), GetParam().reply) << GetParam().what;
}

// Inside a frame F0 is sent as F0 00 and F1 as F0 01, because F1 and F2 mark the start and the
// end. The rows include an escape in the checksum and one in the data. Bytes before the first F1
// are dropped, even an F2.
INSTANTIATE_TEST_SUITE_P(
    EveryRequest, ModelReplyTest,
    ::testing::Values(
        ReplyCase{"error query, no bus error", "F1 06 02 01 62 F2", "F1 06 02 01 00 B0 F2"},
        ReplyCase{"speed 9", "F1 06 03 01 09 C8 F2", "F1 06 03 01 01 AC F2"},
        ReplyCase{"speed 15", "F1 06 03 01 0F 4E F2", "F1 06 03 01 01 AC F2"},
        ReplyCase{"speed 0x50 (checksum F0 escaped) is no code", "F1 06 03 01 50 F0 00 F2", "F1 06 03 01 00 F6 F2"},
        ReplyCase{"filter bank 0", "F1 06 03 02 00 34 12 78 56 FF FF 00 00 83 C6 F2", "F1 06 03 02 01 8C F2"},
        ReplyCase{"transmit 0x123, data F1 escaped", "F1 06 03 03 23 01 00 00 00 00 01 F0 01 40 F2",
                  "F1 06 03 03 01 5A F2"},
        ReplyCase{"transmit 0x7FF, 8 bytes", "F1 06 03 03 FF 07 00 00 00 00 08 19 20 3A 4B 5C 6D 7E 8F 20 F2",
                  "F1 06 03 03 01 5A F2"},
        ReplyCase{"transmit extended remote 0x1F", "F1 06 03 03 1F 00 00 00 04 02 00 64 F2", "F1 06 03 03 01 5A F2"},
        ReplyCase{"stop transmit", "F1 06 03 04 01 CC F2", "F1 06 03 04 01 CC F2"},
        ReplyCase{"clear FIFO", "F1 06 03 05 01 1A F2", "F1 06 03 05 01 1A F2"},
        ReplyCase{"garbage before the request is skipped", "00 F2 37 F1 06 02 01 62 F2", "F1 06 02 01 00 B0 F2"}),
    tqr_test::PrintedCaseName{});

TEST(ModelReplies, SpeedCodesZeroToFifteenAreAcknowledgedAndKept) {
    AdapterModel model(QuietSettings(), 0);
    // Runs one past the last valid code, so the final round sends 16 and expects the refusal.
    for (uint8_t code = 0; code <= 16; ++code) {
        const Bytes reply = Exchange(model, can::EncodeFrame({6, 3, 1, code}), Millis(10) * (code + 1));
        const uint8_t ack = code <= 15 ? 1 : 0;
        EXPECT_EQ(reply, can::EncodeFrame({6, 3, 1, ack})) << "code " << int(code);
        if (code <= 15) {
            EXPECT_EQ(model.SpeedCode(), code);
        }
    }
    EXPECT_EQ(model.SpeedCode(), 15u) << "a refused code leaves the bit rate as it was";
    // Code 15 is the last one accepted and stands for 1 Mbit/s.
    EXPECT_EQ(model.BitRate(), 1000000u);
}

TEST(ModelReplies, ErrorQueryReportsTheErrorByteThatWasSet) {
    AdapterModel model(QuietSettings(), 0);
    model.SetErrorByte(0x30);
    // The byte comes back unchanged as the fourth data position of the line, 30 in place of the
    // usual 00.
    EXPECT_EQ(ToHex(Exchange(model, Hex("F1 06 02 01 62 F2"), Millis(1))), "F1 06 02 01 30 B2 F2");
}

TEST(ModelReplies, FilterRequestProgramsTheBankFromTheWireLayout) {
    AdapterModel model(QuietSettings(), 0);
    // ID 0x12345678 and MaskID 0xFFFF0000, each upper half first, list mode, 32-bit, active.
    Exchange(model, Hex("F1 06 03 02 00 34 12 78 56 FF FF 00 00 83 C6 F2"), Millis(1));
    const FilterBank& bank = model.Filter().Bank(0);
    // Each half is sent low byte first: 34 12 gives 0x1234 and 78 56 gives 0x5678, joined with the
    // first half on top.
    EXPECT_EQ(bank.id, 0x12345678u);
    EXPECT_EQ(bank.mask, 0xFFFF0000u);
    // The last data byte, 0x83, has three bits set, one for each of these three flags.
    EXPECT_TRUE(bank.listMode);
    EXPECT_TRUE(bank.scale32);
    EXPECT_TRUE(bank.active);

    // Bank 13, mask mode, 16-bit, inactive.
    Exchange(model, can::EncodeFrame({6, 3, 2, 13, 0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07, 0x00}), Millis(10));
    const FilterBank& last = model.Filter().Bank(13);
    // The same layout with eight different bytes, so any swap of bytes or halves changes the
    // result: 02 01 04 03 becomes 0x01020304.
    EXPECT_EQ(last.id, 0x01020304u);
    EXPECT_EQ(last.mask, 0x05060708u);
    EXPECT_FALSE(last.listMode || last.scale32 || last.active);
}

TEST(ModelReplies, MalformedRequestsAreRefusedWithAckZero) {
    AdapterModel model(QuietSettings(), 0);
    // Refusals keep the sub-code of the request and carry 0, so the two filter errors below share
    // this reply.
    const Bytes nack = can::EncodeFrame({6, 3, 2, 0});
    // Banks run from 0 to 13, which makes 14 the first invalid number. The rest of the request is
    // well formed, with the active flag set.
    EXPECT_EQ(Exchange(model, can::EncodeFrame({6, 3, 2, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}), Millis(1)), nack)
        << "bank 14 does not exist";
    // Only two bytes follow the bank number, where a complete request has nine: four for the ID,
    // four for the mask and one for the flags.
    EXPECT_EQ(Exchange(model, can::EncodeFrame({6, 3, 2, 0, 0, 0}), Millis(20)), nack) << "short filter data";
    EXPECT_EQ(Exchange(model, can::EncodeFrame({6, 3, 4, 0}), Millis(40)), can::EncodeFrame({6, 3, 4, 0}))
        << "stop transmit wants the flag 0x01";
    EXPECT_EQ(Exchange(model, can::EncodeFrame({6, 3, 5, 1, 1}), Millis(60)), can::EncodeFrame({6, 3, 5, 0}))
        << "FIFO clearing wants one data byte";
    // None of the refused requests may have switched a bank on, not even partly.
    EXPECT_FALSE(model.Filter().AnyActive());
}

TEST(ModelReplies, FramesThatAreNoRequestGetNoReply) {
    AdapterModel model(QuietSettings(), 0);
    // The correct checksum is 62; a single changed bit is enough for the frame to be dropped.
    EXPECT_TRUE(Exchange(model, Hex("F1 06 02 01 63 F2"), Millis(1)).empty()) << "bad checksum";
    EXPECT_TRUE(Exchange(model, can::EncodeFrame({5, 2, 1}), Millis(10)).empty()) << "other group";
    EXPECT_TRUE(Exchange(model, can::EncodeFrame({6, 3, 6, 1}), Millis(20)).empty()) << "unknown sub-code";
    EXPECT_TRUE(Exchange(model, can::EncodeFrame({6, 4, 1, 0, 0, 0, 0, 0, 0, 0}), Millis(30)).empty())
        << "reports travel the other way";
    EXPECT_EQ(model.Counters().requests, 0u);
    // Each of the four frames is counted as ignored, whether it failed the checksum or decoded
    // correctly but isn't a request.
    EXPECT_EQ(model.Counters().ignoredFrames, 4u);
}

TEST(ModelReplies, RequestSplitAcrossWritesIsAnsweredOnce) {
    AdapterModel model(QuietSettings(), 0);
    const Bytes request = Hex("F1 06 03 01 09 C8 F2");
    // Ends after F1 06 03, in the middle of the frame. The model has to keep this part until the
    // rest arrives 5 ms later.
    model.ReceiveFromHost(request.data(), 3, Millis(1));
    EXPECT_TRUE(model.TakeOutput(Millis(5)).empty());
    model.ReceiveFromHost(request.data() + 3, request.size() - 3, Millis(6));
    // One reply only: the two writes made up one request, and seven bytes need about 0.6 ms on the
    // line, well before the 20 ms mark.
    EXPECT_EQ(ToHex(model.TakeOutput(Millis(20))), "F1 06 03 01 01 AC F2");
}

}  // namespace
}  // namespace tqr7300::can_adapter
