// What each fault mode puts on the line in place of a correct reply.
#include "case_names.h"
#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

using testing::Exchange;
using testing::Hex;
using testing::QuietSettings;
using testing::ToHex;

// Drives AdapterModel directly on a virtual clock and checks what each fault mode does to the
// reply and to the request's effect. A table compares the exact bytes per mode; the other tests
// cover counts, escaping, a reader's recovery and hang-ups. Replies are read back through
// FrameCollector and DecodeBody where it matters how a client would see them. Each test builds its
// own model and passes increasing times, so replies don't overlap.
const char* const kSpeedRequest = "F1 06 03 01 09 C8 F2";
// PrintTo compares the request pointer with this one, not the text, so table rows have to use the
// constant itself to be listed as error queries.
const char* const kErrorQuery = "F1 06 02 01 62 F2";

// One table row: the fault to set, the request to send and the full line content expected back,
// both as hex text.
struct FaultCase {
    FaultMode mode;
    const char* request;
    const char* reply;
};

// Short names in test listings.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << FaultModeName(c.mode) << (c.request == kErrorQuery ? " on the error query" : "");
}

class FaultBytesTest : public ::testing::TestWithParam<FaultCase> {};

// Each row runs on a fresh model, so no fault or speed setting carries over from one row to the
// next.
TEST_P(FaultBytesTest, ReplyHasTheFaultsBytes) {
    AdapterModel model(QuietSettings(), 0);
    model.SetFault(GetParam().mode);
    EXPECT_EQ(ToHex(Exchange(model, Hex(GetParam().request), Millis(1))), GetParam().reply)
        << FaultModeName(GetParam().mode);
}

// Negative depends on the request: an acknowledgement becomes 00, while the error query answers
// FF. Wrong length puts an extra 00 behind the data, bad checksum turns AC into AD, garbage comes
// before an otherwise correct reply, and cut-off stops after three bytes.
INSTANTIATE_TEST_SUITE_P(EveryMode, FaultBytesTest,
                         ::testing::Values(FaultCase{FaultMode::kNone, kSpeedRequest, "F1 06 03 01 01 AC F2"},
                                           FaultCase{FaultMode::kNoReply, kSpeedRequest, ""},
                                           FaultCase{FaultMode::kNegative, kSpeedRequest, "F1 06 03 01 00 F6 F2"},
                                           FaultCase{FaultMode::kNegative, kErrorQuery, "F1 06 02 01 FF 02 F2"},
                                           FaultCase{FaultMode::kWrongLength, kSpeedRequest, "F1 06 03 01 01 00 5A F2"},
                                           FaultCase{FaultMode::kBadChecksum, kSpeedRequest, "F1 06 03 01 01 AD F2"},
                                           FaultCase{FaultMode::kGarbage, kSpeedRequest,
                                                     "00 55 AA F2 7E F0 13 FF F1 06 03 01 01 AC F2"},
                                           FaultCase{FaultMode::kCutOff, kSpeedRequest, "F1 06 03"},
                                           FaultCase{FaultMode::kHangUp, kSpeedRequest, ""}),
                         tqr_test::PrintedCaseName{});

TEST(FaultModes, GarbageHoldsNoStartByte) {
    // 0xF1 begins a frame. If it appeared in the garbage, a reader would start collecting there
    // and could lose the real reply that follows.
    for (uint8_t byte : GarbageBytes()) EXPECT_NE(byte, 0xF1);
}

TEST(FaultModes, BadChecksumOfAnEscapedValueIsStillEscaped) {
    // The error byte 0xF0 goes out escaped even though the checksum is wrong,
    // so the reader sees a well-framed body and reports the checksum.
    AdapterModel model(QuietSettings(), 0);
    model.SetErrorByte(0xF0);
    model.SetFault(FaultMode::kBadChecksum);
    const Bytes reply = Exchange(model, Hex(kErrorQuery), Millis(1));
    ASSERT_GE(reply.size(), 6u);
    // The value F0 travels as the pair F0 00. The checksum is left out of the comparison, since
    // only the escaping matters here.
    EXPECT_EQ(ToHex(Bytes(reply.begin(), reply.begin() + 6)), "F1 06 02 01 F0 00");
    can::FrameCollector collector;
    // Feeds everything but the last byte, so the check below shows that exactly the final byte
    // completes the frame.
    for (size_t i = 0; i + 1 < reply.size(); ++i) collector.Feed(reply[i]);
    ASSERT_EQ(collector.Feed(reply.back()), can::FrameCollector::Event::kFrameComplete);
    can::DecodedFrame frame;
    EXPECT_EQ(can::DecodeBody(collector.Body(), collector.BodyLength(), frame), can::kFrameBadChecksum);
}

TEST(FaultModes, CountLimitsTheFaultToTheNextRequests) {
    AdapterModel model(QuietSettings(), 0);
    model.SetFault(FaultMode::kNoReply, 2);
    EXPECT_TRUE(Exchange(model, Hex(kSpeedRequest), Millis(1)).empty());
    EXPECT_TRUE(Exchange(model, Hex(kSpeedRequest), Millis(100)).empty());
    // The count of 2 is used up by the two unanswered requests. The third is answered normally and
    // the mode has gone back to none.
    EXPECT_EQ(ToHex(Exchange(model, Hex(kSpeedRequest), Millis(200))), "F1 06 03 01 01 AC F2");
    EXPECT_EQ(model.Fault(), FaultMode::kNone);
}

TEST(FaultModes, LostReplyStillCarriesTheRequestOutButRefusalDoesNot) {
    AdapterModel model(QuietSettings(), 0);
    model.SetFault(FaultMode::kNoReply, 1);
    Exchange(model, can::EncodeFrame({6, 3, 1, 3}), Millis(1));
    // Only the reply was lost: the model did switch to code 3, though the client can't know it.
    EXPECT_EQ(model.SpeedCode(), 3u);
    model.SetFault(FaultMode::kNegative, 1);
    Exchange(model, can::EncodeFrame({6, 3, 1, 7}), Millis(100));
    // The refused request asked for code 7, so the 3 from the step before must still be in force.
    EXPECT_EQ(model.SpeedCode(), 3u);
}

TEST(FaultModes, CutOffReplyDoesNotSpoilTheNextFrame) {
    AdapterModel model(QuietSettings(), 0);
    model.SetFault(FaultMode::kCutOff, 1);
    Bytes line = Exchange(model, Hex(kSpeedRequest), Millis(1));
    const Bytes next = Exchange(model, Hex(kErrorQuery), Millis(100));
    // Joins both outputs as a reader would receive them: F1 06 03 directly followed by the
    // complete error reply.
    line.insert(line.end(), next.begin(), next.end());
    // A reader sees the cut frame restarted by the next start byte.
    can::FrameCollector collector;
    int complete = 0;
    can::DecodedFrame frame;
    for (uint8_t byte : line) {
        if (collector.Feed(byte) == can::FrameCollector::Event::kFrameComplete) {
            ++complete;
            ASSERT_EQ(can::DecodeBody(collector.Body(), collector.BodyLength(), frame), can::kFrameDecoded);
        }
    }
    // Only the second reply completes, and its command 2 below identifies it as the error query's
    // answer.
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(frame.command, 2);
}

TEST(FaultModes, HangUpIsRequestedOnceAndNotCarriedOut) {
    AdapterModel model(QuietSettings(), 0);
    model.SetFault(FaultMode::kHangUp, 1);
    EXPECT_FALSE(model.TakeHangUpRequest());
    Exchange(model, can::EncodeFrame({6, 3, 1, 3}), Millis(1));
    EXPECT_TRUE(model.TakeHangUpRequest());
    // Taking the request clears it, so the caller hangs up once per fault.
    EXPECT_FALSE(model.TakeHangUpRequest());
    EXPECT_EQ(model.SpeedCode(), kPowerUpSpeedCode);
}

TEST(FaultModes, RestartAfterHangUpGoesBackToPowerUpSettings) {
    AdapterModel model(QuietSettings(), 0);
    Exchange(model, can::EncodeFrame({6, 3, 1, 3}), Millis(1));
    // Activates filter bank 0, so there is a filter for the restart to clear, besides the speed
    // code changed above.
    Exchange(model, Hex("F1 06 03 02 00 34 12 78 56 FF FF 00 00 83 C6 F2"), Millis(50));
    model.SetErrorByte(0x40);
    model.Restart(Millis(100));
    EXPECT_EQ(model.SpeedCode(), kPowerUpSpeedCode);
    EXPECT_FALSE(model.Filter().AnyActive());
    // The speed and the filters are lost, but the error byte 0x40 set through the test control is
    // still reported.
    EXPECT_EQ(ToHex(Exchange(model, Hex(kErrorQuery), Millis(200))), "F1 06 02 01 40 7E F2")
        << "the test controls survive the restart";
}

}  // namespace
}  // namespace tqr7300::can_adapter
