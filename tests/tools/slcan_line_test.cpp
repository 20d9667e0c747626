/*
 * Checks the path from raw bytes to a request in its two stages. SlcanLineSplitter cuts a byte
 * stream into lines, and ParseSlcanLine turns one line, without its line end, into a SlcanRequest
 * that has a kind and either a value or a CAN frame. The parser is tested with tables of single
 * lines. The splitter tests feed one object several times, because it keeps an unfinished line and
 * the dropping of an overlong one between calls.
 */
#include "slcan_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// Commands without an argument are expected to give the value 0, and so are the malformed lines in
// the table, so no digits read before an error may remain in value.
struct GoodLine {
    const char* name;
    const char* text;
    SlcanKind kind;
    uint32_t value;
};
std::ostream& operator<<(std::ostream& out, const GoodLine& c) {
    return out << '"' << c.text << '"';
}

class SlcanCommandLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(SlcanCommandLines, ParseIntoTheirKindAndValue) {
    const GoodLine& c = GetParam();
    const SlcanRequest request = ParseSlcanLine(c.text);
    EXPECT_EQ(request.kind, c.kind);
    EXPECT_EQ(request.value, c.value);
}

// The parser judges the shape of a line, not whether the adapter supports it: S9, Z2 and Q2 parse,
// and it is the responder that refuses S9. The argument has a fixed width, one decimal digit for S
// and four hex digits for s and W, so S10 and W2D0 are malformed. Hex digits may be of either
// case, as mFFFFffff shows.
INSTANTIATE_TEST_SUITE_P(
    Commands, SlcanCommandLines,
    ::testing::Values(
        GoodLine{"Empty", "", SlcanKind::kEmpty, 0}, GoodLine{"Open", "O", SlcanKind::kOpen, 0},
        GoodLine{"ListenOnly", "L", SlcanKind::kListenOnly, 0}, GoodLine{"Close", "C", SlcanKind::kClose, 0},
        GoodLine{"SpeedSix", "S6", SlcanKind::kSpeed, 6}, GoodLine{"SpeedNine", "S9", SlcanKind::kSpeed, 9},
        GoodLine{"BitTiming", "s031C", SlcanKind::kBitTiming, 0x031C},
        GoodLine{"Flags", "F", SlcanKind::kStatusFlags, 0}, GoodLine{"Version", "V", SlcanKind::kVersion, 0},
        GoodLine{"FirmwareVersion", "v", SlcanKind::kFirmwareVersion, 0},
        GoodLine{"SerialNumber", "N", SlcanKind::kSerialNumber, 0},
        GoodLine{"StampsOn", "Z1", SlcanKind::kTimestamps, 1}, GoodLine{"StampsOff", "Z0", SlcanKind::kTimestamps, 0},
        GoodLine{"RegisterWrite", "W2D00", SlcanKind::kRegisterWrite, 0x2D00},
        GoodLine{"AcceptanceCode", "M00000000", SlcanKind::kAcceptanceCode, 0},
        GoodLine{"AcceptanceMask", "mFFFFffff", SlcanKind::kAcceptanceMask, 0xFFFFFFFF},
        GoodLine{"AutoPoll", "X1", SlcanKind::kAutoPoll, 1}, GoodLine{"AutoStart", "Q2", SlcanKind::kAutoStart, 2},
        GoodLine{"Poll", "P", SlcanKind::kPoll, 0}, GoodLine{"PollAll", "A", SlcanKind::kPollAll, 0},
        GoodLine{"LineBaud", "U1", SlcanKind::kLineBaud, 1},
        // Malformed: extra or missing characters, bad digits, unknown letters.
        GoodLine{"OpenWithMore", "O1", SlcanKind::kMalformed, 0},
        GoodLine{"SpeedWithoutDigit", "S", SlcanKind::kMalformed, 0},
        GoodLine{"SpeedTwoDigits", "S10", SlcanKind::kMalformed, 0},
        GoodLine{"SpeedLetter", "SA", SlcanKind::kMalformed, 0}, GoodLine{"StampsTwo", "Z2", SlcanKind::kTimestamps, 2},
        GoodLine{"RegisterShort", "W2D0", SlcanKind::kMalformed, 0},
        GoodLine{"MaskNotHex", "m0000000G", SlcanKind::kMalformed, 0},
        GoodLine{"Unknown", "K", SlcanKind::kMalformed, 0}, GoodLine{"LeadingBlank", " O", SlcanKind::kMalformed, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The length is given to the string constructor because a plain literal would end at the NUL, and
// the test would then parse the valid lines O and t1230.
TEST(SlcanLine, ANulInsideALineMakesItMalformed) {
    EXPECT_EQ(ParseSlcanLine(std::string("O\0", 2)).kind, SlcanKind::kMalformed);
    EXPECT_EQ(ParseSlcanLine(std::string("t1230\0", 6)).kind, SlcanKind::kMalformed);
}

// The expected ide and rtr are 1 for extended and remote, the form used for sending and not the
// bytes of an adapter's report.
struct FrameLine {
    const char* name;
    const char* text;
    uint16_t ide;
    uint32_t id;
    uint16_t rtr;
    uint16_t dlc;
    std::vector<uint8_t> data;
};
std::ostream& operator<<(std::ostream& out, const FrameLine& c) {
    return out << '"' << c.text << '"';
}

class SlcanFrameLines : public ::testing::TestWithParam<FrameLine> {};

TEST_P(SlcanFrameLines, ParseIntoARecordReadyForSending) {
    const FrameLine& c = GetParam();
    const SlcanRequest request = ParseSlcanLine(c.text);
    // The frame fields are checked for kFrame alone, so the test stops here if the line was taken
    // for something else.
    ASSERT_EQ(request.kind, SlcanKind::kFrame);
    EXPECT_EQ(request.frame.IDE, c.ide);
    EXPECT_EQ(request.frame.ID, c.id);
    EXPECT_EQ(request.frame.RTR, c.rtr);
    EXPECT_EQ(request.frame.DLC, c.dlc);
    // Goes over all eight bytes, not just the DLC, so bytes the line did not give must be zero.
    // For R18FEEE008 that means eight zeros, although the length is 8.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(request.frame.Data[i], i < c.data.size() ? c.data[i] : 0) << i;
}

// A standard identifier has three hex digits and an extended one eight, then comes one length
// digit and two digits per data byte. So t1232aaBB reads as 0x123, length 2, bytes AA and BB, and
// T1F33445510F as 0x1F334455, length 1, byte 0F. A remote line ends after its length digit.
INSTANTIATE_TEST_SUITE_P(
    Frames, SlcanFrameLines,
    ::testing::Values(FrameLine{"StandardEmpty", "t0000", 0, 0x000, 0, 0, {}},
                      FrameLine{"StandardTwoBytes", "t1232aaBB", 0, 0x123, 0, 2, {0xAA, 0xBB}},
                      FrameLine{"StandardHighest", "t7FF80102030405060708", 0, 0x7FF, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
                      FrameLine{"ExtendedOneByte", "T1F33445510F", 1, 0x1F334455, 0, 1, {0x0F}},
                      FrameLine{"ExtendedHighest", "T1FFFFFFF0", 1, 0x1FFFFFFF, 0, 0, {}},
                      FrameLine{"StandardRemote", "r4564", 0, 0x456, 1, 4, {}},
                      FrameLine{"ExtendedRemote", "R18FEEE008", 1, 0x18FEEE00, 1, 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFrame {
    const char* name;
    const char* text;
};
std::ostream& operator<<(std::ostream& out, const BadFrame& c) {
    return out << '"' << c.text << '"';
}

class SlcanBadFrameLines : public ::testing::TestWithParam<BadFrame> {};

TEST_P(SlcanBadFrameLines, AreMalformed) {
    EXPECT_EQ(ParseSlcanLine(GetParam().text).kind, SlcanKind::kMalformed);
}

// 0x800 is one above the highest standard identifier, and 0x20000000 one above the highest
// extended one. T1234560 has seven digits where eight for the identifier and one for the length
// are needed. The sign in t-120 matters because library conversions such as strtoul accept one, so
// a parser must check that each character is a hex digit.
INSTANTIATE_TEST_SUITE_P(Frames, SlcanBadFrameLines,
                         ::testing::Values(BadFrame{"StandardIdAbove7FF", "t8000"},
                                           BadFrame{"ExtendedIdAbove29Bits", "T200000000"},
                                           BadFrame{"LengthNine", "t1239000000000000000000"},
                                           BadFrame{"LengthLetter", "t123A"}, BadFrame{"MissingLength", "t123"},
                                           BadFrame{"ShortId", "t12"}, BadFrame{"MissingDataDigits", "t1232AAB"},
                                           BadFrame{"ExtraDataDigits", "t1231AABB"},
                                           BadFrame{"OddDigitAfterData", "t1231AAB"}, BadFrame{"NotHexData", "t1231GG"},
                                           BadFrame{"NotHexId", "t12G0"}, BadFrame{"RemoteWithData", "r1231AA"},
                                           BadFrame{"ExtendedShortId", "T1234560"}, BadFrame{"SignInId", "t-120"},
                                           BadFrame{"OverLongLine",
                                                    "t1230000000000000000000000000000000000000000000000000000000000000"
                                                    "00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns the lines completed by this one call. The splitter comes in by reference, so an
// unfinished line stays in it for the next call.
std::vector<SlcanLineSplitter::Line> Split(SlcanLineSplitter& splitter, const std::string& bytes) {
    std::vector<SlcanLineSplitter::Line> lines;
    splitter.Feed(bytes.data(), bytes.size(), lines);
    return lines;
}

// Replaces an overlong report by a marker text, so that one list comparison checks both the order
// of the lines and where the overflow was reported.
std::vector<std::string> Texts(const std::vector<SlcanLineSplitter::Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.overlong ? "<overlong>" : line.text);
    return texts;
}

TEST(SlcanLineSplitter, SeveralLinesInOneWriteComeOutInOrder) {
    SlcanLineSplitter splitter;
    EXPECT_EQ(Texts(Split(splitter, "C\rS6\rO\r")), (std::vector<std::string>{"C", "S6", "O"}));
}

// The carriage return in the third piece completes the first line, while the t4 behind it is held
// back and joined with 560 from the next call.
TEST(SlcanLineSplitter, ALineInPiecesComesOutOnceComplete) {
    SlcanLineSplitter splitter;
    EXPECT_TRUE(Split(splitter, "t12").empty());
    EXPECT_TRUE(Split(splitter, "32A").empty());
    EXPECT_EQ(Texts(Split(splitter, "ABB\rt4")), (std::vector<std::string>{"t1232AABB"}));
    EXPECT_EQ(Texts(Split(splitter, "560\r")), (std::vector<std::string>{"t4560"}));
}

// Either character ends a line, so the pair leaves an empty line between O and F. The responder
// gives no reply to an empty line, so a client that sends both characters gets no extra answer.
TEST(SlcanLineSplitter, CarriageReturnAndLineFeedGiveOneLineAndAnEmptyOne) {
    SlcanLineSplitter splitter;
    EXPECT_EQ(Texts(Split(splitter, "O\r\nF\n")), (std::vector<std::string>{"O", "", "F"}));
}

// The limit counts the text without its line end: kSlcanMaxLineLength characters and a carriage
// return still come out whole.
TEST(SlcanLineSplitter, ALineOfTheLimitPassesAndOneMoreIsReportedOnceAndDropped) {
    SlcanLineSplitter splitter;
    const std::string longest(kSlcanMaxLineLength, 'x');
    EXPECT_EQ(Texts(Split(splitter, longest + "\r")), (std::vector<std::string>{longest}));
    // Reported as soon as it runs over, once, however long it goes on.
    EXPECT_EQ(Texts(Split(splitter, longest + "yy")), (std::vector<std::string>{"<overlong>"}));
    // Longer than the limit again, yet there is no second report: after the first one the splitter
    // discards bytes until a line end arrives.
    EXPECT_TRUE(Split(splitter, std::string(500, 'z')).empty());
    // Its end ends the dropping without a line of its own; the next is whole.
    EXPECT_EQ(Texts(Split(splitter, "\rV\r")), (std::vector<std::string>{"V"}));
}

}  // namespace
}  // namespace tqr7300::tool
