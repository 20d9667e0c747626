/*
 * Compares the text made from CAN messages, time stamps, flags and versions with exact strings,
 * including the closing carriage return. Messages come from Received, so they have the format and
 * type bytes of an adapter's report. One test sends formatted frames back through ParseSlcanLine,
 * which ties the two directions together. The functions are called with plain values and the tests
 * share no state.
 */
#include "slcan_text.h"

#include "received_message.h"
#include "slcan_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// Without a stamp the line ends after the data, whereas a stamp of 0 still adds the four digits
// 0000.
struct FrameCase {
    const char* name;
    CANMessage message;
    std::optional<uint32_t> stamp;
    const char* line;
};
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << c.name;
}

class SlcanFrameFormat : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SlcanFrameFormat, GivesTheLineEndingInCarriageReturn) {
    EXPECT_EQ(FormatSlcanFrame(GetParam().message, GetParam().stamp), GetParam().line);
}

// Values out of range are brought into range, so the line remains one a parser accepts: 0xFFFF is
// cut to the 11 bits 7FF, 0xFFFFFFFF to the 29 bits 1FFFFFFF, and a length of 15 is written as 8.
// The stamp 59999 is EA5F in hex, and 60001 wraps to 0001.
INSTANTIATE_TEST_SUITE_P(
    Frames, SlcanFrameFormat,
    ::testing::Values(
        FrameCase{"StandardEmpty", Received(0, 0x001, 0, 0, {}), std::nullopt, "t0010\r"},
        FrameCase{"StandardTwoBytes", Received(0, 0x123, 0, 2, {0xAA, 0x0B}), std::nullopt, "t1232AA0B\r"},
        FrameCase{"ExtendedAsTheAdapterReportsIt", Received(0x04, 0x1F334455, 0, 1, {0x00}), std::nullopt,
                  "T1F334455100\r"},
        FrameCase{"StandardRemote", Received(0, 0x456, 0x02, 4, {}), std::nullopt, "r4564\r"},
        FrameCase{"ExtendedRemote", Received(0x04, 0x18FEEE00, 0x02, 0, {}), std::nullopt, "R18FEEE000\r"},
        FrameCase{"RemoteShowsNoDataEvenIfTheRecordHasSome", Received(0, 0x456, 0x02, 2, {1, 2}), std::nullopt,
                  "r4562\r"},
        FrameCase{"LengthAboveEightIsEightBytes", Received(0, 0x7FF, 0, 15, {1, 2, 3, 4, 5, 6, 7, 8}), std::nullopt,
                  "t7FF80102030405060708\r"},
        FrameCase{"IdentifierCutToItsWidth", Received(0, 0xFFFF, 0, 0, {}), std::nullopt, "t7FF0\r"},
        FrameCase{"ExtendedCutTo29Bits", Received(0x04, 0xFFFFFFFF, 0, 0, {}), std::nullopt, "T1FFFFFFF0\r"},
        FrameCase{"StampZero", Received(0, 0x123, 0, 1, {0x11}), 0u,
                  "t123111"
                  "0000\r"},
        FrameCase{"StampLargest", Received(0, 0x123, 0, 0, {}), 59999u, "t1230EA5F\r"},
        FrameCase{"StampWraps", Received(0, 0x123, 0, 0, {}), 60001u, "t12300001\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest line has the letter, 8 identifier digits, 1 length digit and 16 data digits, 26
// characters in all, and a stamp adds 4. The constants leave out the carriage return, hence the +
// 1.
TEST(SlcanFrameFormat, TheLongestLinesKeepWithinTheKernelsLimits) {
    const CANMessage longest = Received(0x04, 0x1FFFFFFF, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(FormatSlcanFrame(longest, std::nullopt).size(), kSlcanFrameLineMax + 1);
    EXPECT_EQ(FormatSlcanFrame(longest, 59999u).size(), kSlcanStampedLineMax + 1);
}

TEST(SlcanFrameFormat, EveryFormattedFrameParsesBackToTheSameFrame) {
    // Every kind and length: the line a client gets is one it could send.
    for (uint16_t ide : {0, 0x04}) {
        for (uint16_t rtr : {0, 0x02}) {
            for (uint16_t dlc = 0; dlc <= 8; ++dlc) {
                const CANMessage sent = Received(ide, ide ? 0x1ABCDEF0 : 0x5A5, rtr, dlc, {9, 8, 7, 6, 5, 4, 3, 2});
                std::string line = FormatSlcanFrame(sent, std::nullopt);
                // ParseSlcanLine expects a line without its end, so the carriage return is taken
                // off.
                line.pop_back();
                const SlcanRequest back = ParseSlcanLine(line);
                ASSERT_EQ(back.kind, SlcanKind::kFrame) << line;
                // The flags do not come back as the same bytes: a report's 0x04 and 0x02 return as
                // 1, the form used for sending.
                EXPECT_EQ(back.frame.IDE, ide ? 1 : 0);
                EXPECT_EQ(back.frame.RTR, rtr ? 1 : 0);
                EXPECT_EQ(back.frame.ID, sent.ID);
                EXPECT_EQ(back.frame.DLC, dlc);
                // The record has eight data bytes whatever its length, so the comparison stops at
                // dlc. A remote line has no data digits, so its bytes come back as zeros.
                for (uint16_t i = 0; i < dlc; ++i) EXPECT_EQ(back.frame.Data[i], rtr ? 0 : sent.Data[i]) << line;
            }
        }
    }
}

// The last value does not fit in 32 bits, so the remainder, 9012, must be taken before the count
// is narrowed.
TEST(SlcanStamp, CountsMillisecondsAndWrapsAt60000) {
    EXPECT_EQ(SlcanStamp(0), 0u);
    EXPECT_EQ(SlcanStamp(59999), 59999u);
    EXPECT_EQ(SlcanStamp(60000), 0u);
    EXPECT_EQ(SlcanStamp(123456789012), 123456789012ull % 60000);
}

// The two versions differ in their number base: V shows the last two decimal digits of each part,
// so 123 becomes 23, while v shows a minor version of 42 in hex as 2A.
TEST(SlcanAnswerTexts, FlagsAndVersionsHaveTheirFixedShapes) {
    EXPECT_EQ(FormatSlcanFlags(0), "F00\r");
    EXPECT_EQ(FormatSlcanFlags(0x8B), "F8B\r");
    EXPECT_EQ(FormatSlcanVersion(1, 8), "V0108\r");
    EXPECT_EQ(FormatSlcanVersion(12, 34), "V1234\r");
    EXPECT_EQ(FormatSlcanVersion(123, 5), "V2305\r");  // decimal digits only, whatever comes
    EXPECT_EQ(FormatSlcanFirmwareVersion(1, 8), "v0108\r");
    EXPECT_EQ(FormatSlcanFirmwareVersion(1, 42), "v012A\r");
}

}  // namespace
}  // namespace tqr7300::tool
