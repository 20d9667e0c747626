// Config 2 page: its refresh cycle on the first selection only, the read
// routines' texts, and the buttons.
#include "device_test_fixture.h"

#include <utility>

namespace device_test {
namespace {

// Indexed by the option number the device reports, so the order is part of the expectation: option
// 2 must read "12.5V  11.0V    25.0V   22.0V". The same strings are expected as the items of combo
// 1032 and as the text of box 1001, including their runs of blanks.
const char* const kVoltageLevels[] = {
    "11.5V  10.5V    23.0V   21.0V",
    "12.0V  11.0V    24.0V   22.0V",
    "12.5V  11.0V    25.0V   22.0V",
    "12.5V  11.5V    25.0V   23.0V",
};

// The six reads in the order the cycle makes them, one per step. Bare names without parentheses,
// because they are compared with LoggedFunctionNames() and passed to CountCalls().
const std::vector<std::string> kConfig2CycleCalls = {
    "GetStartupShutdownOption", "GetPowerType", "GetDelayTimeOption", "GetAlarmTimer", "GetRTCStatus",
    "GetLowVoltageStatus",
};

TEST_F(DeviceUtilityTest, Config2CycleRunsOnItsFirstSelectionOnly) {
    StartApp();
    // Longer than the Config 1 cycle (1800 ms with margin), so a Config 2 cycle that started
    // together with the program would have shown up in the log by now.
    h.AdvanceTime(3000);
    // Counted by name and not in total, since the Config 1 cycle has already filled the log with
    // reads of its own.
    for (const auto& name : kConfig2CycleCalls) {
        EXPECT_EQ(CountCalls(name.c_str()), 0) << name << " read before the tab was selected";
    }
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_FALSE(main.Config2Page().RefreshStarted()); });

    // From here on the total call count stands for the Config 2 cycle alone.
    TQR7300Test_ClearLog();
    SelectTab(kTabConfig2);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0) << "the first read waits for the page's timer";
    h.AdvanceTime(10);
    ASSERT_EQ(TQR7300Test_GetCallCount(), 1);
    // Checks both sides of each 100 ms interval: after 99 ms the count is unchanged, one
    // millisecond later it has grown by one. With the first read at 10 ms the others come at 110,
    // 210, 310, 410 and 510 ms.
    for (int step = 1; step < 6; ++step) {
        h.AdvanceTime(99);
        EXPECT_EQ(TQR7300Test_GetCallCount(), step);
        h.AdvanceTime(1);
        ASSERT_EQ(TQR7300Test_GetCallCount(), step + 1);
    }
    EXPECT_EQ(LoggedFunctionNames(), kConfig2CycleCalls);
    OnMainWindow([](CTQR7300_UtilityDlg& main) {
        EXPECT_TRUE(main.Config2Page().RefreshStarted());
        // The step counter ends at the number of reads done, not at the index of the last one.
        EXPECT_EQ(main.Config2Page().RefreshStep(), 6);
    });

    // Leaving and coming back must not start the cycle again. The total count is checked, so a
    // Config 1 cycle restarted by its own selection would fail the test as well.
    SelectTab(kTabConfig1);
    SelectTab(kTabConfig2);
    h.AdvanceTime(2000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 6);
}

// Nothing is forced here: the texts come from the answers the simulated device gives after the
// reset in SetUp, read by the page's own cycle. Note that box 1002 shows the power type without
// the blanks that the matching item of combo 1034 has.
TEST_F(DeviceUtilityTest, Config2ShowsTheFactorySettingsAfterItsCycle) {
    StartApp();
    SelectTab(kTabConfig2);
    h.AdvanceTime(kConfig2CycleMs);
    auto page = Page(kConfig2PageId);
    EXPECT_EQ(page.Text(1001), kVoltageLevels[0]);
    EXPECT_EQ(page.Text(1002), "9~36V(default)");
    EXPECT_EQ(page.Text(1003), "20 sec");
    EXPECT_EQ(page.Text(1004), "10 sec");
    EXPECT_EQ(page.Text(1005), "Disable");
    EXPECT_EQ(page.Text(1006), "Disable");
    EXPECT_EQ(page.Text(1007), "0");
    EXPECT_EQ(page.Text(1010), "Deiable");
    EXPECT_EQ(page.Text(1011), "Once Enter Low Voltage Mode.");
}

// Starts each test from a quiet page: Config 2 is selected, its cycle has run, and the call log
// and pause list are empty. Tests can therefore compare the complete log with the calls of a
// single click or read.
class Config2Test : public DeviceUtilityTest {
protected:
    void SetUp() override {
        // Must come first: it gives the device its own state directory and resets it, and
        // StartApp() already talks to the device.
        DeviceUtilityTest::SetUp();
        StartApp();
        SelectTab(kTabConfig2);
        // The last read falls at 510 ms, inside the 700 ms allowed. A cycle still running would
        // slip timed reads into the logs that the tests compare exactly.
        h.AdvanceTime(kConfig2CycleMs);
        FinishStartupAndClearLog();
    }

    dlgkit::headless::DialogView ThisPage() { return Page(kConfig2PageId); }
};

TEST_F(Config2Test, CombosOfferTheirItemsFirstSelected) {
    auto page = ThisPage();
    EXPECT_EQ(page.Items(1032), std::vector<std::string>(std::begin(kVoltageLevels), std::end(kVoltageLevels)));
    EXPECT_EQ(page.Items(1034), (std::vector<std::string>{"9 ~ 36V (default)", "Reserved (9~36)", "24V", "12V"}));
    EXPECT_EQ(page.Items(1040), (std::vector<std::string>{"20 Sec", "1 Min", "5 Mins", "10 Mins", "30 Mins", "1 Hour",
                                                          "6 Hours", "18 Hours"}));
    EXPECT_EQ(page.Items(1042), (std::vector<std::string>{"10 Sec", "30 Sec", "1Min", "5 Mins", "10 Mins", "15 Mins",
                                                          "30 Mins", "1 Hour"}));
    for (int combo : {1036, 1041, 1047}) {
        EXPECT_EQ(page.Items(combo), (std::vector<std::string>{"Disable", "Enable"})) << combo;
    }
    // Size, one middle item and the last item together pin the list to 0 to 23 without leading
    // zeros. The item index then equals the hour, which is why the setting cases can pick index 7
    // and expect 7 in the call.
    for (int combo : {1043, 1048}) {
        const auto hours = page.Items(combo);
        ASSERT_EQ(hours.size(), 24u) << combo;
        EXPECT_EQ(hours[7], "7");
        EXPECT_EQ(hours.back(), "23");
    }
    for (int combo : {1044, 1045, 1049, 1051}) {
        const auto sixty = page.Items(combo);
        ASSERT_EQ(sixty.size(), 60u) << combo;
        EXPECT_EQ(sixty[5], "5");
        EXPECT_EQ(sixty.back(), "59");
    }
    // The setting cases depend on this start value: a combo they do not pick is expected to be
    // sent as 0.
    for (int combo : {1032, 1034, 1036, 1040, 1041, 1042, 1043, 1044, 1045, 1047, 1048, 1049, 1051}) {
        EXPECT_EQ(page.Selection(combo), 0) << combo;
    }
    EXPECT_FALSE(page.IsReadOnly(1011));
    EXPECT_TRUE(page.IsReadOnly(1001));
}

// ---- read routines ----

using ReadRoutine = CDialogConfigTab2::ReadRoutine;

// One forced answer and the texts it must produce. `function` is the device call that `read`
// makes, and `outValues` are its out parameters in order. `expected` may name only some of the
// boxes the routine fills, as the "DelayLastItems" case does.
struct ReadCase {
    const char* name;
    ReadRoutine read;
    const char* function;
    std::int32_t result;
    std::vector<std::int32_t> outValues;
    std::vector<std::pair<int, std::string>> expected;  // box ID, text
};

// GoogleTest prints the parameter of a failing case through this operator; without it the message
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

class Config2ReadTest : public Config2Test, public ::testing::WithParamInterface<ReadCase> {};

// Calls a single read routine directly, without timer or button, after fixing what the device will
// answer. Success shows the texts for the out values, failure shows "?" in the listed boxes.
TEST_P(Config2ReadTest, ShowsTheDevicesAnswerOrQuestionMarks) {
    const ReadCase& c = GetParam();
    // Calls the control function itself because the fixture's Force() takes an initializer list,
    // which cannot be made from the vector of a case. The final 1 limits the forced answer to the
    // next call.
    ASSERT_EQ(TQR7300Test_Force(c.function, c.result, c.outValues.data(), static_cast<int32_t>(c.outValues.size()),
                                nullptr, 0, 1),
              1);
    OnMainWindow([&](CTQR7300_UtilityDlg& main) { main.Config2Page().Read(c.read); });
    for (const auto& [box, text] : c.expected) {
        EXPECT_EQ(ThisPage().Text(box), text) << "box " << box;
    }
    // Comparing the whole log also catches a routine that reads twice or asks for something else
    // on the way.
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{std::string(c.function) + "()"});
}

// Failure cases mostly carry valid out values too, so a routine that ignored the result would show
// a setting instead of "?"; results 0 and -4 both count as failure. GetDelayTimeOption answers
// both times first and then both switches: {6, 5, 1, 0} gives "6 Hours" in 1003, "15 Mins" in
// 1004, "Enable" in 1005 and "Disable" in 1006. The setter takes its arguments in a different
// order. Values outside a list read "Undefined", while alarm numbers are shown unchanged.
const ReadCase kReadCases[] = {
    {"Thresholds0",
     CDialogConfigTab2::ReadStartupShutdownOption,
     "GetStartupShutdownOption",
     1,
     {0},
     {{1001, kVoltageLevels[0]}}},
    {"Thresholds3",
     CDialogConfigTab2::ReadStartupShutdownOption,
     "GetStartupShutdownOption",
     1,
     {3},
     {{1001, kVoltageLevels[3]}}},
    {"ThresholdsUnlisted",
     CDialogConfigTab2::ReadStartupShutdownOption,
     "GetStartupShutdownOption",
     1,
     {4},
     {{1001, "Undefined"}}},
    {"ThresholdsFail", CDialogConfigTab2::ReadStartupShutdownOption, "GetStartupShutdownOption", 0, {1}, {{1001, "?"}}},
    {"PowerTypeDefaultWithoutBlanks",
     CDialogConfigTab2::ReadPowerType,
     "GetPowerType",
     1,
     {0},
     {{1002, "9~36V(default)"}}},
    {"PowerTypeReserved", CDialogConfigTab2::ReadPowerType, "GetPowerType", 1, {1}, {{1002, "Reserved(9~36)"}}},
    {"PowerType12V", CDialogConfigTab2::ReadPowerType, "GetPowerType", 1, {3}, {{1002, "12V"}}},
    {"PowerTypeUnlisted", CDialogConfigTab2::ReadPowerType, "GetPowerType", 1, {-1}, {{1002, "Undefined"}}},
    {"PowerTypeFails", CDialogConfigTab2::ReadPowerType, "GetPowerType", -4, {2}, {{1002, "?"}}},
    {"DelayTimesThenSwitches",
     CDialogConfigTab2::ReadDelayTimeOption,
     "GetDelayTimeOption",
     1,
     {6, 5, 1, 0},
     {{1003, "6 Hours"}, {1004, "15 Mins"}, {1005, "Enable"}, {1006, "Disable"}}},
    {"DelaySmallSecondsAndOneMin",
     CDialogConfigTab2::ReadDelayTimeOption,
     "GetDelayTimeOption",
     1,
     {0, 2, 0, 1},
     {{1003, "20 sec"}, {1004, "1 Min"}, {1005, "Disable"}, {1006, "Enable"}}},
    {"DelayLastItems",
     CDialogConfigTab2::ReadDelayTimeOption,
     "GetDelayTimeOption",
     1,
     {7, 1, 0, 0},
     {{1003, "18 Hours"}, {1004, "30 sec"}}},
    {"DelayUnlisted",
     CDialogConfigTab2::ReadDelayTimeOption,
     "GetDelayTimeOption",
     1,
     {-1, 8, 2, -7},
     {{1003, "Undefined"}, {1004, "Undefined"}, {1005, "Undefined"}, {1006, "Undefined"}}},
    {"DelayFailsInAllFour",
     CDialogConfigTab2::ReadDelayTimeOption,
     "GetDelayTimeOption",
     0,
     {6, 5, 1, 0},
     {{1003, "?"}, {1004, "?"}, {1005, "?"}, {1006, "?"}}},
    {"AlarmWithoutLeadingZeros",
     CDialogConfigTab2::ReadAlarmTimer,
     "GetAlarmTimer",
     1,
     {7, 5, 59},
     {{1007, "7"}, {1008, "5"}, {1009, "59"}}},
    {"AlarmOutOfRangeShownAsIs",
     CDialogConfigTab2::ReadAlarmTimer,
     "GetAlarmTimer",
     1,
     {99, -1, 0},
     {{1007, "99"}, {1008, "-1"}, {1009, "0"}}},
    {"AlarmFailsInAllThree",
     CDialogConfigTab2::ReadAlarmTimer,
     "GetAlarmTimer",
     0,
     {7, 5, 59},
     {{1007, "?"}, {1008, "?"}, {1009, "?"}}},
    {"RtcOffReadsDeiable", CDialogConfigTab2::ReadRTCStatus, "GetRTCStatus", 1, {0}, {{1010, "Deiable"}}},
    {"RtcOn", CDialogConfigTab2::ReadRTCStatus, "GetRTCStatus", 1, {1}, {{1010, "Enable"}}},
    {"RtcUnlisted", CDialogConfigTab2::ReadRTCStatus, "GetRTCStatus", 1, {2}, {{1010, "Undefined"}}},
    {"RtcFails", CDialogConfigTab2::ReadRTCStatus, "GetRTCStatus", 0, {}, {{1010, "?"}}},
    {"LowVoltageNever",
     CDialogConfigTab2::ReadLowVoltageStatus,
     "GetLowVoltageStatus",
     1,
     {0},
     {{1011, "Never Enter Low Voltage Mode."}}},
    {"LowVoltageOnce",
     CDialogConfigTab2::ReadLowVoltageStatus,
     "GetLowVoltageStatus",
     1,
     {1},
     {{1011, "Once Enter Low Voltage Mode."}}},
    {"LowVoltageUnlisted",
     CDialogConfigTab2::ReadLowVoltageStatus,
     "GetLowVoltageStatus",
     1,
     {5},
     {{1011, "Undefined"}}},
    {"LowVoltageFails", CDialogConfigTab2::ReadLowVoltageStatus, "GetLowVoltageStatus", 0, {}, {{1011, "?"}}},
};

// The case name becomes the last part of the test name, so it has to be unique within the table
// and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Routines, Config2ReadTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// ---- buttons ----

struct SettingCase {
    const char* name;
    int button;
    std::vector<std::pair<int, int>> picks;  // combo ID, item index, in this order
    // Bare function name, used to force the failure.
    const char* setter;
    // The complete log entry, arguments included; it must be the same whether the device accepts
    // the setting or refuses it.
    std::string expectedCall;
    const char* successText;
    const char* failureText;
    const char* readBack;  // nullptr: nothing is read back
    // Box checked after a successful read-back; 0 means that no box is checked and `boxText` is
    // unused.
    int box;
    const char* boxText;
};

std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
    return out << c.name;
}

class Config2SettingTest : public Config2Test, public ::testing::WithParamInterface<SettingCase> {
protected:
    // Returns void because ASSERT_TRUE needs that. Combos missing from the list keep item 0.
    void Pick(const SettingCase& c) {
        for (const auto& [combo, index] : c.picks) {
            ASSERT_TRUE(ThisPage().PickItem(combo, index)) << combo;
        }
    }
};

// The getter is not forced, so the box text shows the full round trip: the value goes from the
// combo to the simulated device and back through the read routine. For "PowerType", item 3 is sent
// as SetPowerType(3) and box 1002 then reads "12V".
TEST_P(Config2SettingTest, SuccessSendsTheSelectionsPausesAndReadsBack) {
    const SettingCase& c = GetParam();
    Pick(c);
    // Taken after the picks, so the newly selected combo texts belong to the snapshot and only
    // changes made by the click count.
    const auto before = ControlTexts(ThisPage());
    ASSERT_TRUE(ThisPage().Click(c.button));

    EXPECT_EQ(StatusText(), c.successText);
    std::vector<std::string> expectedCalls{c.expectedCall};
    // A read-back comes after exactly one pause of 100 ms and after the setter in the log. Without
    // a read-back neither a pause nor a changed control is accepted.
    if (c.readBack != nullptr) {
        expectedCalls.push_back(std::string(c.readBack) + "()");
        EXPECT_EQ(PauseLengths(h), std::vector<std::uint32_t>{100u});
    } else {
        EXPECT_TRUE(h.Pauses().empty());
        EXPECT_EQ(ControlTexts(ThisPage()), before) << "no box changes";
    }
    EXPECT_EQ(LoggedCalls(), expectedCalls);
    if (c.box != 0) {
        EXPECT_EQ(ThisPage().Text(c.box), c.boxText);
    }
}

// A refused setting ends with the failure text: no second attempt, no pause and no read-back, even
// in the cases that read back on success.
TEST_P(Config2SettingTest, FailureSendsOnceAndLeavesTheBoxesAlone) {
    const SettingCase& c = GetParam();
    Pick(c);
    Force(c.setter, 0);
    const auto before = ControlTexts(ThisPage());
    ASSERT_TRUE(ThisPage().Click(c.button));

    EXPECT_EQ(StatusText(), c.failureText);
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{c.expectedCall});
    EXPECT_TRUE(h.Pauses().empty());
    EXPECT_EQ(ControlTexts(ThisPage()), before);
}

// The picks use differing values so that swapped arguments show. In "DelayTimeArgumentOrder" combo
// 1040 supplies 6, 1036 supplies 1, 1042 supplies 5 and 1041 supplies 0, giving
// SetDelayTimeOption(6, 1, 5, 0). "DelayOnTime" picks only 1041 and 1042, so the first two
// arguments stay 0. "ClearLowVoltage" picks nothing, and its call has no arguments.
const SettingCase kSettingCases[] = {
    {"Thresholds",
     1033,
     {{1032, 2}},
     "SetStartupShutdownOption",
     "SetStartupShutdownOption(2)",
     "Set Startup Shutdown Option Success.",
     "Set Startup Shutdown Option Failed!!!",
     "GetStartupShutdownOption",
     1001,
     kVoltageLevels[2]},
    {"PowerType",
     1035,
     {{1034, 3}},
     "SetPowerType",
     "SetPowerType(3)",
     "Set Power Type Success.",
     "Set Power Type Failed!!!",
     "GetPowerType",
     1002,
     "12V"},
    // Each time goes with its switch: off time, off switch, on time, on switch.
    {"DelayTimeArgumentOrder",
     1037,
     {{1036, 1}, {1040, 6}, {1041, 0}, {1042, 5}},
     "SetDelayTimeOption",
     "SetDelayTimeOption(6, 1, 5, 0)",
     "Set Delay Time Option Success.",
     "Set Delay Time Option Failed!!!",
     "GetDelayTimeOption",
     1003,
     "6 Hours"},
    {"DelayOnTime",
     1037,
     {{1041, 1}, {1042, 2}},
     "SetDelayTimeOption",
     "SetDelayTimeOption(0, 0, 2, 1)",
     "Set Delay Time Option Success.",
     "Set Delay Time Option Failed!!!",
     "GetDelayTimeOption",
     1004,
     "1 Min"},
    {"AlarmTimer",
     1046,
     {{1043, 7}, {1044, 5}, {1045, 59}},
     "SetAlarmTimer",
     "SetAlarmTimer(7, 5, 59)",
     "Set Alarm Timer Success.",
     "Set Alarm Timer Failed!!!",
     "GetAlarmTimer",
     1009,
     "59"},
    {"RtcControl",
     1050,
     {{1047, 1}},
     "SetRTCControl",
     "SetRTCControl(1)",
     "Set RTC Control Success.",
     "Set RTC Control Failed!!!",
     "GetRTCStatus",
     1010,
     "Enable"},
    {"RtcTimerHasNoReadBack",
     1053,
     {{1048, 23}, {1049, 59}, {1051, 30}},
     "SetRTCTimer",
     "SetRTCTimer(23, 59, 30)",
     "Set RTC Timer Success.",
     "Set RTC Timer Failed!!!",
     nullptr,
     0,
     nullptr},
    {"ClearLowVoltage",
     1057,
     {},
     "SetLowVoltageFlag",
     "SetLowVoltageFlag()",
     "Clear low voltage status success.",
     "Clear low voltage status failed!!!",
     "GetLowVoltageStatus",
     1011,
     "Never Enter Low Voltage Mode."},
};

INSTANTIATE_TEST_SUITE_P(Buttons, Config2SettingTest, ::testing::ValuesIn(kSettingCases),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Config2Test, GetReadsTheLowVoltageStatusWithoutAStatusText) {
    const std::string statusBefore = StatusText();
    // The device starts with the "Once" answer, so forcing 0 makes the box change and proves that
    // the click really read it.
    Force("GetLowVoltageStatus", 1, {0});
    ASSERT_TRUE(ThisPage().Click(1055));
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{"GetLowVoltageStatus()"});
    EXPECT_EQ(ThisPage().Text(1011), "Never Enter Low Voltage Mode.");
    EXPECT_EQ(StatusText(), statusBefore);
    EXPECT_TRUE(h.Pauses().empty());
}

// The combo accepts free text; "2 Hours" matches no item, so its selection is -1 and goes to the
// device as it is, while the three untouched combos send 0. Only the setter's calls are looked at,
// which leaves any read-back out of the comparison.
TEST_F(Config2Test, TypedTextThatSelectsNothingIsSentAsMinusOne) {
    ASSERT_TRUE(ThisPage().TypeText(1040, "2 Hours"));
    ASSERT_TRUE(ThisPage().Click(1037));
    EXPECT_EQ(LoggedCallsOf("SetDelayTimeOption"), std::vector<std::string>{"SetDelayTimeOption(-1, 0, 0, 0)"});
}

// A plain TEST without the fixture: the check works on the dialog template and needs neither the
// running program nor the device.
TEST(Config2Layout, LabelsSitBesideTheirControlsWithoutCoveringThem) {
    EXPECT_EQ(MisplacedLabels(kConfig2PageId), std::vector<std::string>{});
}

}  // namespace
}  // namespace device_test
