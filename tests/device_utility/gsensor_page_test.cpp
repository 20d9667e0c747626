// The "G-Sensor" page: register table, first showing, read, write and the
// register list, inside the real main window against the simulated device.
#include "accessory_test_fixture.h"
#include "case_names.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace device_test {
namespace {

using dlgkit::ControlKind;

// Control ids hold only within their own page. 1001 is the read value box here and a different
// control on other pages, so an id means something only through the DialogView of its page.
constexpr int kReadValueBox = 1001;
constexpr int kWriteValueBox = 1002;
constexpr int kRegisterCombo = 1032;
constexpr int kReadButton = 1033;
constexpr int kWriteButton = 1035;
constexpr int kRefreshButton = 1037;
constexpr int kRegisterList = 1081;

class GSensorPageTest : public AccessoryPageTest {
protected:
    // By the time this returns, the first showing has already written, read back and listed the
    // registers. Tests that compare the call log afterwards clear it first, and results forced
    // after this call reach the button clicks instead of the first showing.
    dlgkit::headless::DialogView OpenGSensor() { return OpenPage(kTabGSensor); }
};

TEST_F(GSensorPageTest, LayoutFollowsTheDialogUnits) {
    auto page = OpenGSensor();
    // The texts are those after the first showing. The read box already holds "0A " with its
    // trailing blank from the read-back, while the write box holds the plain "0A".
    ExpectLayout(page, {
                           {kRegisterCombo, ControlKind::ComboBox, "45 : POWER_CTL", 82, 11, 101, 263, false},
                           {kReadButton, ControlKind::Button, "Read G-Sensor Data", 193, 7, 77, 20, false},
                           {kReadValueBox, ControlKind::Edit, "0A ", 275, 10, 20, 14, true},
                           {kWriteButton, ControlKind::Button, "Write G-Sensor Data", 300, 7, 75, 20, false},
                           {kWriteValueBox, ControlKind::Edit, "0A", 379, 10, 20, 14, false},
                           {kRegisterList, ControlKind::ListView, "", 7, 33, 393, 194, false},
                           {kRefreshButton, ControlKind::Button, "Refresh", 405, 33, 54, 28, false},
                       });
    const auto columns = page.Columns(kRegisterList);
    // Fatal, because the loop below indexes columns by the size of the expected table and would
    // run past a shorter vector.
    ASSERT_EQ(columns.size(), 5u);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Num", 40}, {"Name", 110}, {"Type", 40}, {"Value", 40}, {"Description", 300}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(columns[i].heading, expected[i].first);
        EXPECT_EQ(columns[i].width, expected[i].second);
        EXPECT_EQ(columns[i].format, LVCFMT_LEFT);
    }
}

TEST_F(GSensorPageTest, ComboListsTheThirtyRegistersInAddressOrderWithPowerCtlSelected) {
    auto page = OpenGSensor();
    const auto items = page.Items(kRegisterCombo);
    ASSERT_EQ(items.size(), 30u);
    EXPECT_EQ(items[0], "00 : DEVID");
    EXPECT_EQ(items[1], "29 : THRESH_TAP");
    EXPECT_EQ(items[6], "34 : Latent");
    EXPECT_EQ(items[11], "39 : ACT_INACT_CTL");
    EXPECT_EQ(items[22], "50 : DATA_X0");
    EXPECT_EQ(items[29], "57 : FIFO_STATUS");
    // From position 1 on, the address is the position plus 28: position 17 gives 45, position 29
    // gives 57. Position 0 stands outside the rule, since address 0 is followed directly by 29.
    for (std::size_t p = 1; p < items.size(); ++p) {
        EXPECT_EQ(items[p].substr(0, 2), std::to_string(p + 28)) << "position " << p;
    }
    EXPECT_EQ(page.Selection(kRegisterCombo), 17);
}

TEST_F(GSensorPageTest, FirstShowingWritesTheInitialValueReadsItBackAndListsAllRegisters) {
    auto page = OpenGSensor();

    // The order matters: POWER_CTL is written and read back before the list is filled. The list
    // then takes two reads, register 0 alone and a block of 29 starting at 29, which ends at 29 +
    // 29 - 1 = 57. Addresses 1 to 28 are never touched.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"SetGsensorData(45, {0A}, 1)", "GetGsensorData(45, 1)",
                                                       "GetGsensorData(0, 1)", "GetGsensorData(29, 29)"}));
    EXPECT_EQ(PauseLengths(h), (std::vector<std::uint32_t>{100, 100}));
    EXPECT_EQ(page.Text(kReadValueBox), "0A ");
    // The status box keeps the last text written, so the list's message has replaced that of the
    // initial write.
    EXPECT_EQ(StatusText(), "Get all Gsensor Data Success.");

    const auto rows = page.Rows(kRegisterList);
    // One row for DEVID, one for the whole reserved range and 29 for addresses 29 to 57 make 31.
    // An address from 29 up is therefore in row address - 27: 39 in row 12, 45 in row 18, 50 in
    // row 23.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "DEVID", "R", "E5 ", "Device ID"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1~28", "Reserved", "", "", "Reserved; do not access"}));
    EXPECT_EQ(rows[18], (std::vector<std::string>{"45", "POWER_CTL", "R/W", "0A ", "Power-saving features control"}));
    EXPECT_EQ(rows[12][4], "Axis enable control for activity and inactivity detection");
    EXPECT_EQ(rows[23][0], "50");
    // The list spells this name "DATAX0" while the combo has "DATA_X0". Both spellings are pinned,
    // so neither text can be derived from the other.
    EXPECT_EQ(rows[23][1], "DATAX0");
    EXPECT_EQ(rows[30], (std::vector<std::string>{"57", "FIFO_STATUS", "R", "00 ", "FIFO status"}));
}

TEST_F(GSensorPageTest, LaterShowingsRunNothing) {
    OpenGSensor();
    TQR7300Test_ClearLog();
    // The first showing left two pauses on record; without this the check for no pauses would
    // fail.
    h.ClearPauses();

    SelectTab(kTabConfig1);
    SelectTab(kTabGSensor);
    // Gives work started by a timer time to show itself, not just work done directly on the tab
    // change.
    h.AdvanceTime(500);

    EXPECT_EQ(CountCalls("GetGsensorData"), 0);
    EXPECT_EQ(CountCalls("SetGsensorData"), 0);
    EXPECT_TRUE(h.Pauses().empty());
}

struct WriteCase {
    const char* typed;
    const char* written;
};
// GoogleTest prints the parameter of a failing case through this operator.
std::ostream& operator<<(std::ostream& out, const WriteCase& c) {
    return out << '"' << c.typed << "\" writes " << c.written;
}

class GSensorWriteTextTest : public GSensorPageTest, public ::testing::WithParamInterface<WriteCase> {};

// The text is cut to seven characters, read as hex and reduced to its low byte. "12345678" becomes
// 1234567 and writes 67; "1FF" writes FF. Characters that are not hex digits do not disturb the
// result, so "0xFF" writes FF and "x 7" writes 07, and an empty box writes 00.
TEST_P(GSensorWriteTextTest, WritesTheLowByteOfTheFirstSevenCharacters) {
    auto page = OpenGSensor();
    TQR7300Test_ClearLog();
    ASSERT_TRUE(page.TypeText(kWriteValueBox, GetParam().typed));

    ASSERT_TRUE(page.Click(kWriteButton));

    // Register 45 is addressed because the combo still has its initial selection. Comparing the
    // whole log also proves that the click makes no second call.
    EXPECT_EQ(LoggedCalls(),
              (std::vector<std::string>{std::string("SetGsensorData(45, {") + GetParam().written + "}, 1)"}));
    EXPECT_EQ(StatusText(), "Set Gsensor Data Success.");
    // The box keeps the text as typed; it is not rewritten to the byte that was sent.
    EXPECT_EQ(page.Text(kWriteValueBox), GetParam().typed);
    EXPECT_EQ(page.Text(kReadValueBox), "0A ") << "a write does not read back";
}

INSTANTIATE_TEST_SUITE_P(Texts, GSensorWriteTextTest,
                         ::testing::Values(WriteCase{"0xFF", "FF"}, WriteCase{"FF", "FF"}, WriteCase{"ff", "FF"},
                                           WriteCase{"1FF", "FF"}, WriteCase{"", "00"}, WriteCase{"12345678", "67"},
                                           WriteCase{"x 7", "07"}),
                         tqr_test::PrintedCaseName{});

TEST_F(GSensorPageTest, WrittenValueIsReadBackFromTheRegister) {
    auto page = OpenGSensor();
    ASSERT_TRUE(page.PickItem(kRegisterCombo, 1));
    ASSERT_TRUE(page.TypeText(kWriteValueBox, "3c"));
    ASSERT_TRUE(page.Click(kWriteButton));
    // The write leaves the read box alone, so without this click it would still show "0A " from
    // the first showing.
    ASSERT_TRUE(page.Click(kReadButton));
    EXPECT_EQ(page.Text(kReadValueBox), "3C ");
}

struct AddressCase {
    int position;
    int address;
};
std::ostream& operator<<(std::ostream& out, const AddressCase& c) {
    return out << "position " << c.position << " is address " << c.address;
}

// The cases take both ends of the combo, the jump from address 0 to 29 and the initial selection.
class GSensorAddressTest : public GSensorPageTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(GSensorAddressTest, ComboPositionSelectsTheRegisterAddress) {
    auto page = OpenGSensor();
    TQR7300Test_ClearLog();
    ASSERT_TRUE(page.PickItem(kRegisterCombo, GetParam().position));

    ASSERT_TRUE(page.Click(kReadButton));
    ASSERT_TRUE(page.Click(kWriteButton));

    const std::string address = std::to_string(GetParam().address);
    // The write sends the untouched "0A" of the write box, even at position 0 where the read
    // before it returned E5: reading never feeds the write box. Registers listed as "R", such as 0
    // and 57, still get the write call, as the page does not filter by type.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"GetGsensorData(" + address + ", 1)",
                                                       "SetGsensorData(" + address + ", {0A}, 1)"}));
}

INSTANTIATE_TEST_SUITE_P(Positions, GSensorAddressTest,
                         ::testing::Values(AddressCase{0, 0}, AddressCase{1, 29}, AddressCase{17, 45},
                                           AddressCase{29, 57}),
                         tqr_test::PrintedCaseName{});

TEST_F(GSensorPageTest, ReadShowsTheByteAsTwoDigitsAndABlank) {
    auto page = OpenGSensor();
    // A value below 0x10 shows that the leading zero is kept.
    ForceBytes("GetGsensorData", {0x07});
    ASSERT_TRUE(page.Click(kReadButton));
    EXPECT_EQ(page.Text(kReadValueBox), "07 ");
}

TEST_F(GSensorPageTest, FailedReadShowsAQuestionMarkAndNoStatus) {
    auto page = OpenGSensor();
    Force("GetGsensorData", 0);
    ASSERT_TRUE(page.Click(kReadButton));
    EXPECT_EQ(page.Text(kReadValueBox), "?");
    // This text is left over from the first showing. A failed single read reports itself only
    // through the "?" in the value box.
    EXPECT_EQ(StatusText(), "Get all Gsensor Data Success.");
}

TEST_F(GSensorPageTest, FailedWriteShowsTheFailureText) {
    auto page = OpenGSensor();
    // Forced after opening, because the first showing itself calls SetGsensorData and would meet
    // the failure instead of the click.
    Force("SetGsensorData", 0);
    ASSERT_TRUE(page.Click(kWriteButton));
    EXPECT_EQ(StatusText(), "Set Gsensor Data Failed!!!");
}

// A typed register name selects no register: the page then reaches no
// address at all rather than one of the reserved ones.
TEST_F(GSensorPageTest, TypedRegisterTextAccessesNoRegister) {
    auto page = OpenGSensor();
    TQR7300Test_ClearLog();
    // 27 lies in the reserved range 1 to 28, so a page that parsed the text as an address would
    // show up in the log.
    ASSERT_TRUE(page.TypeText(kRegisterCombo, "27"));
    ASSERT_EQ(page.Selection(kRegisterCombo), -1);

    ASSERT_TRUE(page.Click(kReadButton));
    EXPECT_EQ(page.Text(kReadValueBox), "?");
    ASSERT_TRUE(page.Click(kWriteButton));
    // The failure text comes from the page itself, since the log stays empty and the device was
    // never asked.
    EXPECT_EQ(StatusText(), "Set Gsensor Data Failed!!!");
    EXPECT_TRUE(LoggedCalls().empty());
}

TEST_F(GSensorPageTest, RefreshShowsEachRegisterOfTheSecondReadInItsRow) {
    auto page = OpenGSensor();
    std::vector<std::uint8_t> values;
    // The values run from A0 to BC and are all different, so a register shown one row too high or
    // too low is noticed.
    for (int i = 0; i < 29; ++i) {
        values.push_back(static_cast<std::uint8_t>(0xA0 + i));
    }
    // Forced results are used up in the order they are given: this one answers the single read of
    // register 0, the next one the block read of 29 bytes.
    ForceBytes("GetGsensorData", {0x5B});
    ForceBytes("GetGsensorData", values);
    const int repaintsBefore = page.UpdateCount(kRegisterList);

    ASSERT_TRUE(page.Click(kRefreshButton));

    // Compared with the count before the click, since filling the list at the first showing may
    // already have repainted it.
    EXPECT_GT(page.UpdateCount(kRegisterList), repaintsBefore);
    const auto rows = page.Rows(kRegisterList);
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0][3], "5B ");
    for (int i = 0; i < 29; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 2));
        char value[8];
        std::snprintf(value, sizeof value, "%02X ", 0xA0 + i);
        // Two rows, DEVID and the reserved range, come before the block. For i = 16 this is row
        // 18, address 45 and value "B0 ".
        EXPECT_EQ(rows[i + 2][0], std::to_string(i + 29));
        EXPECT_EQ(rows[i + 2][3], value);
    }
    EXPECT_EQ(StatusText(), "Get all Gsensor Data Success.");
}

TEST_F(GSensorPageTest, RefreshFailingAtItsFirstReadLeavesTheListEmpty) {
    auto page = OpenGSensor();
    TQR7300Test_ClearLog();
    Force("GetGsensorData", 0);

    ASSERT_TRUE(page.Click(kRefreshButton));

    // The list held 31 rows from the first showing, so an empty one proves that Refresh clears it
    // even when no new data arrives.
    EXPECT_TRUE(page.Rows(kRegisterList).empty());
    EXPECT_EQ(StatusText(), "Get all Gsensor Data Failed!!!");
    // After the first failure the block read is not attempted.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"GetGsensorData(0, 1)"}));
}

TEST_F(GSensorPageTest, RefreshFailingAtItsSecondReadKeepsTheFirstTwoRows) {
    auto page = OpenGSensor();
    // The first read succeeds and the second fails, which stops the refresh between its two reads.
    ForceBytes("GetGsensorData", {0xE5});
    Force("GetGsensorData", 0);

    ASSERT_TRUE(page.Click(kRefreshButton));

    const auto rows = page.Rows(kRegisterList);
    // Rows are added as the refresh goes along. The reserved row needs no device data, so it is
    // already there when the block read fails, and neither row is taken back.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "DEVID", "R", "E5 ", "Device ID"}));
    EXPECT_EQ(rows[1][0], "1~28");
    EXPECT_EQ(StatusText(), "Get all Gsensor Data Failed!!!");
}

}  // namespace
}  // namespace device_test
