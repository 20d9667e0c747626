// Config 1 page: what each read routine shows for what the device reports,
// and "Update".
#include "device_test_fixture.h"

#include <map>

namespace device_test {
namespace {

using ReadRoutine = CDialogConfigTab1::ReadRoutine;

// Split in two because a hex escape takes every hex digit that follows: written together, the C
// would be read as part of the escape for the second byte of the degree sign.
constexpr const char* kDegreesCelsius =
    "\xC2\xB0"
    "C";  // °C

// One forced device answer and the texts it must produce. Only a result of 1 counts as success;
// some failing cases still supply values, to show that they are ignored. Boxes not listed in the
// expected map are not checked.
struct ReadCase {
    const char* name;
    ReadRoutine read;
    const char* function;
    std::int32_t result;
    std::vector<std::int32_t> outValues;
    std::map<int, std::string> expected;  // box ID -> text
};

// googletest uses this to print the parameter when a case fails, so the message shows the case
// name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name;
}

class Config1ReadTest : public DeviceUtilityTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    // Runs the start-up to its end before each test, so that its own reads are neither in the call
    // log nor able to use up an answer forced later.
    void SetUp() override {
        DeviceUtilityTest::SetUp();
        StartApp();
        FinishStartupAndClearLog();
    }

    // Calls the page's read routine directly instead of clicking a button, so that a test sees the
    // one library call of that routine without the other reads and pauses of "Update".
    void RunRead(ReadRoutine read) {
        OnMainWindow([read](CTQR7300_UtilityDlg& main) { main.Config1Page().Read(read); });
    }
};

// Forces one answer for the library function, runs the matching routine once, then compares boxes,
// call log and status text. A box left over from the start-up cannot pass unnoticed unless it
// already shows the expected text.
TEST_P(Config1ReadTest, ShowsTheDevicesAnswerOrTheFailureText) {
    const ReadCase& c = GetParam();
    // The answer is forced for a single call, with integer out values and no byte buffer. The
    // assertion stops the test if it is not accepted, since the texts below would then come from
    // some other answer.
    ASSERT_EQ(TQR7300Test_Force(c.function, c.result, c.outValues.data(), static_cast<int32_t>(c.outValues.size()),
                                nullptr, 0, 1),
              1);
    const std::string statusBefore = StatusText();
    RunRead(c.read);
    for (const auto& [box, text] : c.expected) {
        EXPECT_EQ(Page(kConfig1PageId).Text(box), text) << "box " << box;
    }
    // Comparing the whole log also shows that the routine asks once, without a retry and without
    // calling any other function.
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{std::string(c.function) + "()"});
    EXPECT_EQ(StatusText(), statusBefore) << "a read writes no status text";
}

// Each routine gets its listed values, a value outside its list where it has one, and a failure.
// Voltages arrive in thousandths and show one decimal: 12345 gives "12.3 V", 4960 gives "5.0 V".
// Failure texts differ: supply voltage shows a bare "?", while the analog input and the frequency
// keep their unit. The results -4 and 2 fail like 0. For MDO the values {1, 0} show "Low", because
// only the second one is displayed.
const ReadCase kReadCases[] = {
    {"VersionTwoDigits", CDialogConfigTab1::ReadMCUVersion, "GetMCUVersion", 1, {7}, {{1001, "QR730R07"}}},
    {"VersionThreeDigits", CDialogConfigTab1::ReadMCUVersion, "GetMCUVersion", 1, {123}, {{1001, "QR730R123"}}},
    {"VersionFails", CDialogConfigTab1::ReadMCUVersion, "GetMCUVersion", 0, {7}, {{1001, "?"}}},
    {"IgnitionOff", CDialogConfigTab1::ReadIgnitionStatus, "GetIgnitionStatus", 1, {0}, {{1004, "OFF"}}},
    {"IgnitionOn", CDialogConfigTab1::ReadIgnitionStatus, "GetIgnitionStatus", 1, {1}, {{1004, "ON"}}},
    {"IgnitionUnlisted", CDialogConfigTab1::ReadIgnitionStatus, "GetIgnitionStatus", 1, {-1}, {{1004, "Undefined"}}},
    {"IgnitionFails", CDialogConfigTab1::ReadIgnitionStatus, "GetIgnitionStatus", -4, {1}, {{1004, "?"}}},
    {"SupplyRoundsToOneDecimal",
     CDialogConfigTab1::ReadSupplyVoltage,
     "GetSupplyVoltage",
     1,
     {12345},
     {{1005, "12.3 V"}}},
    {"SupplyNegative", CDialogConfigTab1::ReadSupplyVoltage, "GetSupplyVoltage", 1, {-500}, {{1005, "-0.5 V"}}},
    {"SupplyWholeVolts", CDialogConfigTab1::ReadSupplyVoltage, "GetSupplyVoltage", 1, {9000}, {{1005, "9.0 V"}}},
    {"SupplyFailsWithQuestionMarkOnly", CDialogConfigTab1::ReadSupplyVoltage, "GetSupplyVoltage", 0, {}, {{1005, "?"}}},
    {"Frequency", CDialogConfigTab1::ReadInputFrequency, "GetInputFrequency", 1, {50}, {{1026, "50 Hz"}}},
    {"FrequencyFails", CDialogConfigTab1::ReadInputFrequency, "GetInputFrequency", 0, {50}, {{1026, "? Hz"}}},
    {"AnalogIn", CDialogConfigTab1::ReadInputVoltage, "GetInputVoltage", 1, {4960}, {{1027, "5.0 V"}}},
    {"AnalogInFailsWithUnit", CDialogConfigTab1::ReadInputVoltage, "GetInputVoltage", 0, {}, {{1027, "? V"}}},
    {"WwanEnableAndUnlisted",
     CDialogConfigTab1::ReadWWANStatus,
     "GetWWANStatus",
     1,
     {1, 7},
     {{1016, "Enable"}, {1017, "Undefined"}}},
    {"WwanDisableAndEnable",
     CDialogConfigTab1::ReadWWANStatus,
     "GetWWANStatus",
     1,
     {0, 1},
     {{1016, "Disable"}, {1017, "Enable"}}},
    {"WwanFailsInBothBoxes", CDialogConfigTab1::ReadWWANStatus, "GetWWANStatus", 0, {1, 1}, {{1016, "?"}, {1017, "?"}}},
    {"WifiDisable", CDialogConfigTab1::ReadWiFiStatus, "GetWiFiStatus", 1, {0}, {{1018, "Disable"}}},
    {"WifiUnlisted", CDialogConfigTab1::ReadWiFiStatus, "GetWiFiStatus", 1, {2}, {{1018, "Undefined"}}},
    {"WifiFails", CDialogConfigTab1::ReadWiFiStatus, "GetWiFiStatus", 2, {1}, {{1018, "?"}}},
    {"GpsEnable", CDialogConfigTab1::ReadGPSStatus, "GetGPSStatus", 1, {1}, {{1019, "Enable"}}},
    {"GpsFails", CDialogConfigTab1::ReadGPSStatus, "GetGPSStatus", 0, {1}, {{1019, "?"}}},
    {"Watchdog",
     CDialogConfigTab1::ReadWatchdogConfig,
     "GetWatchdogConfig",
     1,
     {1, 255},
     {{1023, "Enable"}, {1024, "255 Sec"}}},
    {"WatchdogUnlistedSwitch",
     CDialogConfigTab1::ReadWatchdogConfig,
     "GetWatchdogConfig",
     1,
     {9, 3},
     {{1023, "Undefined"}, {1024, "3 Sec"}}},
    {"WatchdogFails", CDialogConfigTab1::ReadWatchdogConfig, "GetWatchdogConfig", 0, {}, {{1023, "?"}, {1024, "?"}}},
    {"MdoShowsOnlyTheSecondOutput", CDialogConfigTab1::ReadMDOStatus, "GetMDOStatus", 1, {1, 0}, {{1029, "Low"}}},
    {"MdoHigh", CDialogConfigTab1::ReadMDOStatus, "GetMDOStatus", 1, {0, 1}, {{1029, "High"}}},
    {"MdoUnlisted", CDialogConfigTab1::ReadMDOStatus, "GetMDOStatus", 1, {0, 2}, {{1029, "Undefined"}}},
    {"MdoFails", CDialogConfigTab1::ReadMDOStatus, "GetMDOStatus", 0, {}, {{1029, "?"}}},
    {"Mdi", CDialogConfigTab1::ReadMDIStatus, "GetMDIStatus", 1, {0, 1}, {{1030, "Low"}, {1031, "High"}}},
    {"MdiUnlisted",
     CDialogConfigTab1::ReadMDIStatus,
     "GetMDIStatus",
     1,
     {3, -1},
     {{1030, "Undefined"}, {1031, "Undefined"}}},
    {"MdiFails", CDialogConfigTab1::ReadMDIStatus, "GetMDIStatus", 0, {}, {{1030, "?"}, {1031, "?"}}},
    {"SimFirst", CDialogConfigTab1::ReadSIMCardStatus, "GetSIMCardStatus", 1, {0}, {{1007, "1"}}},
    {"SimSecond", CDialogConfigTab1::ReadSIMCardStatus, "GetSIMCardStatus", 1, {1}, {{1007, "2"}}},
    {"SimUnlisted", CDialogConfigTab1::ReadSIMCardStatus, "GetSIMCardStatus", 1, {2}, {{1007, "Undefined"}}},
    {"SimFails", CDialogConfigTab1::ReadSIMCardStatus, "GetSIMCardStatus", 0, {}, {{1007, "?"}}},
    {"BatteryVoltage",
     CDialogConfigTab1::ReadBackupBatteryVoltage,
     "GetBackupBatteryVoltage",
     1,
     {3700},
     {{1002, "3.7 V"}}},
    {"BatteryVoltageFails",
     CDialogConfigTab1::ReadBackupBatteryVoltage,
     "GetBackupBatteryVoltage",
     0,
     {},
     {{1002, "?"}}},
    {"TemperatureBelowZero",
     CDialogConfigTab1::ReadBackupBatteryTemperature,
     "GetBackupBatteryTemperature",
     1,
     {-5},
     {{1003, std::string("-5") + kDegreesCelsius}}},
    {"Temperature",
     CDialogConfigTab1::ReadBackupBatteryTemperature,
     "GetBackupBatteryTemperature",
     1,
     {31},
     {{1003, std::string("31") + kDegreesCelsius}}},
    {"TemperatureExtreme",
     CDialogConfigTab1::ReadBackupBatteryTemperature,
     "GetBackupBatteryTemperature",
     1,
     {INT32_MIN},
     {{1003, std::string("-2147483648") + kDegreesCelsius}}},
    {"TemperatureFails",
     CDialogConfigTab1::ReadBackupBatteryTemperature,
     "GetBackupBatteryTemperature",
     0,
     {},
     {{1003, "?"}}},
    {"PoeOffWithSmallO", CDialogConfigTab1::ReadPOEPowerStatus, "GetPOEPowerStatus", 1, {0}, {{1006, "Power off"}}},
    {"PoeOn", CDialogConfigTab1::ReadPOEPowerStatus, "GetPOEPowerStatus", 1, {1}, {{1006, "Power on"}}},
    {"PoeUnlisted", CDialogConfigTab1::ReadPOEPowerStatus, "GetPOEPowerStatus", 1, {-1}, {{1006, "Undefined"}}},
    {"PoeFails", CDialogConfigTab1::ReadPOEPowerStatus, "GetPOEPowerStatus", 0, {}, {{1006, "?"}}},
    {"BatteryNotInserted",
     CDialogConfigTab1::ReadBackupBatteryStatus,
     "GetBackupBatteryStatus",
     1,
     {0},
     {{1008, "Isn't Inserted"}}},
    {"BatteryChargeFinish",
     CDialogConfigTab1::ReadBackupBatteryStatus,
     "GetBackupBatteryStatus",
     1,
     {1},
     {{1008, "Charge Finish"}}},
    {"BatteryChargeNow",
     CDialogConfigTab1::ReadBackupBatteryStatus,
     "GetBackupBatteryStatus",
     1,
     {2},
     {{1008, "Charge Now"}}},
    {"BatteryDischargeNow",
     CDialogConfigTab1::ReadBackupBatteryStatus,
     "GetBackupBatteryStatus",
     1,
     {3},
     {{1008, "Discharge Now"}}},
    {"BatteryUnlisted",
     CDialogConfigTab1::ReadBackupBatteryStatus,
     "GetBackupBatteryStatus",
     1,
     {4},
     {{1008, "Undefined"}}},
    {"BatteryFails", CDialogConfigTab1::ReadBackupBatteryStatus, "GetBackupBatteryStatus", 0, {3}, {{1008, "?"}}},
};

// The case name becomes the end of the test name, as in
// Routines/Config1ReadTest.ShowsTheDevicesAnswerOrTheFailureText/VersionFails. googletest requires
// these names to be unique and made of letters, digits or underscores, so a new table entry must
// keep to that.
INSTANTIATE_TEST_SUITE_P(Routines, Config1ReadTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Uses the parameterized fixture for its start-up only. As a TEST_F it runs once and must not call
// GetParam().
TEST_F(Config1ReadTest, NvrReadChangesNoBox) {
    const auto before = ControlTexts(Page(kConfig1PageId));
    // Covers success and failure in turn, since a failed read could write a "?" where a successful
    // one writes nothing. The count of 2 below proves that both reads reached the library, so the
    // unchanged boxes are not due to a skipped call.
    for (std::int32_t result : {1, 0}) {
        Force("GetNVRStatus", result, {1});
        RunRead(CDialogConfigTab1::ReadNVRStatus);
    }
    EXPECT_EQ(ControlTexts(Page(kConfig1PageId)), before);
    EXPECT_EQ(CountCalls("GetNVRStatus"), 2);
}

TEST_F(Config1ReadTest, TemperatureFailureAfterASuccessIsAPlainQuestionMark) {
    Force("GetBackupBatteryTemperature", 1, {25});
    RunRead(CDialogConfigTab1::ReadBackupBatteryTemperature);
    // Confirms that the box really holds a reading first; otherwise the check after the failure
    // would not show that the old value and its unit are both replaced.
    ASSERT_EQ(Page(kConfig1PageId).Text(1003), std::string("25") + kDegreesCelsius);
    Force("GetBackupBatteryTemperature", 0);
    RunRead(CDialogConfigTab1::ReadBackupBatteryTemperature);
    EXPECT_EQ(Page(kConfig1PageId).Text(1003), "?");
}

TEST_F(Config1ReadTest, UpdateRereadsTheTopAreaWithAPauseAfterEachRead) {
    auto page = Page(kConfig1PageId);
    // Taken before the click so that the comparison at the end can show these two boxes were left
    // alone; the exact call list also rules out reads of the WWAN and watchdog state.
    const std::string wwanBefore = page.Text(1016);
    const std::string wdtBefore = page.Text(1024);
    Force("GetMCUVersion", 1, {9});
    Force("GetBackupBatteryStatus", 1, {2});

    ASSERT_TRUE(page.Click(1050));
    EXPECT_EQ(LoggedFunctionNames(),
              (std::vector<std::string>{"GetMCUVersion", "GetIgnitionStatus", "GetSupplyVoltage", "GetInputFrequency",
                                        "GetInputVoltage", "GetBackupBatteryVoltage", "GetBackupBatteryTemperature",
                                        "GetBackupBatteryStatus"}));
    // Eight pauses for eight reads: the last read is followed by one as well, so the count is not
    // one less than the number of calls.
    EXPECT_EQ(PauseLengths(h), std::vector<std::uint32_t>(8, 100u));
    // The forced version 9 is padded to two digits, as in the table's case for 7.
    EXPECT_EQ(page.Text(1001), "QR730R09");
    EXPECT_EQ(page.Text(1008), "Charge Now");
    // The switch boxes are not touched.
    EXPECT_EQ(page.Text(1016), wwanBefore);
    EXPECT_EQ(page.Text(1024), wdtBefore);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_EQ(main.Config1Page().RefreshStep(), 17); });
}

TEST_F(Config1ReadTest, UpdateEmptiesTheTopBoxesBeforeReading) {
    // While a low-battery notice shows, the battery status is not read, so
    // its (hidden) box keeps what "Update" left in it.
    auto page = Page(kConfig1PageId);
    // Invokes the callback directly on the test's thread, without the library's own thread. What
    // it hands to the window is handled only once the window is idle, so the click must not come
    // before that wait.
    LowBatteryCallback();
    h.WaitIdle();
    // The box must hold text at this point, or finding it empty after the click would prove
    // nothing.
    ASSERT_FALSE(page.Text(1008).empty());
    ASSERT_TRUE(page.Click(1050));
    EXPECT_EQ(page.Text(1008), "");
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 0);
    // Still eight pauses although only seven reads reach the library: the step whose battery
    // status read is left out keeps its pause.
    EXPECT_EQ(PauseLengths(h).size(), 8u);
}

}  // namespace
}  // namespace device_test
