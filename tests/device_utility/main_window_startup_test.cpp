// Start-up of the main window: its controls and pages, the library version,
// the connection, and the Config 1 refresh cycle that starts with it.
#include "device_test_fixture.h"

namespace device_test {
namespace {

// The index is the step number of the cycle, and the order is checked exactly. The literal 17 in
// the cycle test below is the length of this table and has to change with it.
const char* const kConfig1CycleCalls[] = {
    "GetMCUVersion",
    "GetIgnitionStatus",
    "GetSupplyVoltage",
    "GetInputFrequency",
    "GetInputVoltage",
    "GetWWANStatus",
    "GetWiFiStatus",
    "GetGPSStatus",
    "GetWatchdogConfig",
    "GetMDOStatus",
    "GetMDIStatus",
    "GetNVRStatus",
    "GetSIMCardStatus",
    "GetBackupBatteryVoltage",
    "GetBackupBatteryTemperature",
    "GetPOEPowerStatus",
    "GetBackupBatteryStatus",
};

TEST_F(DeviceUtilityTest, StatusBoxShowsTheLibraryVersionAfterStart) {
    // Two different numbers, neither of them the simulated library's own, show that the text comes
    // from the call and that major and minor are not swapped.
    Force("Get_DLL_Version", 1, {3, 14});
    StartApp();
    EXPECT_EQ(StatusText(), "DLL ver : 3.14");
    EXPECT_TRUE(h.MessageBoxes().empty());
    EXPECT_EQ(TQR7300Test_IsConnected(), 1);
}

TEST_F(DeviceUtilityTest, StatusBoxShowsTheSimulatedLibrarysOwnVersion) {
    int32_t major = -1;
    int32_t minor = -1;
    // The expected text is built from the library's answer, so this test does not depend on a
    // particular version number.
    ASSERT_EQ(Get_DLL_Version(&major, &minor), 1);
    StartApp();
    EXPECT_EQ(StatusText(), "DLL ver : " + std::to_string(major) + "." + std::to_string(minor));
}

TEST_F(DeviceUtilityTest, VersionIsShownAsZeroWhenTheLibraryLeavesItUntouched) {
    // The forced result supplies no output values, so "0.0" shows that the numbers start at zero
    // and that the failure adds no text of its own.
    Force("Get_DLL_Version", 0);
    StartApp();
    EXPECT_EQ(StatusText(), "DLL ver : 0.0");
}

TEST_F(DeviceUtilityTest, MainWindowHasItsCaptionTabsStatusBoxAndSaveButton) {
    StartApp();
    auto main = MainWindow();
    EXPECT_EQ(main.Caption(), "TQR73XX_Utility");
    EXPECT_EQ(main.TabTexts(kTabControlId),
              (std::vector<std::string>{"Config 1", "Config 2", "G-Sensor", "iButton", "RFID", "Tracker", "GPIO"}));
    EXPECT_EQ(main.Selection(kTabControlId), 0);
    EXPECT_TRUE(main.IsReadOnly(kStatusBoxId));
    EXPECT_EQ(main.Text(kSaveButtonId), "Save");
    EXPECT_EQ(main.Icon(true), 128);
    EXPECT_EQ(main.Icon(false), 128);
}

TEST_F(DeviceUtilityTest, OnlyConfig1IsShownAfterStart) {
    StartApp();
    EXPECT_TRUE(Page(kConfig1PageId).IsShown());
    // Starts at 1 because position 0 is Config 1, the page that is shown.
    for (int i = 1; i < PageCount(); ++i) {
        EXPECT_FALSE(Page(PageIdAt(i)).IsShown()) << "page " << PageIdAt(i);
    }
}

TEST_F(DeviceUtilityTest, TabItemsAreTwentyPixelsTallerAndPagesFillTheAreaBelowThem) {
    StartApp();
    OnMainWindow([](CTQR7300_UtilityDlg& main) {
        auto* tab = static_cast<CTabCtrl*>(main.GetDlgItem(kTabControlId));
        // A fatal assertion in here leaves only the lambda, not the test around it.
        ASSERT_NE(tab, nullptr);
        CRect item;
        ASSERT_TRUE(tab->GetItemRect(0, &item));
        // The control's own item height for an 8-point font is 20 pixels.
        EXPECT_EQ(item.Height(), 40);

        CRect client;
        tab->GetClientRect(&client);
        // One pixel is left free at each side and at the bottom. The top is the 40 pixel item
        // height plus one.
        const CRect expected(client.left + 1, client.top + 41, client.right - 1, client.bottom - 1);
        CDialog* pages[7] = {&main.Config1Page(), &main.Config2Page(), &main.GSensorPage(), &main.IButtonPage(),
                             &main.RfidPage(),    &main.TrackerPage(), &main.GpioPage()};
        for (CDialog* page : pages) {
            EXPECT_EQ(page->GetParent(), tab);
            CRect placed;
            page->GetWindowRect(&placed);
            // GetWindowRect answers in screen coordinates while the expected rectangle is in the
            // tab control's client area, so the two compare only after this conversion.
            tab->ScreenToClient(&placed);
            EXPECT_EQ(placed, expected);
        }
    });
}

TEST_F(DeviceUtilityTest, FailedConnectShowsABoxAndThePagesReadsThenFail) {
    // Has to come before StartApp, because the connection is made during start-up.
    ForceResult("Connect", 0);
    StartApp();

    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Connect to device failed!!!");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].style, static_cast<std::uint32_t>(MB_OK));
    // The program goes on: the window is up with the version shown.
    EXPECT_TRUE(MainWindow().IsAlive());
    // The version is still shown because reading it does not depend on the connection.
    EXPECT_EQ(StatusText(), "DLL ver : 1.8");

    // The Config 1 cycle runs anyway, and every read fails on its own terms.
    h.AdvanceTime(kConfig1CycleMs);
    auto page = Page(kConfig1PageId);
    EXPECT_EQ(page.Text(1001), "?");
    EXPECT_EQ(page.Text(1005), "?");
    // The frequency and input voltage boxes keep their unit behind the "?", unlike the other boxes
    // checked here.
    EXPECT_EQ(page.Text(1026), "? Hz");
    EXPECT_EQ(page.Text(1027), "? V");
    EXPECT_EQ(page.Text(1003), "?");
    EXPECT_EQ(page.Text(1008), "?");
    // This is the last call of the cycle, so the failures before it did not stop the steps.
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 1);

    SelectTab(kTabConfig2);
    h.AdvanceTime(kConfig2CycleMs);
    EXPECT_EQ(Page(kConfig2PageId).Text(1001), "?");
    EXPECT_EQ(Page(kConfig2PageId).Text(1011), "?");
}

TEST_F(DeviceUtilityTest, Config1CycleReadsOnePerHundredMillisecondsFirstAtOnce) {
    StartApp();
    TQR7300Test_ClearLog();
    // Timer 1 with elapse 0 fires at the timer minimum of 10 ms.
    h.AdvanceTime(10);
    ASSERT_EQ(LoggedFunctionNames(), std::vector<std::string>{kConfig1CycleCalls[0]});
    // Step n is due at 10 + 100 * n ms, so the last one, step 16, runs at 1610 ms. Advancing by 99
    // and then by 1 pins each step from both sides: nothing new after 99 ms, exactly one more call
    // after 100.
    for (int step = 1; step < 17; ++step) {
        h.AdvanceTime(99);
        EXPECT_EQ(TQR7300Test_GetCallCount(), step) << "step " << step << " ran early";
        h.AdvanceTime(1);
        ASSERT_EQ(TQR7300Test_GetCallCount(), step + 1) << "step " << step;
    }
    EXPECT_EQ(LoggedFunctionNames(),
              std::vector<std::string>(std::begin(kConfig1CycleCalls), std::end(kConfig1CycleCalls)));
    OnMainWindow([](CTQR7300_UtilityDlg& main) {
        EXPECT_TRUE(main.Config1Page().RefreshStarted());
        // One past the last step index, 16, which marks the cycle as finished.
        EXPECT_EQ(main.Config1Page().RefreshStep(), 17);
    });
    // Nothing left armed, nothing more read.
    h.AdvanceTime(5000);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 17);
    // Timers of other windows may still be running, so only those belonging to this page are ruled
    // out.
    for (const auto& timer : h.Timers()) {
        EXPECT_NE(timer.templateId, kConfig1PageId);
    }
    // Blocking pauses play no part in the cycle.
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_F(DeviceUtilityTest, Config1CycleIsNeitherRestartedNorDoubled) {
    StartApp();
    // 10 ms for the first step and three intervals of 100 ms put the test in the middle of the
    // cycle.
    h.AdvanceTime(310);  // steps 0 .. 3
    ASSERT_EQ(CountCalls("GetMCUVersion"), 1);

    // A second start during the cycle, and the tab selected again meanwhile.
    OnMainWindow([](CTQR7300_UtilityDlg& main) { main.Config1Page().StartRefreshCycle(); });
    SelectTab(kTabConfig2);
    SelectTab(kTabConfig1);
    // A full cycle's time, so that a second run started by the calls above would have finished
    // too. The first and last call each appearing once rules out both a restart and two runs side
    // by side.
    h.AdvanceTime(kConfig1CycleMs);
    EXPECT_EQ(CountCalls("GetMCUVersion"), 1);
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 1);

    // After the end: selecting the tab again reads nothing.
    TQR7300Test_ClearLog();
    SelectTab(kTabGpio);
    SelectTab(kTabConfig1);
    h.AdvanceTime(kConfig1CycleMs);
    EXPECT_EQ(CountCalls("GetMCUVersion"), 0);
}

TEST_F(DeviceUtilityTest, Config1CycleFillsTheBoxesWithWhatTheDeviceReports) {
    StartApp();
    h.AdvanceTime(kConfig1CycleMs);
    auto page = Page(kConfig1PageId);
    // Factory settings and fixed readings of the simulated MCU.
    EXPECT_EQ(page.Text(1001), "QR730R12");
    EXPECT_EQ(page.Text(1004), "ON");
    EXPECT_EQ(page.Text(1016), "Enable");
    EXPECT_EQ(page.Text(1017), "Enable");
    EXPECT_EQ(page.Text(1018), "Enable");
    EXPECT_EQ(page.Text(1019), "Enable");
    EXPECT_EQ(page.Text(1023), "Disable");
    EXPECT_EQ(page.Text(1024), "60 Sec");
    EXPECT_EQ(page.Text(1029), "Low");
    EXPECT_EQ(page.Text(1007), "1");
    EXPECT_EQ(page.Text(1006), "Power off");
    // For these three voltages only the form is checked, a number followed by " V", so the test
    // does not fix the simulated readings.
    for (int box : {1005, 1027, 1002}) {
        const std::string text = page.Text(box);
        EXPECT_GE(text.size(), 5u) << box;
        EXPECT_EQ(text.substr(text.size() - 2), " V") << box << ": " << text;
    }
    EXPECT_EQ(StatusText(), "DLL ver : 1.8");  // reads write no status text
}

TEST_F(DeviceUtilityTest, ClosingTheWindowDisconnectsOnce) {
    StartApp();
    // Without a live connection here, finding none after closing would prove nothing.
    ASSERT_EQ(TQR7300Test_IsConnected(), 1);
    TQR7300Test_ClearLog();
    CloseApp();
    EXPECT_EQ(TQR7300Test_IsConnected(), 0);
    // The count catches a second Disconnect, which the connection state alone would not reveal.
    EXPECT_EQ(CountCalls("Disconnect"), 1);
    EXPECT_EQ(h.ExitCode(), 0);
}

}  // namespace
}  // namespace device_test
