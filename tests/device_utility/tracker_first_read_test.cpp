// The Tracker page's first read: the refresh cycle that runs when the tab is
// first selected, fills the read-only boxes and copies the texts into the
// editable controls.
#include "case_names.h"
#include "tracker_test_fixture.h"

#include <ostream>

namespace device_test {
namespace {

TEST_F(TrackerPageTest, FirstShowingFillsEveryBoxAndTheEditableControls) {
    StartAppAndSettle();
    // The settings must be on the device before the tab is selected, because the cycle starts from
    // the selection.
    StoreSampleSettings();
    // Remembered before the selection, to be compared at the end with the text after all reads.
    const std::string status = StatusText();

    SelectTab(kTabTracker);
    h.AdvanceTime(kFirstReadDoneMs);

    // The order is part of the check. The SMS coding type is read just before the content because
    // it decides which content function is called; here it is Unicode, so the Unicode one is
    // expected.
    const std::vector<std::string> expectedCalls = {
        "Get3GAPN(65)",      "Get3GDNS(0, 17)",       "Get3GDNS(1, 17)",          "Get3GServerIP(17)",
        "Get3GServerPort()", "GetMachineName(16)",    "GetPhoneNumber(0, 1)",     "GetTrackerStatus()",
        "GetTrackerMode()",  "GetTrackerDelayTime()", "GetTrackerResponseTime()", "GetTrackerThreshtap()",
        "GetTrackerAngle()", "GetSMSStatus()",        "GetSMSCodingType()",       "GetSMSContent_Unicode(64)",
        "GetIMEI(32)"};
    EXPECT_EQ(LoggedCalls(), expectedCalls);

    auto page = Tracker();
    const std::vector<std::pair<int, std::string>> boxes = {
        {Tracker::IDC_EDIT_APN, kSampleApn},
        {Tracker::IDC_EDIT_DNS1, kSampleDns1},
        {Tracker::IDC_EDIT_DNS2, kSampleDns2},
        {Tracker::IDC_EDIT_SERVER_IP, kSampleServerIp},
        {Tracker::IDC_EDIT_SERVER_PORT, "8080"},
        {Tracker::IDC_EDIT_MACHINE_NAME, kSampleMachineName},
        {Tracker::IDC_EDIT_PHONE_NUMBER, kSamplePhoneNumber},
        {Tracker::IDC_EDIT_TRACKER, "Enable"},
        {Tracker::IDC_EDIT_TRACKER_MODE, "Continuous + Event"},
        {Tracker::IDC_EDIT_ACTIVATION_TIME, "5 min"},
        {Tracker::IDC_EDIT_SEND_PERIOD, "60 min"},
        {Tracker::IDC_EDIT_ACCELERATION_FORCE, "12 g"},
        {Tracker::IDC_EDIT_TILT_ANGLE, Degrees(50)},
        {Tracker::IDC_EDIT_SMS, "Enable"},
        {Tracker::IDC_EDIT_SMS_CODING_TYPE, "Unicode"},
        {Tracker::IDC_EDIT_SMS_CONTENT, kSampleSmsUtf8},
        {Tracker::IDC_EDIT_IMEI, "358240051118008"},
    };
    // Each box shows its value as text, with units or names added to the raw numbers, such as "5
    // min" or "Continuous + Event".
    for (const auto& [id, text] : boxes) EXPECT_EQ(page.Text(id), text) << "box " << id;

    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), kSampleApn);
    // An address control holds four numbers instead of a text, so it is compared number by number.
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_DNS1), (std::array<int, 4>{10, 0, 0, 1}));
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_DNS2), (std::array<int, 4>{44, 1, 2, 3}));
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_SERVER_IP), (std::array<int, 4>{192, 168, 1, 20}));
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SERVER_PORT), "8080");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_MACHINE_NAME), kSampleMachineName);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_PHONE_NUMBER), kSamplePhoneNumber);
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SMS_CONTENT), kSampleSmsUtf8);

    // Values read never move a combo's selection.
    for (int combo :
         {Tracker::IDC_COMBO_TRACKER, Tracker::IDC_COMBO_TRACKER_MODE, Tracker::IDC_COMBO_ACTIVATION_TIME,
          Tracker::IDC_COMBO_SEND_PERIOD, Tracker::IDC_COMBO_ACCELERATION_FORCE, Tracker::IDC_COMBO_TILT_ANGLE,
          Tracker::IDC_COMBO_SMS, Tracker::IDC_COMBO_SMS_CODING_TYPE, Tracker::IDC_COMBO_PHONE_INDEX}) {
        // The device's values differ from the first items in places, for example a send period of
        // "60 min", so a combo that followed the reads would no longer stand on item 0.
        EXPECT_EQ(page.Selection(combo), 0) << "combo " << combo;
    }
    // Reads say nothing in the status box and show no message box.
    EXPECT_EQ(StatusText(), status);
    EXPECT_TRUE(h.MessageBoxes().empty());
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_F(TrackerPageTest, TheCycleReadsOneValuePerTickAndMovesTheProgressBarAfterEachRead) {
    StartAppAndSettle();
    // Taken before the tab is selected, as the zero point for the times expected below.
    const std::int64_t selected = h.Now();
    SelectTab(kTabTracker);
    auto page = Tracker();

    // One millisecond short of the first read, nothing may have been called yet. The loop then
    // adds 1 ms for step 0 and 100 ms for every later step, landing exactly on each read.
    h.AdvanceTime(kFirstReadStartMs - 1);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    for (int step = 0; step < 17; ++step) {
        h.AdvanceTime(step == 0 ? 1 : 100);
        // An exact count at every step means that a tick makes one read, neither none nor two.
        // ASSERT also protects the call of back() below.
        ASSERT_EQ(LoggedFunctionNames().size(), static_cast<size_t>(step + 1)) << "step " << step;
        EXPECT_EQ(LoggedFunctionNames().back(), kTrackerGetters[step]);
        EXPECT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), kTrackerProgress[step]) << "step " << step;
        EXPECT_FALSE(page.Text(kTrackerBoxesInStepOrder[step]).empty()) << "step " << step;
        // The box of the next step must still be empty, which shows that no value arrives early.
        // The condition keeps the index inside the 17 entries at the last step.
        if (step + 1 < 17) {
            EXPECT_TRUE(page.Text(kTrackerBoxesInStepOrder[step + 1]).empty()) << "step " << step;
        }
    }
    std::vector<std::int64_t> expectedTimes;
    // The last time is 1600 ms after the first, since step 16 is the seventeenth read.
    for (int step = 0; step < 17; ++step) expectedTimes.push_back(selected + kFirstReadStartMs + 100 * step);
    // Comparing the full list shows that the bar moved once per read and at the same moment, with
    // no extra movement in between.
    EXPECT_EQ(ProgressTimesSince(page, Tracker::IDC_PROGRESS, selected), expectedTimes);

    // After the last read one more tick marks the first read done; then the
    // timer stays off and selecting the tab again starts nothing.
    EXPECT_TRUE(RefreshTimerArmed());
    // The closing tick makes no read; it marks the cycle as done and leaves the timer off.
    h.AdvanceTime(100);
    EXPECT_FALSE(RefreshTimerArmed());
    TQR7300Test_ClearLog();
    SelectTab(kTabConfig1);
    SelectTab(kTabTracker);
    EXPECT_FALSE(RefreshTimerArmed());
    h.AdvanceTime(2000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    EXPECT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), 100);
}

TEST_F(TrackerPageTest, SelectingTheTabDuringTheCycleRestartsItFromStepZero) {
    StartAppAndSettle();
    SelectTab(kTabTracker);
    auto page = Tracker();
    h.AdvanceTime(kFirstReadStartMs + 4 * 100);  // steps 0 .. 4 done
    // Five reads take four intervals, as step 0 falls at the start. The progress bar stands at 25
    // after step 4.
    ASSERT_EQ(TQR7300Test_GetCallCount(), 5);
    ASSERT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), 25);

    SelectTab(kTabConfig1);
    h.AdvanceTime(100);  // a hidden page goes on reading
    EXPECT_EQ(TQR7300Test_GetCallCount(), 6);
    SelectTab(kTabTracker);
    // Cleared after the reselection and before time moves on, so the log begins with the first
    // read of the restarted cycle.
    TQR7300Test_ClearLog();
    const std::int64_t reselected = h.Now();

    h.AdvanceTime(kFirstReadStartMs);
    // The interrupted cycle had reached its sixth read, so seeing "Get3GAPN" again, with the bar
    // back at 0, means a restart and not a continuation.
    EXPECT_EQ(LoggedFunctionNames(), std::vector<std::string>{"Get3GAPN"});
    EXPECT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), 0);

    // A full cycle from there, then nothing more.
    h.AdvanceTime(kFirstReadDoneMs - kFirstReadStartMs);
    EXPECT_FALSE(RefreshTimerArmed());
    EXPECT_EQ(LoggedFunctionNames().size(), 17u);
    // Counting from one millisecond after the reselection leaves out any bar position recorded at
    // that very moment, so the list holds just the 17 positions of the new cycle.
    EXPECT_EQ(ProgressPositionsSince(page, Tracker::IDC_PROGRESS, reselected + 1),
              std::vector<int>(kTrackerProgress.begin(), kTrackerProgress.end()));
    h.AdvanceTime(1000);
    EXPECT_EQ(LoggedFunctionNames().size(), 17u);
}

TEST_F(TrackerPageTest, ACycleLeftRunningOnAHiddenPageFinishesAndIsNotRestarted) {
    StartAppAndSettle();
    SelectTab(kTabTracker);
    // Steps 0, 1 and 2 have run by now, so the page is left in the middle of its cycle.
    h.AdvanceTime(kFirstReadStartMs + 200);
    SelectTab(kTabGpio);
    // A full cycle's time is more than the remaining steps need, so the read must end while the
    // page is hidden.
    h.AdvanceTime(kFirstReadDoneMs);
    EXPECT_FALSE(RefreshTimerArmed());
    EXPECT_EQ(Tracker().Text(Tracker::IDC_EDIT_IMEI), "358240051118008");
    // The count is taken by name because the GPIO page makes calls of its own. One call of the
    // cycle's first getter means one cycle.
    EXPECT_EQ(CountCalls("Get3GAPN"), 1);

    // Selecting the tab restarts a cycle that is still running, but this one has finished, so the
    // timer must stay off.
    SelectTab(kTabTracker);
    EXPECT_FALSE(RefreshTimerArmed());
    h.AdvanceTime(500);
    EXPECT_EQ(CountCalls("Get3GAPN"), 1);
}

TEST_F(TrackerPageTest, AFailedFirstReadShowsQuestionMarksAndLeavesTheEditableControlsAsTheyStarted) {
    StartAppAndSettle();
    // A result of 0 makes every getter fail. The settle step is already over, so the failures meet
    // the Tracker's cycle from its first read on.
    for (const char* getter : kTrackerGetters) ForceResult(getter, 0);
    ForceResult("GetSMSContent_Unicode", 0);

    SelectTab(kTabTracker);
    h.AdvanceTime(kFirstReadDoneMs);

    auto page = Tracker();
    // Every box gets its "?", including the one for the SMS content, although no content function
    // is called.
    for (int id : kTrackerBoxesInStepOrder) EXPECT_EQ(page.Text(id), "?") << "box " << id;
    // "internet" is the text the control starts with and not something read from the device; a
    // failed read must not replace it with "?" or clear it.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), "internet");
    for (int id : {Tracker::IDC_IPADDRESS_DNS1, Tracker::IDC_IPADDRESS_DNS2, Tracker::IDC_IPADDRESS_SERVER_IP}) {
        EXPECT_EQ(AddressOf(page, id), (std::array<int, 4>{0, 0, 0, 0})) << "address " << id;
    }
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SERVER_PORT), "0");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_MACHINE_NAME), "");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_PHONE_NUMBER), "");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SMS_CONTENT), "");
    // The coding type never arrived, so no content was asked for.
    EXPECT_EQ(CountCalls("GetSMSContent_ASCII") + CountCalls("GetSMSContent_Unicode"), 0);
    // Failed reads neither stop the cycle nor make it try again: it ends in the usual time with
    // its timer off.
    EXPECT_FALSE(RefreshTimerArmed());
}

// A DNS text read during the first read sets the address control field by
// field, as "%d.%d.%d.%d" reads it.
struct AddressCase {
    const char* text;
    std::array<int, 4> address;
};
// The quotes around the text keep the empty case visible in the output.
std::ostream& operator<<(std::ostream& out, const AddressCase& c) {
    return out << '"' << c.text << "\" gives " << c.address[0] << '.' << c.address[1] << '.' << c.address[2] << '.'
               << c.address[3];
}

class TrackerAddressTest : public TrackerPageTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(TrackerAddressTest, FirstReadCopiesTheDnsTextIntoTheAddressControl) {
    StartAppAndSettle();
    // The text is handed over with its ending zero as part of the string, so even the empty case
    // supplies one byte. It must be set before the tab is selected, since the second read of the
    // cycle already uses it.
    ForceOutText("Get3GDNS", std::string(GetParam().text) + '\0', 1);
    SelectTab(kTabTracker);
    h.AdvanceTime(kFirstReadDoneMs);

    auto page = Tracker();
    // The read-only box shows the text unchanged, even when it is no address at all; only the
    // address control depends on the parsing.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_DNS1), GetParam().text);
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_DNS1), GetParam().address);
    // The second server's text is the device's own.
    EXPECT_EQ(AddressOf(page, Tracker::IDC_IPADDRESS_DNS2), (std::array<int, 4>{8, 8, 4, 4}));
}

// Reading stops at the first part that does not match, and the fields after it stay 0: "1.2.x.4"
// gives 1, 2, 0, 0, and the 4 is not reached. Numbers outside 0 to 255 keep their low byte: 300 -
// 256 = 44, -1 becomes 255, 256 becomes 0, and 65537 becomes 1.
INSTANTIATE_TEST_SUITE_P(Texts, TrackerAddressTest,
                         ::testing::Values(AddressCase{"10.0.0.1", {10, 0, 0, 1}},
                                           AddressCase{"300.1.2.3", {44, 1, 2, 3}}, AddressCase{"", {0, 0, 0, 0}},
                                           AddressCase{"172.16", {172, 16, 0, 0}},
                                           AddressCase{"dns.example", {0, 0, 0, 0}},
                                           AddressCase{"1.2.x.4", {1, 2, 0, 0}},
                                           AddressCase{"-1.256.65537.7", {255, 0, 1, 7}}),
                         tqr_test::PrintedCaseName{});

}  // namespace
}  // namespace device_test
