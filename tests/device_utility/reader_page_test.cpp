// What the "iButton" and "RFID" pages do alike: each has a reader with a
// state box, a switch combo with "Set", a list read in one call, and a
// first-time action when its tab is first selected. One table row a page;
// the page-specific behaviour is in ibutton_page_test.cpp and
// rfid_page_test.cpp.
#include "DialogConfigTab4.h"
#include "DialogConfigTab5.h"
#include "accessory_test_fixture.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace device_test {
namespace {

// One row of the table below. The rows are filled by position, so the order of these members must
// match the order of the values in kReaderPages; several neighbours share a type, and swapping
// them would still compile.
struct ReaderPage {
    const char* name;
    int tab;
    // Controls.
    int stateBox;
    int switchCombo;
    int setControlButton;
    int list;
    int refreshButton;
    // Library functions.
    const char* stateGetter;
    // The three function names serve both to force a result and to find or build entries of the
    // call log, so they must be spelled exactly as the log writes them.
    const char* controlSetter;
    const char* listGetter;
    // What the first selection calls, its pauses, and the list it fills.
    std::vector<std::string> firstSelectionCalls;
    // In milliseconds and in order. Both rows have one pause fewer than calls: three calls with
    // two pauses, and two calls with one.
    std::vector<std::uint32_t> firstSelectionPauses;
    std::size_t listRows;
    // Status texts.
    const char* setControlSuccess;
    const char* setControlFailure;
    const char* listSuccess;
    const char* listFailure;
};

// Lets a failing parameterised test print the page's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReaderPage& page) {
    return out << page.name;
}

using IButton = CDialogConfigTab4;
using Rfid = CDialogConfigTab5;

// Adding a row here runs every test of ReaderPageTest and ReaderStateTest for that page. The
// iButton row has one more call than the RFID row, a read of a single key before the read of all
// 50.
const ReaderPage kReaderPages[] = {
    {"IButton",
     kTabIButton,
     IButton::IDC_EDIT_READER_STATE,
     IButton::IDC_COMBO_READER_SWITCH,
     IButton::IDC_BUTTON_SET_CONTROL,
     IButton::IDC_LIST_KEYS,
     IButton::IDC_BUTTON_REFRESH,
     "GetiButtonStatus",
     "SetiButtonControl",
     "GetiButtonKey",
     {"GetiButtonStatus()", "GetiButtonKey(0, 1)", "GetiButtonKey(0, 50)"},
     {100, 100},
     50,
     "Set iButton Control Success.",
     "Set iButton Control Failed!!!",
     "Get all iButton Control Success.",
     "Get all iButton Control Failed!!!"},
    {"Rfid",
     kTabRfid,
     Rfid::IDC_EDIT_READER_STATE,
     Rfid::IDC_COMBO_READER_SWITCH,
     Rfid::IDC_BUTTON_SET_CONTROL,
     Rfid::IDC_LIST_CARDS,
     Rfid::IDC_BUTTON_REFRESH,
     "GetRFIDStatus",
     "SetRFIDControl",
     "GetRFIDKey",
     {"GetRFIDStatus()", "GetRFIDKey(0, 10)"},
     {100},
     10,
     "Set RFID Control Success.",
     "Set RFID Control Failed!!!",
     "Get all RFID key Success.",
     "Get all RFID key Failed!!!"},
};

// The result becomes the last part of the test's name, so the names in the table must be unique
// and free of spaces and punctuation.
std::string PageName(const ::testing::TestParamInfo<ReaderPage>& info) {
    return info.param.name;
}

class ReaderPageTest : public AccessoryPageTest, public ::testing::WithParamInterface<ReaderPage> {
protected:
    // Opening the page is its first selection, so the first-time reads are already in the log when
    // this returns. Tests that look at later calls clear the log after it.
    dlgkit::headless::DialogView OpenReaderPage() { return OpenPage(GetParam().tab); }
};

TEST_P(ReaderPageTest, FirstSelectionReadsTheStateAndTheListOnlyOnce) {
    const ReaderPage& p = GetParam();
    auto page = OpenReaderPage();
    // Whole lists are compared here and on the next line, so an extra call or pause fails as well
    // as a missing one.
    EXPECT_EQ(LoggedCalls(), p.firstSelectionCalls);
    EXPECT_EQ(PauseLengths(h), p.firstSelectionPauses);
    EXPECT_EQ(page.Rows(p.list).size(), p.listRows);
    // The list is read last, so its text is the one left in the status box.
    EXPECT_EQ(StatusText(), p.listSuccess);

    TQR7300Test_ClearLog();
    h.ClearPauses();
    SelectTab(kTabConfig1);
    SelectTab(p.tab);

    EXPECT_TRUE(LoggedCalls().empty());
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_P(ReaderPageTest, SetControlReportsAndReadsTheStateBackAfterAPause) {
    const ReaderPage& p = GetParam();
    auto page = OpenReaderPage();
    // Item 0 is "Disable", and its index is what the setter receives, hence "(0)" in the expected
    // call.
    ASSERT_TRUE(page.PickItem(p.switchCombo, 0));
    TQR7300Test_ClearLog();
    h.ClearPauses();

    ASSERT_TRUE(page.Click(p.setControlButton));

    EXPECT_EQ(StatusText(), p.setControlSuccess);
    EXPECT_EQ(LoggedCalls(),
              (std::vector<std::string>{std::string(p.controlSetter) + "(0)", std::string(p.stateGetter) + "()"}));
    EXPECT_EQ(PauseLengths(h), (std::vector<std::uint32_t>{100}));
    // The box showed "Enable" before, so "Disable" proves that the device took the new value and
    // that it was read back.
    EXPECT_EQ(page.Text(p.stateBox), "Disable");
}

TEST_P(ReaderPageTest, FailedSetControlLeavesTheStateBox) {
    const ReaderPage& p = GetParam();
    auto page = OpenReaderPage();
    // Forced after the page is open, so the first-time reads still bring real values. A result of
    // 0 means failure.
    Force(p.controlSetter, 0);
    ASSERT_TRUE(page.PickItem(p.switchCombo, 0));
    TQR7300Test_ClearLog();
    h.ClearPauses();

    ASSERT_TRUE(page.Click(p.setControlButton));

    EXPECT_EQ(StatusText(), p.setControlFailure);
    // The combo already stands on "Disable", so the unchanged "Enable" shows that the box follows
    // the device's answer and not the combo.
    EXPECT_EQ(page.Text(p.stateBox), "Enable");
    EXPECT_EQ(CountCalls(p.stateGetter), 0);
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_P(ReaderPageTest, FailedRefreshLeavesTheListEmpty) {
    const ReaderPage& p = GetParam();
    auto page = OpenReaderPage();
    // The list must hold rows at this point, otherwise finding it empty after the failure would
    // prove nothing.
    ASSERT_FALSE(page.Rows(p.list).empty());
    Force(p.listGetter, 0);

    ASSERT_TRUE(page.Click(p.refreshButton));

    EXPECT_TRUE(page.Rows(p.list).empty());
    EXPECT_EQ(StatusText(), p.listFailure);
}

INSTANTIATE_TEST_SUITE_P(Pages, ReaderPageTest, ::testing::ValuesIn(kReaderPages), PageName);

// How the state box shows what the state getter reports.
struct StateCase {
    const char* name;
    // This is the getter's return value, while the next member is the state it hands back. Only a
    // return value of 1 makes the state count.
    std::int32_t result;
    std::int32_t state;
    const char* shown;
};
std::ostream& operator<<(std::ostream& out, const StateCase& c) {
    return out << "result " << c.result << ", state " << c.state << " shows " << c.shown;
}

// With result 1, states 0 and 1 have names and anything else shows "Undefined", including -1. With
// a failed call the state is ignored: state 1 still shows "?". Result -4 is not zero and yet
// counts as a failure.
const StateCase kStateCases[] = {
    {"Disabled", 1, 0, "Disable"},
    {"Enabled", 1, 1, "Enable"},
    {"StateTwoUnlisted", 1, 2, "Undefined"},
    {"StateThreeUnlisted", 1, 3, "Undefined"},
    {"NegativeStateUnlisted", 1, -1, "Undefined"},
    {"CallFails", 0, 1, "?"},
    {"CallGivesNegativeResult", -4, 1, "?"},
};

class ReaderStateTest : public AccessoryPageTest,
                        public ::testing::WithParamInterface<std::tuple<ReaderPage, StateCase>> {};

TEST_P(ReaderStateTest, StateBoxShowsTheReaderState) {
    const ReaderPage& p = std::get<0>(GetParam());
    const StateCase& c = std::get<1>(GetParam());
    // The forced answer must be in place before the page is opened, because the first selection is
    // what reads the state and fills the box.
    Force(p.stateGetter, c.result, {c.state});
    auto page = OpenPage(p.tab);
    EXPECT_EQ(page.Text(p.stateBox), c.shown);
}

// Every page is paired with every state, two times seven, which makes 14 tests with names such as
// "IButton_Disabled" and "Rfid_CallFails".
INSTANTIATE_TEST_SUITE_P(PagesAndStates, ReaderStateTest,
                         ::testing::Combine(::testing::ValuesIn(kReaderPages), ::testing::ValuesIn(kStateCases)),
                         [](const ::testing::TestParamInfo<std::tuple<ReaderPage, StateCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace device_test
