// The "iButton" page: one key shown and stored, the 50-key list and the
// layout, inside the real main window against the simulated device. What it
// shares with the "RFID" page is in reader_page_test.cpp.
#include "accessory_test_fixture.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace device_test {
namespace {

using dlgkit::ControlKind;

// Ids differ from those of the G-Sensor page even where the names agree: 1037 is "Set" here and
// "Refresh" there.
constexpr int kStateBox = 1001;
constexpr int kKeyIndexCombo = 1032;
constexpr int kGetKeyButton = 1033;
constexpr int kSwitchCombo = 1034;
constexpr int kSetKeyButton = 1035;
constexpr int kSetControlButton = 1037;
constexpr int kRefreshButton = 1046;
constexpr int kKeyList = 1081;

// Upper-row (shown) and lower-row (stored) edit of each key byte, family
// code first, CRC last.
constexpr int kShownBox[8] = {1004, 1003, 1013, 1014, 1015, 1016, 1017, 1002};
// Index b means the same record byte in both tables, so kShownBox[b] and kStoredBox[b] form a
// column. The screen order differs from the record order at the ends: the CRC (byte 7) stands
// leftmost and the family code (byte 0) rightmost, with serial bytes 1 to 6 between them.
constexpr int kStoredBox[8] = {1007, 1006, 1008, 1009, 1010, 1011, 1012, 1005};

// Eight different bytes: family 0x01, serial 23 45 67 89 AB CD, CRC 0xEF.
const std::vector<std::uint8_t> kDistinctKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

class IButtonPageTest : public AccessoryPageTest {
protected:
    // Opening reads one key into the upper row and fills the list. A result forced before this
    // call therefore goes to that first single-key read, one forced afterwards to a later click.
    dlgkit::headless::DialogView OpenIButton() { return OpenPage(kTabIButton); }

    // Returns the upper row in record order, family code first and CRC last, not in the order seen
    // on screen.
    static std::vector<std::string> ShownRow(const dlgkit::headless::DialogView& page) {
        std::vector<std::string> texts;
        for (int id : kShownBox) {
            texts.push_back(page.Text(id));
        }
        return texts;
    }
};

TEST_F(IButtonPageTest, LayoutFollowsTheDialogUnits) {
    ForceBytes("GetiButtonKey", kDistinctKey);  // the first-time "Get iButton Key"
    auto page = OpenIButton();
    std::vector<PlacedControl> controls = {
        {kStateBox, ControlKind::Edit, "Enable", 39, 7, 40, 14, true},
        {kSwitchCombo, ControlKind::ComboBox, "Disable", 84, 8, 39, 271, false},
        {kSetControlButton, ControlKind::Button, "Set", 128, 7, 50, 14, false},
        {kKeyIndexCombo, ControlKind::ComboBox, "1", 72, 29, 34, 252, false},
        {kGetKeyButton, ControlKind::Button, "Get iButton Key", 113, 27, 61, 17, false},
        {kSetKeyButton, ControlKind::Button, "Set iButton Key", 113, 54, 61, 17, false},
        {kKeyList, ControlKind::ListView, "", 7, 77, 393, 150, false},
        {kRefreshButton, ControlKind::Button, "Refresh", 404, 77, 55, 27, false},
        {1002, ControlKind::Edit, "EF", 197, 30, 26, 14, true},
        {1004, ControlKind::Edit, "01", 433, 30, 26, 14, true},
        {1005, ControlKind::Edit, "", 197, 56, 26, 14, false},
        {1007, ControlKind::Edit, "", 433, 56, 26, 14, false},
    };
    // The six serial number boxes of each row, 22 units apart.
    for (int b = 1; b <= 6; ++b) {
        // Runs from 275 for byte 1 to 275 + 22 * 5 = 385 for byte 6.
        const int x = 275 + 22 * (b - 1);
        controls.push_back({kStoredBox[b], ControlKind::Edit, "", x, 56, 17, 14, false});
    }
    ExpectLayout(page, controls);
    for (int b = 1; b <= 6; ++b) {
        const dlgkit::PixelRect shown = page.Rect(kShownBox[b]);
        const dlgkit::PixelRect stored = page.Rect(kStoredBox[b]);
        // The serial boxes of the upper row are not in the layout table. They are tied to the
        // lower row instead: same left edge, but read-only.
        EXPECT_EQ(shown.left, stored.left) << "byte " << b;
        EXPECT_TRUE(page.IsReadOnly(kShownBox[b])) << "byte " << b;
    }

    std::vector<std::string> indexes;
    // The labels count from 1 while the device counts keys from 0, so the combo position, not its
    // text, matches the device index: position 49 reads "50".
    for (int i = 1; i <= 50; ++i) {
        indexes.push_back(std::to_string(i));
    }
    EXPECT_EQ(page.Items(kKeyIndexCombo), indexes);
    EXPECT_EQ(page.Items(kSwitchCombo), (std::vector<std::string>{"Disable", "Enable"}));
    const auto columns = page.Columns(kKeyList);
    ASSERT_EQ(columns.size(), 4u);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Num", 40}, {"CRC", 40}, {"Serial number", 120}, {"Family", 50}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(columns[i].heading, expected[i].first);
        EXPECT_EQ(columns[i].width, expected[i].second);
    }
}

TEST_F(IButtonPageTest, KeyIsShownAndListedInRecordOrder) {
    // This test needs the forced record in both the single-key read and the list read, so it
    // passes a third argument that the other tests leave out.
    ForceBytes("GetiButtonKey", kDistinctKey, 0);
    auto page = OpenIButton();

    EXPECT_EQ(ShownRow(page), (std::vector<std::string>{"01", "23", "45", "67", "89", "AB", "CD", "EF"}));
    const auto rows = page.Rows(kKeyList);
    ASSERT_EQ(rows.size(), 50u);
    // The columns turn the record round at its ends: byte 7 comes right after the number and byte
    // 0 last, while serial bytes 1 to 6 keep their order.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "EF", "23 45 67 89 AB CD", "01"}));
    // The page's buffer is zero-filled; only the first record was forced.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "00", "00 00 00 00 00 00", "00"}));
    EXPECT_EQ(ColumnOf(rows, 0).back(), "50");
}

TEST_F(IButtonPageTest, ListShowsEveryKeyOfTheDevice) {
    auto page = OpenIButton();
    const auto rows = page.Rows(kKeyList);
    ASSERT_EQ(rows.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE("key " + std::to_string(i));
        std::uint8_t key[8] = {};
        // Asks the device directly, one key at a time, so the expected row does not depend on how
        // the page reads or splits its records.
        ASSERT_EQ(GetiButtonKey(i, key, 1), 1);
        char serial[32];
        // Six pairs of digits, five blanks and the terminator take 18 of the 32 bytes.
        std::snprintf(serial, sizeof serial, "%02X %02X %02X %02X %02X %02X", key[1], key[2], key[3], key[4], key[5],
                      key[6]);
        char crc[4];
        char family[4];
        std::snprintf(crc, sizeof crc, "%02X", key[7]);
        std::snprintf(family, sizeof family, "%02X", key[0]);
        EXPECT_EQ(rows[i], (std::vector<std::string>{std::to_string(i + 1), crc, serial, family}));
    }
}

TEST_F(IButtonPageTest, LowerRowStoresExactlyTheRecordThatWasRead) {
    // Meant for the first read alone. The reads further down have to come from the device, or the
    // last comparison would prove nothing about storing.
    ForceBytes("GetiButtonKey", kDistinctKey);  // the first-time "Get iButton Key"
    auto page = OpenIButton();
    for (int b = 0; b < 8; ++b) {
        ASSERT_TRUE(page.TypeText(kStoredBox[b], page.Text(kShownBox[b])));
    }
    // The last position, so the store must follow the combo and not the key shown at opening, and
    // the upper end of the range is covered too.
    ASSERT_TRUE(page.PickItem(kKeyIndexCombo, 49));
    TQR7300Test_ClearLog();

    ASSERT_TRUE(page.Click(kSetKeyButton));
    // With eight different bytes, a swapped or dropped box changes this text.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"SetiButtonKey(49, {01 23 45 67 89 AB CD EF}, 1)"}));
    EXPECT_EQ(StatusText(), "Set iButton Key Success.");

    // Another key first, so that the upper row changes, then key 49 again
    // from the device.
    ASSERT_TRUE(page.PickItem(kKeyIndexCombo, 1));
    ASSERT_TRUE(page.Click(kGetKeyButton));
    // Fatal, because if the upper row still ended in EF here, the final comparison could pass
    // without key 49 being read back.
    ASSERT_NE(page.Text(kShownBox[7]), "EF");
    ASSERT_TRUE(page.PickItem(kKeyIndexCombo, 49));
    ASSERT_TRUE(page.Click(kGetKeyButton));
    // Filtered by function name, since the SetiButtonKey call is still in the log.
    EXPECT_EQ(LoggedCallsOf("GetiButtonKey"),
              (std::vector<std::string>{"GetiButtonKey(1, 1)", "GetiButtonKey(49, 1)"}));
    EXPECT_EQ(ShownRow(page), (std::vector<std::string>{"01", "23", "45", "67", "89", "AB", "CD", "EF"}));
}

// The name becomes the test's suffix. GoogleTest does not accept an empty name, and one of the
// typed texts is empty.
struct ByteTextCase {
    const char* name;
    const char* typed;
    const char* stored;
};
std::ostream& operator<<(std::ostream& out, const ByteTextCase& c) {
    return out << '"' << c.typed << "\" stores " << c.stored;
}

class IButtonByteTextTest : public IButtonPageTest, public ::testing::WithParamInterface<ByteTextCase> {};

TEST_P(IButtonByteTextTest, SerialBoxStoresTheLowByteOfItsText) {
    auto page = OpenIButton();
    ASSERT_TRUE(page.TypeText(kStoredBox[2], GetParam().typed));
    TQR7300Test_ClearLog();

    ASSERT_TRUE(page.Click(kSetKeyButton));

    // Box 2 fills the third byte and the seven empty boxes each store 00. Index 0 is the combo's
    // initial "1". The text follows the seven-character rule: "12345678" is read as 1234567 and
    // stores 67, "g5" stores 05.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{std::string("SetiButtonKey(0, {00 00 ") + GetParam().stored +
                                                       " 00 00 00 00 00}, 1)"}));
}

INSTANTIATE_TEST_SUITE_P(Texts, IButtonByteTextTest,
                         ::testing::Values(ByteTextCase{"Plain", "1F", "1F"}, ByteTextCase{"WithPrefix", "0x1F", "1F"},
                                           ByteTextCase{"ThreeDigits", "1FF", "FF"}, ByteTextCase{"Empty", "", "00"},
                                           ByteTextCase{"EightDigits", "12345678", "67"},
                                           ByteTextCase{"NonHexCharacter", "g5", "05"}),
                         [](const ::testing::TestParamInfo<ByteTextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(IButtonPageTest, FailedGetChangesOnlyTheFamilyBox) {
    auto page = OpenIButton();
    auto before = ShownRow(page);
    // If the family box already showed "?", the test would pass without the failed read having
    // changed anything.
    ASSERT_NE(before[0], "?");
    Force("GetiButtonKey", 0);

    ASSERT_TRUE(page.Click(kGetKeyButton));

    auto after = ShownRow(page);
    EXPECT_EQ(after[0], "?");
    // Patching the old row and comparing it whole shows that the seven other boxes keep the bytes
    // of the key read before.
    before[0] = "?";
    EXPECT_EQ(after, before);
    // Still the text from opening the page; a failed single-key read writes no status.
    EXPECT_EQ(StatusText(), "Get all iButton Control Success.");
}

TEST_F(IButtonPageTest, FailedStoreShowsTheFailureText) {
    auto page = OpenIButton();
    // Empty boxes still make up a complete record of zero bytes, so the failure comes from this
    // forced result and not from the input.
    Force("SetiButtonKey", 0);
    ASSERT_TRUE(page.Click(kSetKeyButton));
    EXPECT_EQ(StatusText(), "Set iButton Key Failed!!!");
}

}  // namespace
}  // namespace device_test
