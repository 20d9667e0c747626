#include "hex_text.h"

#include "case_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>

namespace {

struct HexCase {
    const char* text;
    std::uint32_t expected;  // bit pattern of the signed result
};

std::ostream& operator<<(std::ostream& out, const HexCase& c) {
    return out << '"' << c.text << "\" is 0x" << std::uppercase << std::hex << c.expected;
}

class HexTextToValueTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTextToValueTest, ParsesLeniently) {
    const HexCase& c = GetParam();
    EXPECT_EQ(static_cast<std::uint32_t>(HexTextToValue(c.text)), c.expected) << "text \"" << c.text << "\"";
}

const HexCase kCases[] = {
    {"7FF", 0x7FF},
    {"7ff", 0x7FF},
    {"0x1A", 0x1A},  // 'x' is skipped but keeps its position
    {"1 2", 0x102},  // a blank occupies a position
    {"G", 0x0},
    {"123456789", 0x23456789},  // only the last eight positions count
    {"FFFFFFFF", 0xFFFFFFFF},
    {"", 0x0},
    {"00000000", 0x0},
    {"-5", 0x5},  // a minus sign adds nothing
    {"aBcDeF", 0xABCDEF},
    {"12345678", 0x12345678},
    {"FFFFFFFFF", 0xFFFFFFFF},  // nine Fs: the first has weight 0
    {"1FF", 0x1FF},
    {"1 FF", 0x10FF},
    {"ZZZZZZZZ1", 0x1},
    {"1ZZZZZZZZ", 0x0},  // the digit sits at the ninth position from the end
    {"\xff"
     "1",
     0x1},  // bytes outside ASCII are not digits
};

INSTANTIATE_TEST_SUITE_P(Examples, HexTextToValueTest, ::testing::ValuesIn(kCases), tqr_test::PrintedCaseName{});

TEST(HexTextToValue, NullTextGivesZero) {
    EXPECT_EQ(HexTextToValue(nullptr), 0);
}

TEST(HexTextToValue, LongTextKeepsOnlyItsLastEightPositions) {
    // A long run of digits in front changes nothing, whatever its length.
    const std::string tail = "89ABCDEF";
    for (std::size_t prefix : {1u, 8u, 100u, 5000u}) {
        const std::string text = std::string(prefix, '7') + tail;
        EXPECT_EQ(static_cast<std::uint32_t>(HexTextToValue(text.c_str())), 0x89ABCDEFu) << prefix;
    }
}

}  // namespace
