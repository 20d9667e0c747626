// CString and the text conversions.
#include "dialog_kit/dialog_kit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextEncoding, Utf16ToUtf8) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    // The cases cover UTF-8 lengths from one to four bytes: ASCII takes one byte per character,
    // U+00B0 two, U+20AC three and U+1F600 four.
    const Case cases[] = {
        {u"", ""},
        {u"ASCII", "ASCII"},
        {u"30\u00B0", "30\xC2\xB0"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},                    // surrogate pair
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},  // unpaired surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dlgkit::Utf16ToUtf8(c.utf16), c.utf8);
        // The unpaired surrogate is left out of the way back: its UTF-8 form decodes to U+FFFD and
        // not to 0xD800, so that case cannot round-trip.
        if (c.utf8 != "\xEF\xBF\xBD") {
            EXPECT_EQ(dlgkit::Utf8ToUtf16(c.utf8), c.utf16);
        }
    }
    // The array has no terminator after 'c', so the conversion must stop at the 0 in the middle.
    const char16_t terminated[] = {u'a', u'b', 0, u'c'};
    EXPECT_EQ(dlgkit::Utf16ToUtf8(terminated), "ab");
    EXPECT_EQ(dlgkit::Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(dlgkit::SanitizeUtf8("ok"), "ok");
    // The literals are split because a hex escape takes in every hex digit that follows, and 'b'
    // is one.
    EXPECT_EQ(dlgkit::SanitizeUtf8("a\xFF"
                                   "b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(dlgkit::SanitizeUtf8("\xC2"), "\xEF\xBF\xBD");                  // cut short
    EXPECT_EQ(dlgkit::SanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
    EXPECT_EQ(dlgkit::Latin1ToUtf8("\xB0"), "\xC2\xB0");
    EXPECT_EQ(dlgkit::WideToUtf8(L"-5\u00B0C"),
              "-5\xC2\xB0"
              "C");
    EXPECT_EQ(dlgkit::Utf8ToWide("\xC2\xB0"), std::wstring(L"\u00B0"));
}

TEST(CStringTest, FormattingAndPieces) {
    CString s;
    s.Format("DLL ver %d.%d", 1, 8);
    EXPECT_EQ(s, "DLL ver 1.8");
    // The padding turns 3 into 03 and 47 into 047: 11 characters plus 9 give the length of 20
    // checked below.
    s.AppendFormat(" (%02d:%03d)", 3, 47);
    EXPECT_EQ(s, "DLL ver 1.8 (03:047)");
    EXPECT_EQ(s.GetLength(), 20);
    EXPECT_EQ(s.Left(3), "DLL");
    EXPECT_EQ(s.Right(4), "047)");
    EXPECT_EQ(s.Mid(4, 3), "ver");
    EXPECT_EQ(s.Mid(30), "");
    EXPECT_EQ(s.Left(-2), "");
    EXPECT_EQ(s.Find("ver"), 4);
    EXPECT_EQ(s.Find('Z'), -1);
    EXPECT_EQ(s.GetAt(99), '\0');

    CString padded("  7FF \t");
    // Trim changes the string itself; otherwise MakeLower would still return the blanks.
    EXPECT_EQ(padded.Trim(), "7FF");
    EXPECT_EQ(padded.MakeLower(), "7ff");
    EXPECT_EQ(padded.CompareNoCase("7FF"), 0);
    CString replaced("a-b-c");
    EXPECT_EQ(replaced.Replace("-", "::"), 2);
    EXPECT_EQ(replaced, "a::b::c");
    EXPECT_EQ(CString("x") + "y" + CString("z"), "xyz");

    CString buffer;
    // GetBuffer(16) must give room for 16 characters and the terminator, hence the 17.
    // ReleaseBuffer then takes the length from the terminator, so it is 3 and not 16.
    std::snprintf(buffer.GetBuffer(16), 17, "%s", "raw");
    buffer.ReleaseBuffer();
    EXPECT_EQ(buffer, "raw");
    EXPECT_EQ(buffer.GetLength(), 3);
}

TEST(CStringTest, LoadStringFindsRegisteredStrings) {
    // The string starts with text so that the failed load can be seen to empty it.
    CString s("stale");
    EXPECT_FALSE(s.LoadString(65000));
    EXPECT_TRUE(s.IsEmpty());
    {
        const dlgkit::StringResource text(65000, "&About X...");
        EXPECT_TRUE(s.LoadString(65000));
        EXPECT_EQ(s, "&About X...");
    }
    EXPECT_FALSE(s.LoadString(65000));  // registration ended with its object
}

}  // namespace
