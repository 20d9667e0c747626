// The "RFID" page: storing a card number, the 10-card list and the layout,
// inside the real main window against the simulated device. What it shares
// with the "iButton" page is in reader_page_test.cpp.
#include "accessory_test_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace device_test {
namespace {

using dlgkit::ControlKind;

// The control numbers are written out here instead of being taken from the page's class, so
// renumbering a control there makes these tests fail.
constexpr int kStateBox = 1001;
constexpr int kCardNumberBox = 1003;
constexpr int kCardIndexCombo = 1032;
constexpr int kSwitchCombo = 1034;
constexpr int kSetCardButton = 1035;
constexpr int kSetControlButton = 1037;
constexpr int kRefreshButton = 1046;
constexpr int kCardList = 1081;

// The texts count from 01 while the device counts from 0, so item 2 reads "03" and stands for the
// device's card 2.
const std::vector<std::string> kIndexTexts = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};

class RfidPageTest : public AccessoryPageTest {
protected:
    dlgkit::headless::DialogView OpenRfid() { return OpenPage(kTabRfid); }

    // The card numbers the device holds, read straight from it.
    static std::vector<std::string> DeviceCards() {
        // Ten records of 13 bytes each, 130 in all; record i starts at byte 13 * i. The buffer
        // starts zeroed.
        char records[10 * 13] = {};
        EXPECT_EQ(GetRFIDKey(0, records, 10), 1);
        std::vector<std::string> cards;
        for (int i = 0; i < 10; ++i) {
            // The text is copied up to the first zero, so a record must have one within its 13
            // bytes; without it the copy would run on into the next record.
            cards.emplace_back(records + 13 * i);
        }
        return cards;
    }
};

TEST_F(RfidPageTest, LayoutFollowsTheDialogUnits) {
    auto page = OpenRfid();
    // Places and sizes are in dialog units, and the texts are those after the first selection, so
    // "Enable" has already come from the device. The combos' heights of 272 and 253 include the
    // part that drops down, as usual on Windows.
    ExpectLayout(page, {
                           {kStateBox, ControlKind::Edit, "Enable", 34, 7, 40, 14, true},
                           {kSwitchCombo, ControlKind::ComboBox, "Disable", 80, 7, 39, 272, false},
                           {kSetControlButton, ControlKind::Button, "Set", 125, 7, 50, 14, false},
                           {kCardIndexCombo, ControlKind::ComboBox, "01", 53, 34, 48, 253, false},
                           {kSetCardButton, ControlKind::Button, "Set RFID Card Number", 107, 29, 87, 22, false},
                           {kCardNumberBox, ControlKind::Edit, "", 201, 33, 152, 14, false},
                           {kCardList, ControlKind::ListView, "", 7, 56, 382, 171, false},
                           {kRefreshButton, ControlKind::Button, "Refresh", 394, 56, 65, 37, false},
                       });
    EXPECT_EQ(page.Items(kCardIndexCombo), kIndexTexts);
    EXPECT_EQ(page.Items(kSwitchCombo), (std::vector<std::string>{"Disable", "Enable"}));
    const auto columns = page.Columns(kCardList);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].heading, "Num");
    EXPECT_EQ(columns[0].width, 40);
    EXPECT_EQ(columns[1].heading, "Card Number");
    EXPECT_EQ(columns[1].width, 100);
}

TEST_F(RfidPageTest, FirstSelectionListsTheDevicesCards) {
    auto page = OpenRfid();
    const auto rows = page.Rows(kCardList);
    EXPECT_EQ(ColumnOf(rows, 0), kIndexTexts);
    // The rows are compared with what the device returns directly, so the test does not depend on
    // particular card numbers.
    EXPECT_EQ(ColumnOf(rows, 1), DeviceCards());
}

// Another tab's first-time action in between does not bring the RFID
// page's back.
TEST_F(RfidPageTest, ReselectionAfterAnotherPagesFirstSelectionReadsNothing) {
    OpenRfid();
    TQR7300Test_ClearLog();
    SelectTab(kTabGpio);
    SelectTab(kTabRfid);
    EXPECT_EQ(CountCalls("GetRFIDStatus"), 0);
    EXPECT_EQ(CountCalls("GetRFIDKey"), 0);
}

TEST_F(RfidPageTest, StoringACardRefreshesTheListAfterAPause) {
    auto page = OpenRfid();
    // Picks "03", which must reach the device as 2.
    ASSERT_TRUE(page.PickItem(kCardIndexCombo, 2));
    ASSERT_TRUE(page.TypeText(kCardNumberBox, "9876543210"));
    TQR7300Test_ClearLog();
    h.ClearPauses();

    ASSERT_TRUE(page.Click(kSetCardButton));

    // The list is read again as a whole after the store; the page does not simply write the typed
    // text into one row.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"SetRFIDKey(2, \"9876543210\", 1)", "GetRFIDKey(0, 10)"}));
    EXPECT_EQ(PauseLengths(h), (std::vector<std::uint32_t>{100}));
    // The list's own message comes later and replaces that of the store.
    EXPECT_EQ(StatusText(), "Get all RFID key Success.");
    const auto rows = page.Rows(kCardList);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"03", "9876543210"}));
    EXPECT_EQ(ColumnOf(rows, 1), DeviceCards());
}

TEST_F(RfidPageTest, CardNumberIsCutToTenCharacters) {
    auto page = OpenRfid();
    // Twelve characters are typed and ten are sent, so "K" and "L" are dropped. No item is picked,
    // so the store goes to card 0.
    ASSERT_TRUE(page.TypeText(kCardNumberBox, "ABCDEFGHIJKL"));
    TQR7300Test_ClearLog();

    ASSERT_TRUE(page.Click(kSetCardButton));

    EXPECT_EQ(LoggedCallsOf("SetRFIDKey"), (std::vector<std::string>{"SetRFIDKey(0, \"ABCDEFGHIJ\", 1)"}));
    EXPECT_EQ(page.Rows(kCardList)[0][1], "ABCDEFGHIJ");
    // The cut applies to what is sent, while the box keeps the full text as typed.
    EXPECT_EQ(page.Text(kCardNumberBox), "ABCDEFGHIJKL");
}

TEST_F(RfidPageTest, EmptyCardNumberIsSentAsTyped) {
    auto page = OpenRfid();
    TQR7300Test_ClearLog();
    ASSERT_TRUE(page.Click(kSetCardButton));
    EXPECT_EQ(LoggedCallsOf("SetRFIDKey"), (std::vector<std::string>{"SetRFIDKey(0, \"\", 1)"}));
    // An empty number is not refused: it is stored and leaves the card's row in place with an
    // empty text.
    EXPECT_EQ(page.Rows(kCardList)[0][1], "");
}

// Every record filled to its 13th byte without a terminating zero: each row
// shows its own 13 characters, the last one included.
TEST_F(RfidPageTest, RecordWithoutZeroShowsItsThirteenBytesOnly) {
    // Record i is twelve copies of its own letter and then its own digit, for example
    // "AAAAAAAAAAAA0" for the first. A lost 13th byte or text running over from the next record
    // would therefore be visible.
    std::string table;
    for (int i = 0; i < 10; ++i) {
        table += std::string(12, static_cast<char>('A' + i)) + static_cast<char>('0' + i);
    }
    // Must come before the page is opened, because the first selection fills the list.
    ForceText("GetRFIDKey", table);
    auto page = OpenRfid();

    const auto cards = ColumnOf(page.Rows(kCardList), 1);
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_EQ(cards[0], "AAAAAAAAAAAA0");
    EXPECT_EQ(cards[9], "JJJJJJJJJJJJ9");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cards[i], table.substr(13 * i, 13)) << "record " << i;
    }
}

TEST_F(RfidPageTest, RecordEndsAtItsFirstZero) {
    std::string table(130, '\0');
    // The length 13 is given because the text contains a zero, at which a plain literal would end.
    // The literal is split after "\0" since the digits that follow would otherwise be taken into
    // the octal escape, "\045" being one character.
    table.replace(0, 13,
                  std::string("12\0"
                              "45678901234",
                              13));
    table.replace(13, 4, "ABCD");
    ForceText("GetRFIDKey", table);
    auto page = OpenRfid();
    const auto cards = ColumnOf(page.Rows(kCardList), 1);
    ASSERT_EQ(cards.size(), 10u);
    EXPECT_EQ(cards[0], "12");
    EXPECT_EQ(cards[1], "ABCD");
    // A record of zeros alone still gets its row, with an empty card number.
    EXPECT_EQ(cards[2], "");
}

TEST_F(RfidPageTest, FailedStoreShowsItsFailureAndDoesNotRefresh) {
    auto page = OpenRfid();
    // Forced once the list is filled, so the ten rows checked at the end are the old ones, left in
    // place by the failed store.
    Force("SetRFIDKey", 0);
    TQR7300Test_ClearLog();
    h.ClearPauses();

    ASSERT_TRUE(page.Click(kSetCardButton));

    EXPECT_EQ(StatusText(), "Set RFID Key Failed!!!");
    EXPECT_EQ(CountCalls("GetRFIDKey"), 0);
    EXPECT_TRUE(h.Pauses().empty());
    EXPECT_EQ(page.Rows(kCardList).size(), 10u);
}

TEST_F(RfidPageTest, FailedRefreshAfterAStoreReplacesTheSuccessTextAndEmptiesTheList) {
    auto page = OpenRfid();
    // Only the read is made to fail. The store itself succeeds, so its message appears first and
    // must then give way to the list's failure.
    Force("GetRFIDKey", 0);
    ASSERT_TRUE(page.TypeText(kCardNumberBox, "1"));

    ASSERT_TRUE(page.Click(kSetCardButton));

    EXPECT_EQ(StatusText(), "Get all RFID key Failed!!!");
    EXPECT_TRUE(page.Rows(kCardList).empty());
}

}  // namespace
}  // namespace device_test
