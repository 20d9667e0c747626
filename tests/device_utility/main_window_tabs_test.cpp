// Tab selection (each page's first-time action, exactly once), the About
// box from the system menu, minimised painting, and "Save".
#include "device_test_fixture.h"
#include "dialog_kit/dialog_template.h"
#include "dialog_kit/icon_resource.h"

#include <algorithm>
#include <cstdio>

namespace device_test {
namespace {

class TabSelectionTest : public DeviceUtilityTest {
protected:
    // The order matters. The base set-up runs before the app starts, and the log is cleared last,
    // so a test that looks at the first call or expects no calls sees what its own tab selections
    // caused and nothing from startup.
    void SetUp() override {
        DeviceUtilityTest::SetUp();
        StartApp();
        FinishStartupAndClearLog();
    }
};

TEST_F(TabSelectionTest, EachSelectionShowsOnlyItsOwnPage) {
    // The tab number also serves as the page index, so this pins both that one page is visible and
    // that tab i belongs to PageIdAt(i). The tabs are visited out of numerical order, and the tab
    // control must report the same selection as the visible page.
    for (int tab : {kTabGpio, kTabConfig2, kTabTracker, kTabConfig1, kTabRfid}) {
        SelectTab(tab);
        for (int i = 0; i < PageCount(); ++i) {
            EXPECT_EQ(Page(PageIdAt(i)).IsShown(), i == tab) << "tab " << tab << ", page " << PageIdAt(i);
        }
        EXPECT_EQ(MainWindow().Selection(kTabControlId), tab);
    }
}

TEST_F(TabSelectionTest, GSensorWritesThenReadsThenRefreshesWithPausesOnlyTheFirstTime) {
    SelectTab(kTabGSensor);
    const auto calls = LoggedCalls();
    // ASSERT stops the test here, because the lines below index into the list and would read past
    // its end if calls were absent.
    ASSERT_GE(calls.size(), 3u);
    // The page's initial write field 0A goes to register 45 (POWER_CTL) first.
    EXPECT_EQ(calls[0], "SetGsensorData(45, {0A}, 1)");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". The remaining arguments of the read are left open.
    EXPECT_EQ(calls[1].rfind("GetGsensorData(45", 0), 0u) << calls[1];
    const auto pauses = PauseLengths(h);
    ASSERT_GE(pauses.size(), 2u);
    EXPECT_EQ(pauses[0], 100u);
    EXPECT_EQ(pauses[1], 100u);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_TRUE(main.GSensorPage().RefreshStarted()); });

    // Calls and pauses are kept in separate records, so both are cleared. Config1 is selected in
    // between to make the second G-sensor selection a real change of tab. The test does not
    // advance the clock itself, so what it counts is the work done by selecting.
    TQR7300Test_ClearLog();
    h.ClearPauses();
    SelectTab(kTabConfig1);
    SelectTab(kTabGSensor);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_F(TabSelectionTest, IButtonActionsRunOnlyOnTheFirstSelection) {
    SelectTab(kTabIButton);
    const auto names = LoggedFunctionNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "GetiButtonStatus");
    // The status read must come first, while the key read may stand anywhere after it.
    EXPECT_NE(std::find(names.begin(), names.end(), "GetiButtonKey"), names.end());
    const auto pauses = PauseLengths(h);
    ASSERT_GE(pauses.size(), 2u);
    EXPECT_EQ(pauses[0], 100u);
    EXPECT_EQ(pauses[1], 100u);

    TQR7300Test_ClearLog();
    h.ClearPauses();
    SelectTab(kTabConfig1);
    SelectTab(kTabIButton);
    // Letting a second pass also catches a read that a repeated selection would start by timer
    // instead of at once.
    h.AdvanceTime(1000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_F(TabSelectionTest, RfidReadsItsStatusPausesThenRefreshesTheCardsOnce) {
    SelectTab(kTabRfid);
    const auto names = LoggedFunctionNames();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "GetRFIDStatus");
    EXPECT_EQ(names[1], "GetRFIDKey");
    const auto pauses = PauseLengths(h);
    ASSERT_GE(pauses.size(), 1u);
    EXPECT_EQ(pauses[0], 100u);

    TQR7300Test_ClearLog();
    SelectTab(kTabConfig2);
    SelectTab(kTabRfid);
    // The two RFID functions are counted by name instead of checking for an empty log, so calls
    // made by the Config2 page do not affect the result.
    EXPECT_EQ(CountCalls("GetRFIDStatus"), 0);
    EXPECT_EQ(CountCalls("GetRFIDKey"), 0);
}

TEST_F(TabSelectionTest, GpioStartsItsRefreshCycleOnce) {
    SelectTab(kTabGpio);
    OnMainWindow([](CTQR7300_UtilityDlg& main) {
        EXPECT_TRUE(main.GpioPage().RefreshStarted());
        // Step 0 straight after the selection shows that selecting starts the cycle without moving
        // it on; the steps come as time passes.
        EXPECT_EQ(main.GpioPage().RefreshStep(), 0);
    });
    h.AdvanceTime(2000);
    const int firstRunCalls = TQR7300Test_GetCallCount();
    EXPECT_GT(firstRunCalls, 0);

    SelectTab(kTabConfig1);
    SelectTab(kTabGpio);
    h.AdvanceTime(2000);
    // The log is not cleared before this, so an equal total means that neither the reselection nor
    // two more seconds added a call. That also requires the first cycle to have ended within its
    // own 2000 ms.
    EXPECT_EQ(TQR7300Test_GetCallCount(), firstRunCalls);
}

TEST_F(TabSelectionTest, TrackerRestartsItsFirstReadOnEachSelectionUntilItHasFinished) {
    SelectTab(kTabTracker);
    // With reads 100 ms apart and the first within 10 ms, 250 ms covers three of the seventeen
    // reads, so the cycle is well under way but far from done.
    h.AdvanceTime(250);  // a few steps in
    int stepReached = 0;
    OnMainWindow([&](CTQR7300_UtilityDlg& main) {
        stepReached = main.TrackerPage().RefreshStep();
        EXPECT_FALSE(main.TrackerPage().FirstReadDone());
    });
    // Without progress here, the later check for step 0 would hold even if the cycle had not been
    // restarted.
    ASSERT_GT(stepReached, 0);

    SelectTab(kTabConfig1);
    SelectTab(kTabTracker);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_EQ(main.TrackerPage().RefreshStep(), 0); });
    // The log still holds the reads of the interrupted cycle, so its front is that cycle's first
    // read. It must be taken before the log is cleared on the next line.
    const auto firstCall = LoggedFunctionNames().front();
    TQR7300Test_ClearLog();
    // Ten milliseconds is enough for the first read and shorter than the 100 ms between reads, so
    // exactly one call is due.
    h.AdvanceTime(10);
    ASSERT_EQ(TQR7300Test_GetCallCount(), 1);
    EXPECT_EQ(LoggedFunctionNames().front(), firstCall) << "the cycle starts over from its first read";

    // Once the read has run to its end, selecting the tab reads nothing more.
    h.AdvanceTime(10000);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_TRUE(main.TrackerPage().FirstReadDone()); });
    TQR7300Test_ClearLog();
    SelectTab(kTabConfig1);
    SelectTab(kTabTracker);
    h.AdvanceTime(2000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
}

TEST_F(TabSelectionTest, TrackerWhoseReadHasFinishedIsNotReadAgain) {
    // Seventeen reads 100 ms apart, the first at once; the first read counts
    // as done one tick after the last of them.
    SelectTab(kTabTracker);
    // The seventeenth read comes 1600 ms after the first, so 1650 ms includes it but stops short
    // of the closing tick at about 1700 ms.
    h.AdvanceTime(1650);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 17);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_FALSE(main.TrackerPage().FirstReadDone()); });
    h.AdvanceTime(100);
    OnMainWindow([](CTQR7300_UtilityDlg& main) {
        EXPECT_TRUE(main.TrackerPage().FirstReadDone());
        // Seventeen reads and the closing tick, which reads nothing, bring the step counter to 18.
        EXPECT_EQ(main.TrackerPage().RefreshStep(), 18);
    });

    TQR7300Test_ClearLog();
    // Several rounds show that the finished state lasts and is not used up by the first
    // reselection.
    for (int i = 0; i < 3; ++i) {
        SelectTab(kTabConfig1);
        SelectTab(kTabTracker);
    }
    h.AdvanceTime(2000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    OnMainWindow([](CTQR7300_UtilityDlg& main) { EXPECT_TRUE(main.TrackerPage().FirstReadDone()); });
}

TEST_F(DeviceUtilityTest, SystemMenuHasTheAboutItemAfterASeparator) {
    StartApp();
    const auto menu = MainWindow().SystemMenu();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_TRUE(menu[menu.size() - 2].separator);
    EXPECT_EQ(menu.back().commandId, 0x0010u);
    EXPECT_EQ(menu.back().text, "&About TQR7300_Utility...");
}

// The parameter is the command number sent to the window, so the same test runs once for each
// number in the list below.
class AboutBoxTest : public DeviceUtilityTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(AboutBoxTest, SystemCommandOpensTheAboutBox) {
    StartApp();
    MainWindow().SystemCommand(GetParam());
    ASSERT_TRUE(h.HasLiveDialog(kAboutBoxId));
    auto about = h.Top();
    EXPECT_EQ(about.TemplateId(), kAboutBoxId);
    EXPECT_EQ(about.Caption(), "About TQR7300_Utility");
    EXPECT_TRUE(about.Click(IDOK));
    EXPECT_FALSE(h.HasLiveDialog(kAboutBoxId));
    // Closing the About box with OK must not take the main window down with it.
    EXPECT_TRUE(MainWindow().IsAlive());
}

// Windows uses the low four bits of a system command itself, so a handler compares the number
// after masking with 0xFFF0. Then 0x0011 and 0x001F both become 0x0010, the number of the About
// item, and all three must open the box.
INSTANTIATE_TEST_SUITE_P(AboutCommands, AboutBoxTest, ::testing::Values(0x0010u, 0x0011u, 0x001Fu),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             // "Command0x001F" needs 13 characters and its zero, so it fits in 16.
                             // The name holds letters and digits only, as test names require.
                             char name[16];
                             std::snprintf(name, sizeof name, "Command0x%04X", info.param);
                             return std::string(name);
                         });

TEST_F(DeviceUtilityTest, AboutBoxShowsTheProgramsNameVersionAndIcon) {
    const dlgkit::DialogTemplate* about = dlgkit::FindDialogTemplate(kAboutBoxId);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->width, 170);
    EXPECT_EQ(about->height, 62);
    // Each flag becomes true only if the control is found and also stands at the expected place,
    // so a missing control and a misplaced one fail the same check.
    bool hasIcon = false;
    bool hasVersion = false;
    for (const auto& control : about->controls) {
        // An icon control carries its resource number as text, here "128". The same number is
        // looked up as an icon resource below.
        if (control.kind == dlgkit::ControlKind::Icon && control.text == "128") {
            hasIcon = control.place.x == 14 && control.place.y == 14;
        }
        if (control.text == "TQR7300_Utility, Version 1.29 x64") {
            hasVersion = control.place.x == 42 && control.place.y == 14;
        }
    }
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(hasVersion);
    const dlgkit::IconPicture* icon = dlgkit::FindIconResource(128);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size, 32);
    // The row count and then each row's length are checked, so the picture is a full 32 by 32
    // square with no short row.
    ASSERT_EQ(icon->rows.size(), 32u);
    for (const auto& row : icon->rows) {
        EXPECT_EQ(row.size(), 32u);
    }

    StartApp();
    MainWindow().SystemCommand(0x0010);
    EXPECT_EQ(h.Top().Text(IDOK), "OK");
    // Enter must act as the OK button, so the box can also be closed without the mouse.
    h.Top().PressEnter();
    EXPECT_FALSE(h.HasLiveDialog(kAboutBoxId));
}

TEST_F(DeviceUtilityTest, OtherSystemCommandsDoNotOpenTheAboutBox) {
    StartApp();
    // Masked with 0xFFF0, 0x0020 stays 0x0020. It is the nearest number above the About range that
    // must not match.
    MainWindow().SystemCommand(0x0020);
    EXPECT_FALSE(h.HasLiveDialog(kAboutBoxId));
    // The window must really be minimised afterwards, which shows that commands other than About
    // still get their normal handling.
    MainWindow().SystemCommand(SC_MINIMIZE);
    EXPECT_FALSE(h.HasLiveDialog(kAboutBoxId));
    EXPECT_TRUE(MainWindow().IsMinimized());
}

TEST_F(DeviceUtilityTest, MinimisedWindowDrawsTheProgramIconCentred) {
    StartApp();
    auto main = MainWindow();
    // The window is first painted in its normal state as a contrast: one default paint and no icon
    // drawing.
    const auto normal = main.Paint();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].operation, "DefaultPaint");

    main.SystemCommand(SC_MINIMIZE);
    const auto painted = main.Paint();
    ASSERT_EQ(painted.size(), 2u);
    // The background must be erased before the icon is drawn; in the other order the erasing would
    // wipe out the icon.
    EXPECT_EQ(painted[0].operation, "EraseIconBackground");
    EXPECT_EQ(painted[1].operation, "DrawIcon");
    EXPECT_EQ(painted[1].iconId, 128);
    const auto client = main.ClientRect();
    // Half of the space left beside a 32-pixel icon, rounded up. A client width of 101 gives (101
    // - 32 + 1) / 2 = 35, and a width of 100 gives 69 / 2 = 34 in integer division.
    EXPECT_EQ(painted[1].x, (client.right - client.left - 32 + 1) / 2);
    EXPECT_EQ(painted[1].y, (client.bottom - client.top - 32 + 1) / 2);
}

TEST_F(DeviceUtilityTest, SaveReportsTheFlashUpdate) {
    StartApp();
    FinishStartupAndClearLog();
    ASSERT_TRUE(MainWindow().Click(kSaveButtonId));
    EXPECT_EQ(StatusText(), "Update Flash Success.");
    // The whole log is compared, so saving must make this one call and no other.
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{"SetFlashUpdate()"});

    // Not only 0 is a failure. The results -1 and 2 would pass a plain test for non-zero, yet they
    // must be reported as failed too.
    for (int failure : {0, -1, 2}) {
        Force("SetFlashUpdate", failure);
        ASSERT_TRUE(MainWindow().Click(kSaveButtonId));
        EXPECT_EQ(StatusText(), "Update Flash Failed!!!") << failure;
    }
}

}  // namespace
}  // namespace device_test
