// Config 1 page: the setting buttons (values sent, status texts, the pause
// and read-back after success only) and "Get" of the MDI inputs.
#include "device_test_fixture.h"

#include <map>
#include <utility>

namespace device_test {
namespace {

// One setting button with what it sends and what follows. When nothing is read back, the box is 0
// and its text is null as well; the tests check for both before using them. An empty list of picks
// sends the selections the page starts with.
struct SettingCase {
    const char* name;
    int button;
    std::vector<std::pair<int, int>> picks;  // combo ID, item index
    const char* setter;
    std::string expectedCall;
    const char* successText;
    const char* failureText;
    const char* readBack;  // nullptr: nothing is read back
    int box;               // a box the read-back fills (0: none)
    const char* boxText;   // what it shows after the setting
};

// Lets googletest name the case in a failure message rather than dump the struct's bytes.
std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
    return out << c.name;
}

class Config1SettingTest : public DeviceUtilityTest, public ::testing::WithParamInterface<SettingCase> {
protected:
    // The start-up has to finish first: its reads would otherwise appear in the call log, and its
    // pauses among those the tests compare exactly.
    void SetUp() override {
        DeviceUtilityTest::SetUp();
        StartApp();
        FinishStartupAndClearLog();
    }

    // Makes the selections in the order listed, before the tests take their snapshot of the page.
    void Pick(const SettingCase& c) {
        for (const auto& [combo, index] : c.picks) {
            ASSERT_TRUE(Page(kConfig1PageId).PickItem(combo, index)) << combo;
        }
    }
};

// Follows one click from selection to read-back. In the case "Wwan", items 0 and 1 are picked,
// SetWWANControl(0, 1) is sent, the success text appears, one pause of 100 follows, and
// GetWWANStatus() then fills box 1016 with "Disable".
TEST_P(Config1SettingTest, SuccessSendsTheSelectionPausesAndReadsBack) {
    const SettingCase& c = GetParam();
    Pick(c);
    // Taken after the picks, so the changed combo texts are already in it and only what the click
    // does can make a difference.
    const auto before = ControlTexts(Page(kConfig1PageId));
    ASSERT_TRUE(Page(kConfig1PageId).Click(c.button));

    EXPECT_EQ(StatusText(), c.successText);
    std::vector<std::string> expectedCalls{c.expectedCall};
    // The pointer has to be tested before a string is built from it, because constructing
    // std::string from null is undefined. CAN power takes the other branch: no second call, no
    // pause and no changed text.
    if (c.readBack != nullptr) {
        expectedCalls.push_back(std::string(c.readBack) + "()");
        EXPECT_EQ(PauseLengths(h), std::vector<std::uint32_t>{100u});
    } else {
        EXPECT_TRUE(h.Pauses().empty());
        EXPECT_EQ(ControlTexts(Page(kConfig1PageId)), before) << "no box changes";
    }
    EXPECT_EQ(LoggedCalls(), expectedCalls);
    // Skips the comparison for settings without a read-back, whose expected text is null.
    if (c.box != 0) {
        EXPECT_EQ(Page(kConfig1PageId).Text(c.box), c.boxText);
    }
}

// Runs the same table with the setter answering 0. The single logged call shows both that the
// setting is not retried and that no read-back follows; the boxes keep their texts even though the
// combos already show the new choice.
TEST_P(Config1SettingTest, FailureSendsOnceAndLeavesTheBoxesAlone) {
    const SettingCase& c = GetParam();
    Pick(c);
    Force(c.setter, 0);
    const auto before = ControlTexts(Page(kConfig1PageId));
    ASSERT_TRUE(Page(kConfig1PageId).Click(c.button));

    EXPECT_EQ(StatusText(), c.failureText);
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{c.expectedCall});
    EXPECT_TRUE(h.Pauses().empty());
    EXPECT_EQ(ControlTexts(Page(kConfig1PageId)), before);
}

// Picks change the factory settings (all "Enable", watchdog off, 60 s,
// MDO low, SIM 1, POE off), so each read-back shows the new state.
const SettingCase kSettingCases[] = {
    {"Wwan",
     1053,
     {{1051, 0}, {1052, 1}},
     "SetWWANControl",
     "SetWWANControl(0, 1)",
     "Set WWAN Control Success.",
     "Set WWAN Control Failed!!!",
     "GetWWANStatus",
     1016,
     "Disable"},
    {"WwanWakeup",
     1053,
     {{1051, 1}, {1052, 0}},
     "SetWWANControl",
     "SetWWANControl(1, 0)",
     "Set WWAN Control Success.",
     "Set WWAN Control Failed!!!",
     "GetWWANStatus",
     1017,
     "Disable"},
    {"WiFi",
     1055,
     {{1054, 0}},
     "SetWiFiControl",
     "SetWiFiControl(0)",
     "Set WiFi Control Success.",
     "Set WiFi Control Failed!!!",
     "GetWiFiStatus",
     1018,
     "Disable"},
    {"Gps",
     1057,
     {{1056, 0}},
     "SetGPSControl",
     "SetGPSControl(0)",
     "Set GPS Control Success.",
     "Set GPS Control Failed!!!",
     "GetGPSStatus",
     1019,
     "Disable"},
    {"Watchdog",
     1064,
     {{1063, 1}},
     "SetWatchdogControl",
     "SetWatchdogControl(1)",
     "Set Watchdog Control Success.",
     "Set Watchdog Control Failed!!!",
     "GetWatchdogConfig",
     1023,
     "Enable"},
    {"WatchdogTimeoutFirstItemIsThree",
     1066,
     {{1065, 0}},
     "SetWatchdogTimer",
     "SetWatchdogTimer(3)",
     "Set Watchdog Timer Success.",
     "Set Watchdog Timer Failed!!!",
     "GetWatchdogConfig",
     1024,
     "3 Sec"},
    {"WatchdogTimeoutLastItemIs255",
     1066,
     {{1065, 252}},
     "SetWatchdogTimer",
     "SetWatchdogTimer(255)",
     "Set Watchdog Timer Success.",
     "Set Watchdog Timer Failed!!!",
     "GetWatchdogConfig",
     1024,
     "255 Sec"},
    {"Mdo",
     1070,
     {{1069, 1}},
     "SetMDOControl",
     "SetMDOControl(1)",
     "Set MDO Control Success.",
     "Set MDO Control Failed!!!",
     "GetMDOStatus",
     1029,
     "High"},
    {"CanPowerHasNoReadBack",
     1074,
     {{1073, 0}},
     "SetCANPowerControl",
     "SetCANPowerControl(0)",
     "Set CAN Power Control Success.",
     "Set CAN Power Control Failed!!!",
     nullptr,
     0,
     nullptr},
    {"SimCard",
     1033,
     {{1032, 1}},
     "SetSIMCardSelect",
     "SetSIMCardSelect(1)",
     "Set SIM Card Select Success.",
     "Set SIM Card Select Failed!!!",
     "GetSIMCardStatus",
     1007,
     "2"},
    {"Poe",
     1035,
     {{1034, 1}},
     "SetPOEPowerControl",
     "SetPOEPowerControl(1)",
     "Set POE Power Success.",
     "Set POE Power Failed!!!",
     "GetPOEPowerStatus",
     1006,
     "Power on"},
    // The initial selections, untouched.
    {"WwanAsInitiallySelected",
     1053,
     {},
     "SetWWANControl",
     "SetWWANControl(1, 1)",
     "Set WWAN Control Success.",
     "Set WWAN Control Failed!!!",
     "GetWWANStatus",
     1016,
     "Enable"},
    {"CanPowerAsInitiallySelected",
     1074,
     {},
     "SetCANPowerControl",
     "SetCANPowerControl(1)",
     "Set CAN Power Control Success.",
     "Set CAN Power Control Failed!!!",
     nullptr,
     0,
     nullptr},
    {"PoeAsInitiallySelected",
     1035,
     {},
     "SetPOEPowerControl",
     "SetPOEPowerControl(0)",
     "Set POE Power Success.",
     "Set POE Power Failed!!!",
     "GetPOEPowerStatus",
     1006,
     "Power off"},
};

INSTANTIATE_TEST_SUITE_P(Buttons, Config1SettingTest, ::testing::ValuesIn(kSettingCases),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             // Used as the last part of the test name, so every entry of the table
                             // needs a name of its own without spaces or punctuation.
                             return std::string(info.param.name);
                         });

// Checks the starting state that the "AsInitiallySelected" cases rely on: they pick nothing and
// expect index 1 to be sent for WWAN and CAN power.
TEST_F(Config1SettingTest, CombosOfferTheirItemsWithTheInitialSelections) {
    auto page = Page(kConfig1PageId);
    const std::vector<std::string> onOff{"Disable", "Enable"};
    for (int combo : {1051, 1052, 1054, 1056, 1073}) {
        EXPECT_EQ(page.Items(combo), onOff) << combo;
        EXPECT_EQ(page.Selection(combo), 1) << combo;
    }
    EXPECT_EQ(page.Items(1063), onOff);
    EXPECT_EQ(page.Selection(1063), 0);
    EXPECT_EQ(page.Items(1069), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(page.Items(1032), (std::vector<std::string>{"SIM Card 1", "SIM Card 2"}));
    EXPECT_EQ(page.Items(1034), (std::vector<std::string>{"Power Off", "Power On"}));
    const auto timeouts = page.Items(1065);
    // One item per second from 3 to 255 makes 253 items, and item i stands for i + 3 seconds, so
    // index 97 reads "100".
    ASSERT_EQ(timeouts.size(), 253u);
    EXPECT_EQ(timeouts.front(), "3");
    EXPECT_EQ(timeouts[97], "100");
    EXPECT_EQ(timeouts.back(), "255");
    EXPECT_EQ(page.Selection(1065), 0);
    EXPECT_EQ(page.Text(1009), "Low battery");
    // The notice has its text from the start but stays hidden, while the battery status box is
    // shown.
    EXPECT_FALSE(page.IsShown(1009));
    EXPECT_TRUE(page.IsShown(1008));
}

// Typing into a combo selects no item, even if the text matches one: "77" is in the timeout list,
// yet the call carries -1 + 3 = 2 and not 77. The second WWAN argument stays 1 because its combo
// was not touched.
TEST_F(Config1SettingTest, TypedTextThatSelectsNothingIsSentAsMinusOne) {
    auto page = Page(kConfig1PageId);
    ASSERT_TRUE(page.TypeText(1051, "On"));
    ASSERT_TRUE(page.Click(1053));
    ASSERT_TRUE(page.TypeText(1065, "77"));
    ASSERT_TRUE(page.Click(1066));
    // Only the setter's calls are compared here, since each successful setting also logs a
    // read-back.
    EXPECT_EQ(LoggedCallsOf("SetWWANControl"), std::vector<std::string>{"SetWWANControl(-1, 1)"});
    // The timeout is the index plus 3, also for "no item".
    EXPECT_EQ(LoggedCallsOf("SetWatchdogTimer"), std::vector<std::string>{"SetWatchdogTimer(2)"});
}

// The status text reports the setting alone, so a failed read-back shows up only as question marks
// in the boxes it fills.
TEST_F(Config1SettingTest, ReadBackThatFailsShowsTheSuccessTextAndQuestionMarks) {
    Force("GetWWANStatus", 0);
    ASSERT_TRUE(Page(kConfig1PageId).Click(1053));
    EXPECT_EQ(StatusText(), "Set WWAN Control Success.");
    EXPECT_EQ(Page(kConfig1PageId).Text(1016), "?");
    EXPECT_EQ(Page(kConfig1PageId).Text(1017), "?");
}

// Guards against testing the result for non-zero or for positive: 2 and 3 would pass such a test,
// but must be reported as failures like the negative ones.
TEST_F(Config1SettingTest, OnlyOneCountsAsSuccess) {
    for (std::int32_t result : {2, 3, -1, -6}) {
        Force("SetGPSControl", result);
        ASSERT_TRUE(Page(kConfig1PageId).Click(1057));
        EXPECT_EQ(StatusText(), "Set GPS Control Failed!!!") << result;
    }
    // Counted over all four clicks, so none of these results led to a read-back.
    EXPECT_EQ(CountCalls("GetGPSStatus"), 0);
}

// The two values fill the boxes in order, so {1, 0} gives "High" in 1030 and "Low" in 1031. Unlike
// the setting buttons, this one reads at once, without a pause, and leaves the status text as it
// was.
TEST_F(Config1SettingTest, GetReadsTheMdiInputsWithoutAStatusText) {
    const std::string statusBefore = StatusText();
    Force("GetMDIStatus", 1, {1, 0});
    ASSERT_TRUE(Page(kConfig1PageId).Click(1037));
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{"GetMDIStatus()"});
    EXPECT_EQ(Page(kConfig1PageId).Text(1030), "High");
    EXPECT_EQ(Page(kConfig1PageId).Text(1031), "Low");
    EXPECT_EQ(StatusText(), statusBefore);
    EXPECT_TRUE(h.Pauses().empty());
}

// Needs no fixture, as it works from the page ID alone. Comparing with an empty list, rather than
// checking a count, makes a failure print the labels concerned.
TEST(Config1Layout, LabelsSitBesideTheirControlsWithoutCoveringThem) {
    EXPECT_EQ(MisplacedLabels(kConfig1PageId), std::vector<std::string>{});
}

}  // namespace
}  // namespace device_test
