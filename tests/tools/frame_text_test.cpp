/*
 * Checks the text forms of CAN frames in both directions: bare frames such as 123#11, and log
 * lines that put a time stamp and an interface name before the frame. Tables of accepted and
 * refused text run through shared parameterised bodies; a refusal is an empty optional plus a
 * message. ClassifyLogLine is tested apart, as it also separates lines to pass over from lines to
 * refuse. Parsed frames carry 1 in IDE and RTR while the adapter's carry 0x04 and 0x02, and the
 * formatter must take both.
 */
#include "frame_text.h"

#include "received_message.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// The length is held apart from the data because a remote frame has one without the other: 7FF#R8
// has a dlc of 8 and no bytes. The flags are given as the parser sets them, 0 or 1.
struct GoodFrame {
    const char* name;
    const char* text;
    uint16_t ide;
    uint32_t id;
    uint16_t rtr;
    std::vector<uint8_t> data;
    uint16_t dlc;
};
std::ostream& operator<<(std::ostream& out, const GoodFrame& c) {
    return out << '"' << c.text << '"';
}

class GoodFrameText : public ::testing::TestWithParam<GoodFrame> {};

TEST_P(GoodFrameText, ParsesIntoASendableRecord) {
    const GoodFrame& c = GetParam();
    std::string error;
    const auto message = ParseFrameText(c.text, &error);
    ASSERT_TRUE(message) << error;
    EXPECT_EQ(message->IDE, c.ide);
    EXPECT_EQ(message->ID, c.id);
    EXPECT_EQ(message->RTR, c.rtr);
    EXPECT_EQ(message->DLC, c.dlc);
    // All eight bytes are compared, not just the first dlc, so the parser must leave the unused
    // ones zero. For 1F334455#00 that covers bytes 1 to 7.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(message->Data[i], i < c.data.size() ? c.data[i] : 0) << "byte " << i;
}

// The number of digits picks the kind of identifier, not its value: 123 is standard, while 0123 is
// extended with the same ID 0x123. An R without a digit means length 0.
INSTANTIATE_TEST_SUITE_P(
    Frames, GoodFrameText,
    ::testing::Values(GoodFrame{"StandardFourBytes", "123#DEADBEEF", 0, 0x123, 0, {0xDE, 0xAD, 0xBE, 0xEF}, 4},
                      GoodFrame{"ExtendedOneByte", "1F334455#00", 1, 0x1F334455, 0, {0x00}, 1},
                      GoodFrame{"StandardRemote", "123#R", 0, 0x123, 1, {}, 0},
                      GoodFrame{"RemoteWithLength", "7FF#R8", 0, 0x7FF, 1, {}, 8},
                      GoodFrame{"NoData", "001#", 0, 0x001, 0, {}, 0},
                      GoodFrame{"EightBytesWithDots",
                                "7FF#11.22.33.44.55.66.77.88",
                                0,
                                0x7FF,
                                0,
                                {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},
                                8},
                      GoodFrame{"LowerCaseHex", "0ab#ff", 0, 0xAB, 0, {0xFF}, 1},
                      GoodFrame{"FourDigitsAreExtended", "0123#01", 1, 0x123, 0, {0x01}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadText {
    const char* name;
    const char* text;
    const char* messagePart;  // the error names the input and why
};
std::ostream& operator<<(std::ostream& out, const BadText& c) {
    return out << '"' << c.text << '"';
}

class BadFrameText : public ::testing::TestWithParam<BadText> {};

TEST_P(BadFrameText, IsRefusedWithAMessageNamingTheText) {
    std::string error;
    EXPECT_FALSE(ParseFrameText(GetParam().text, &error));
    EXPECT_NE(error.find(GetParam().text), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// The identifier limits are tried one step beyond: 800 follows 7FF, the largest 11-bit value, and
// 20000000 follows 1FFFFFFF, the largest 29-bit value. In 123#112 the last 2 has no partner. A
// second # gets its own message about CAN FD instead of the one about pairs.
INSTANTIATE_TEST_SUITE_P(Frames, BadFrameText,
                         ::testing::Values(BadText{"NoHash", "123DEADBEEF", "no '#'"},
                                           BadText{"EmptyId", "#11", "no identifier"},
                                           BadText{"StandardAbove7FF", "800#11", "above 7FF"},
                                           BadText{"ExtendedAbove29Bits", "20000000#11", "above 1FFFFFFF"},
                                           BadText{"NineDigitId", "123456789#11", "more than 8 digits"},
                                           BadText{"NotHexId", "12G#11", "not hexadecimal"},
                                           BadText{"OddDataDigits", "123#112", "pairs"},
                                           BadText{"NotHexData", "123#ZZ", "pairs"},
                                           BadText{"NineBytes", "123#112233445566778899", "more than 8"},
                                           BadText{"RemoteLengthNine", "123#R9", "R0..R8"},
                                           BadText{"DotAlone", "123#.", "between two data bytes"},
                                           BadText{"DotFirst", "123#.11", "between two data bytes"},
                                           BadText{"DotLast", "123#11.", "between two data bytes"},
                                           BadText{"TwoDots", "123#11..22", "between two data bytes"},
                                           BadText{"CanFd", "123##0112", "CAN FD"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A log line's control characters reach the terminal only escaped.
TEST(LogLine, RefusalsShowControlCharactersEscaped) {
    std::string error;
    EXPECT_FALSE(ParseLogLine("(1.0) can0 123#1\x1b[2J\a", &error));
    // The escape byte 0x1B and the bell 0x07 must each appear as four printable characters with
    // upper case hex digits, while the printable [2J stays as it is.
    EXPECT_NE(error.find("\"123#1\\x1B[2J\\x07\""), std::string::npos) << error;
    EXPECT_FALSE(ParseLogLine("(1.0) can0 123#11 \x1b]0;owned\x07", &error));
    EXPECT_EQ(error, "trailing text \"\\x1B]0;owned\\x07\" after the frame");
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison, so they
    // are caught too.
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << error;
}

TEST(FormatFrameText, UsesThreeDigitsForStandardAndEightForExtendedIds) {
    // The arguments of Received are IDE, ID, RTR, DLC and the data, in that order.
    EXPECT_EQ(FormatFrameText(Received(0, 0x0C0, 0, 2, {0x01, 0xAB})), "0C0#01AB");
    EXPECT_EQ(FormatFrameText(Received(0x04, 0x18FEEE00, 0, 1, {0x7F})), "18FEEE00#7F");
}

TEST(FormatFrameText, ShowsRemoteFramesAsRWithTheirLength) {
    // The adapter reports remote frames with frame type 0x02.
    EXPECT_EQ(FormatFrameText(Received(0, 0x123, 0x02, 0, {})), "123#R");
    // The ID 0x1F would fit three digits, but written that way it would read back as a standard
    // frame. Only a length other than 0 is written after the R.
    EXPECT_EQ(FormatFrameText(Received(0x04, 0x1F, 0x02, 4, {})), "0000001F#R4");
}

TEST(FormatFrameText, ShowsNoMoreThanEightBytesWhateverTheLengthCode) {
    // The length code goes up to 15, but a classic frame has eight data bytes; without the cap the
    // formatter would read beyond them.
    EXPECT_EQ(FormatFrameText(Received(0, 0x1, 0, 15, {1, 2, 3, 4, 5, 6, 7, 8})), "001#0102030405060708");
}

TEST(LogLine, FormatsSecondsAndSixDigitMicroseconds) {
    // The stamp splits into 1700000000 seconds and 42 microseconds. The zeros in front of 42
    // matter, because .42 would mean 420000 microseconds.
    EXPECT_EQ(FormatLogLine(1700000000000042, "tqr0", Received(0, 0x123, 0, 4, {0x11, 0x22, 0x33, 0x44})),
              "(1700000000.000042) tqr0 123#11223344");
}

TEST(LogLine, ReadsBackWhatItWrote) {
    // Bytes below 0x10 test the padding as well: written as A, B and C instead of 0A, 0B and 0C,
    // they would not read back as three bytes.
    const CANMessage sent = Received(1, 0x18FEEE00, 0, 3, {0xA, 0xB, 0xC});
    std::string error;
    const auto record = ParseLogLine(FormatLogLine(1234567890123456, "tqr0", sent), &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->microseconds, 1234567890123456);
    EXPECT_EQ(record->interfaceName, "tqr0");
    EXPECT_EQ(record->message.ID, 0x18FEEE00u);
    EXPECT_EQ(record->message.IDE, 1);
    EXPECT_EQ(record->message.DLC, 3);
    EXPECT_EQ(record->message.Data[2], 0xC);
}

TEST(LogLine, AcceptsOtherToolsFractionsAndATrailingFlag) {
    std::string error;
    const auto shortFraction = ParseLogLine("(12.5) can0 123#", &error);
    ASSERT_TRUE(shortFraction) << error;
    // The fraction is scaled by its number of digits, so .5 is 500000 microseconds and not 5.
    EXPECT_EQ(shortFraction->microseconds, 12500000);
    const auto nanoseconds = ParseLogLine("(12.123456789) vcan0 7FF#01 R", &error);
    ASSERT_TRUE(nanoseconds) << error;
    // Digits past the sixth are cut off, not rounded: .123456789 gives 123456, where rounding
    // would give 123457.
    EXPECT_EQ(nanoseconds->microseconds, 12123456);
    EXPECT_EQ(nanoseconds->message.ID, 0x7FFu);
}

TEST(LogLine, TwelveDigitSecondsAreTheLargestTimeStamp) {
    std::string error;
    // Twelve digits of seconds and six of fraction make at most 18 digits, which fits a signed
    // 64-bit number. The rule counts digits: the next second has 13 and is refused, although its
    // microseconds, 10^18, would still fit.
    const auto record = ParseLogLine("(999999999999.999999) can0 123#11", &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->microseconds, 999999999999999999);
    EXPECT_FALSE(ParseLogLine("(1000000000000.000000) can0 123#11", &error));
    EXPECT_NE(error.find("more than 12 digits of seconds"), std::string::npos) << error;
}

struct LineOfALog {
    const char* name;
    const char* line;
    LogLineKind kind;
};
std::ostream& operator<<(std::ostream& out, const LineOfALog& c) {
    return out << '"' << c.line << '"';
}

class PlayerLine : public ::testing::TestWithParam<LineOfALog> {};

// As can-utils' player: comments, blank lines and error frames are passed
// over, frames are sent, anything else is refused.
TEST_P(PlayerLine, IsSentSkippedOrRefusedAsAPlayerDoes) {
    LogRecord record;
    std::string error;
    EXPECT_EQ(ClassifyLogLine(GetParam().line, record, &error), GetParam().kind) << error;
    // A message goes with kBad and with no other kind, so lines that are passed over must leave
    // the string empty.
    EXPECT_EQ(error.empty(), GetParam().kind != LogLineKind::kBad) << error;
}

// An error frame needs eight digits with the bit 0x20000000 set, as in 20000080 and 2000000C. In
// 40000000 a different bit above the 29 is set, so the line is bad, and 200 with three digits is a
// plain standard ID. A # counts as a comment only as the first character after any blanks.
INSTANTIATE_TEST_SUITE_P(
    LogLines, PlayerLine,
    ::testing::Values(LineOfALog{"Frame", "(1.000000) can0 123#11", LogLineKind::kFrame},
                      LineOfALog{"Blank", "", LogLineKind::kBlankOrComment},
                      LineOfALog{"Spaces", " \t ", LogLineKind::kBlankOrComment},
                      LineOfALog{"Comment", "# recorded on the test bench", LogLineKind::kBlankOrComment},
                      LineOfALog{"IndentedComment", "  #(1.0) can0 123#11", LogLineKind::kBlankOrComment},
                      LineOfALog{"ErrorFrame", "(1.000000) can0 20000080#0000000000000000", LogLineKind::kErrorFrame},
                      LineOfALog{"ErrorFrameWithClass", "(1.000000) can0 2000000C#00", LogLineKind::kErrorFrame},
                      LineOfALog{"RemoteFlagIsNoErrorFrame", "(1.000000) can0 40000000#", LogLineKind::kBad},
                      LineOfALog{"ErrorFlagWithThreeDigits", "(1.000000) can0 200#00", LogLineKind::kFrame},
                      LineOfALog{"NoTimeStamp", "can0 123#11", LogLineKind::kBad}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadLine {
    const char* name;
    const char* line;
};
std::ostream& operator<<(std::ostream& out, const BadLine& c) {
    return out << '"' << c.line << '"';
}

class BadLogLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLogLine, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(ParseLogLine(GetParam().line, &error));
    // The wording is left open here; the table only asks that some reason is given.
    EXPECT_FALSE(error.empty());
}

// In microseconds, 9223372036855 seconds is just above the signed 64-bit limit of
// 9223372036854775807, and the 19 nines exceed it even before scaling. Ten fraction digits are one
// more than the nine accepted above. ParseLogLine refuses an error frame that ClassifyLogLine
// would pass over, so a reader that wants to skip such lines has to classify them. After the frame
// one flag may follow, and nothing after that.
INSTANTIATE_TEST_SUITE_P(LogLines, BadLogLine,
                         ::testing::Values(BadLine{"NoTimeStamp", "tqr0 123#11"},
                                           BadLine{"NoFraction", "(12) tqr0 123#11"},
                                           BadLine{"LettersInTime", "(12.x5) tqr0 123#11"},
                                           BadLine{"NoFrame", "(12.000001) tqr0"},
                                           BadLine{"BadFrame", "(12.000001) tqr0 123#1"},
                                           BadLine{"ThirteenDigitSeconds", "(9223372036855.000000) can0 123#11"},
                                           BadLine{"NineteenDigitSeconds", "(9999999999999999999.0) can0 123#11"},
                                           BadLine{"TenDigitFraction", "(1.0000000001) can0 123#11"},
                                           BadLine{"ErrorFrameAsAFrame", "(1.000000) can0 20000080#0000000000000000"},
                                           BadLine{"TextAfterTheFrame", "(1.000000) can0 123#11 junk"},
                                           BadLine{"TextAfterTheDirection", "(1.000000) can0 123#11 R x"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tqr7300::tool
