// The Tracker page's text conversions where their edge cases are easier to
// reach than through the page: address texts, port texts and cutting texts
// to their buffers.
#include "tracker_values.h"

#include <gtest/gtest.h>

namespace {

using namespace tracker;

TEST(TrackerValues, AddressTextsAreReadAsScanfReadsFourNumbers) {
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> fields;
    };
    const Case cases[] = {
        {"10.0.0.1", {10, 0, 0, 1}},
        {" 1. 2.\t3.4", {1, 2, 3, 4}},  // blanks before a number are skipped
        {"1 .2.3.4", {1, 0, 0, 0}},     // but a dot must follow the number at once
        {"1..2.3", {1, 0, 0, 0}},
        {"+5.-0.7", {5, 0, 7, 0}},
        {"4294967297.0.0.1", {1, 0, 0, 1}},                 // only the low 8 bits count
        {"99999999999999999999999.1.2.3", {255, 1, 2, 3}},  // 10^23 - 1 ends in eight one bits
        {"1.2.3.4.5", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressFieldsFromText(c.text), c.fields) << c.text;
    }
}

TEST(TrackerValues, TextsAreCutWithoutSplittingACharacter) {
    EXPECT_EQ(CutUtf8("abc", 3), "abc");
    EXPECT_EQ(CutUtf8("abcd", 3), "abc");
    EXPECT_EQ(CutUtf8("ab\xC3\xA9", 3), "ab");  // é would need bytes 3 and 4
    EXPECT_EQ(CutUtf8("a\xE2\x82\xAC"
                      "b",
                      3),
              "a");  // € takes three bytes
    EXPECT_EQ(CutUtf8("a\xE2\x82\xAC"
                      "b",
                      4),
              "a\xE2\x82\xAC");
    EXPECT_EQ(CutUtf8("\xF0\x9F\x9A\x97", 3), "");
    EXPECT_EQ(CutUtf16(u"abcd", 3), u"abc");
    EXPECT_EQ(CutUtf16(u"ab\U0001F697", 3), u"ab");  // a surrogate pair stays whole
    EXPECT_EQ(CutUtf16(u"ab\U0001F697", 4), u"ab\U0001F697");
}

TEST(TrackerValues, BufferTextsEndAtTheirFirstZeroOrAtTheBuffersEnd) {
    const char bytes[6] = {'a', 'b', '\0', 'c', 'd', 'e'};
    EXPECT_EQ(TextInBuffer(bytes, sizeof bytes), "ab");
    const char full[4] = {'w', 'x', 'y', 'z'};
    EXPECT_EQ(TextInBuffer(full, sizeof full), "wxyz");
    const char16_t units[3] = {u'\u00B0', u'C', u'!'};
    EXPECT_EQ(TextInBuffer(units, 3), u"\u00B0C!");
    EXPECT_EQ(TextInBuffer(units, 0), u"");
}

}  // namespace
