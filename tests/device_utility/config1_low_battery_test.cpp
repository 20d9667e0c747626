// Config 1 page: the low-battery notice raised by the library's callback on
// a thread of its own, and "Clear".
#include "device_test_fixture.h"

namespace device_test {
namespace {

constexpr int kBatteryStatusBox = 1008;
constexpr int kLowBatteryNotice = 1009;
constexpr int kUpdateButton = 1050;
constexpr int kClearButton = 1046;

class Config1LowBatteryTest : public DeviceUtilityTest {
protected:
    // Raises the notice from the library's own thread and lets the window
    // thread handle what the callback handed it.
    void FireLowBattery() {
        ASSERT_EQ(TQR7300Test_FireLowBattery(), 1) << "the page registered its callback";
        ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(5000), 1);
        h.WaitIdle();
    }

    void ExpectNoticeShowing() {
        auto page = Page(kConfig1PageId);
        EXPECT_TRUE(page.IsVisible(kLowBatteryNotice));
        EXPECT_FALSE(page.IsShown(kBatteryStatusBox));
        EXPECT_EQ(page.Text(kLowBatteryNotice), "Low battery");
        EXPECT_EQ(page.TextColour(kLowBatteryNotice), std::optional<std::uint32_t>(RGB(255, 0, 0)));
    }

    void ExpectNoNotice() {
        auto page = Page(kConfig1PageId);
        EXPECT_FALSE(page.IsShown(kLowBatteryNotice));
        EXPECT_TRUE(page.IsVisible(kBatteryStatusBox));
    }
};

TEST_F(Config1LowBatteryTest, NoticeReplacesTheBatteryStatusInRed) {
    StartApp();
    FinishStartupAndClearLog();
    const std::string statusBefore = StatusText();
    ExpectNoNotice();
    EXPECT_EQ(Page(kConfig1PageId).TextColour(kBatteryStatusBox), std::nullopt);

    FireLowBattery();
    ExpectNoticeShowing();
    // The callback itself asks the device nothing and reports nothing.
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    EXPECT_EQ(StatusText(), statusBefore);
}

TEST_F(Config1LowBatteryTest, NoticeDuringTheStartupCycleStopsItsBatteryRead) {
    StartApp();
    h.AdvanceTime(210);
    FireLowBattery();
    h.AdvanceTime(kConfig1CycleMs);
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 0);
    EXPECT_EQ(CountCalls("GetBackupBatteryTemperature"), 1) << "the cycle ran to its end";
    ExpectNoticeShowing();
}

TEST_F(Config1LowBatteryTest, UpdateLeavesTheNoticeAndDoesNotAskForTheBatteryStatus) {
    StartApp();
    FinishStartupAndClearLog();
    FireLowBattery();
    ASSERT_TRUE(Page(kConfig1PageId).Click(kUpdateButton));
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 0);
    EXPECT_EQ(CountCalls("GetBackupBatteryTemperature"), 1);
    ExpectNoticeShowing();
}

TEST_F(Config1LowBatteryTest, NoticeSurvivesTabChanges) {
    StartApp();
    FinishStartupAndClearLog();
    FireLowBattery();
    SelectTab(kTabConfig2);
    EXPECT_FALSE(Page(kConfig1PageId).IsVisible(kLowBatteryNotice));
    SelectTab(kTabConfig1);
    ExpectNoticeShowing();
}

TEST_F(Config1LowBatteryTest, SecondNoticeChangesNothingVisible) {
    StartApp();
    FinishStartupAndClearLog();
    FireLowBattery();
    FireLowBattery();
    ExpectNoticeShowing();
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
}

TEST_F(Config1LowBatteryTest, ClearBringsBackTheBatteryStatusWithAFreshReading) {
    StartApp();
    FinishStartupAndClearLog();
    FireLowBattery();

    Force("GetBackupBatteryStatus", 1, {2});
    ASSERT_TRUE(Page(kConfig1PageId).Click(kClearButton));
    ExpectNoNotice();
    EXPECT_EQ(LoggedCalls(), std::vector<std::string>{"GetBackupBatteryStatus()"});
    EXPECT_EQ(Page(kConfig1PageId).Text(kBatteryStatusBox), "Charge Now");

    // And the battery status is read again from then on.
    ASSERT_TRUE(Page(kConfig1PageId).Click(kUpdateButton));
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 2);
}

TEST_F(Config1LowBatteryTest, ClearWithoutANoticeStillReadsTheBatteryStatus) {
    StartApp();
    FinishStartupAndClearLog();
    Force("GetBackupBatteryStatus", 0);
    ASSERT_TRUE(Page(kConfig1PageId).Click(kClearButton));
    EXPECT_EQ(CountCalls("GetBackupBatteryStatus"), 1);
    EXPECT_EQ(Page(kConfig1PageId).Text(kBatteryStatusBox), "?");
    ExpectNoNotice();
}

// The callback must never wait for the window thread: here the window
// thread is itself blocked (as inside a library call) until the callback
// has returned.
TEST_F(Config1LowBatteryTest, CallbackReturnsWhileTheWindowThreadIsBusy) {
    StartApp();
    FinishStartupAndClearLog();
    std::int32_t delivered = 0;
    h.RunOnUiThread([&] {
        TQR7300Test_FireLowBattery();
        delivered = TQR7300Test_WaitLowBatteryDelivered(3000);
    });
    EXPECT_EQ(delivered, 1);
    h.WaitIdle();
    ExpectNoticeShowing();
}

// "Clear" handled before the callback's hand-off reaches the window: the
// notice must not come back over the fresh battery status.
TEST_F(Config1LowBatteryTest, ClearBeforeTheHandOffArrivesKeepsTheBatteryStatus) {
    StartApp();
    FinishStartupAndClearLog();
    h.RunOnUiThread([&] {
        TQR7300Test_FireLowBattery();
        ASSERT_EQ(TQR7300Test_WaitLowBatteryDelivered(3000), 1);
        // Still on the window thread, so the hand-off waits behind this click.
        auto* main = dynamic_cast<CTQR7300_UtilityDlg*>(AfxGetMainWnd());
        ASSERT_NE(main, nullptr);
        main->Config1Page().SendMessage(WM_COMMAND, static_cast<WPARAM>(kClearButton), 0);
    });
    h.WaitIdle();
    ExpectNoNotice();
}

TEST_F(Config1LowBatteryTest, CallbackAfterTheWindowHasClosedIsHarmless) {
    StartApp();
    CloseApp();
    ASSERT_EQ(TQR7300Test_FireLowBattery(), 1);
    EXPECT_EQ(TQR7300Test_WaitLowBatteryDelivered(3000), 1);
    EXPECT_FALSE(LowBatteryRelay::Attached());
}

}  // namespace
}  // namespace device_test
