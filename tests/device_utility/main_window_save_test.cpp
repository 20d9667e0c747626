// "Save": settings stored in the MCU's flash survive a restart of the
// device link; settings not saved do not.
#include "device_test_fixture.h"

namespace device_test {
namespace {

// The start value -1 is neither Disable (0) nor Enable (1), so a call that leaves it untouched
// cannot match an expected state. EXPECT is used because GoogleTest's fatal assertions need a
// function returning void.
std::int32_t ReadWiFi() {
    std::int32_t state = -1;
    EXPECT_EQ(GetWiFiStatus(&state), 1);
    return state;
}

std::int32_t ReadGps() {
    std::int32_t state = -1;
    EXPECT_EQ(GetGPSStatus(&state), 1);
    return state;
}

TEST_F(DeviceUtilityTest, SavedSettingsSurviveARestartAndUnsavedOnesDoNot) {
    StartApp();
    FinishStartupAndClearLog();
    auto page = Page(kConfig1PageId);

    ASSERT_TRUE(page.PickItem(1054, 0));  // Wi-Fi: Disable
    ASSERT_TRUE(page.Click(1055));
    ASSERT_TRUE(MainWindow().Click(kSaveButtonId));
    ASSERT_EQ(StatusText(), "Update Flash Success.");

    ASSERT_TRUE(page.PickItem(1056, 0));  // GPS: Disable, not saved
    ASSERT_TRUE(page.Click(1057));
    // Proves that the GPS change took effect, so finding it enabled after the restart means it was
    // lost, not never made.
    ASSERT_EQ(page.Text(1019), "Disable");

    CloseApp();
    ASSERT_EQ(TQR7300Test_IsConnected(), 0);
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(ReadWiFi(), 0);
    EXPECT_EQ(ReadGps(), 1);
}

TEST_F(DeviceUtilityTest, FailedSaveStoresNothing) {
    StartApp();
    FinishStartupAndClearLog();
    auto page = Page(kConfig1PageId);
    ASSERT_TRUE(page.PickItem(1054, 0));
    ASSERT_TRUE(page.Click(1055));
    ForceResult("SetFlashUpdate", 0);
    ASSERT_TRUE(MainWindow().Click(kSaveButtonId));
    EXPECT_EQ(StatusText(), "Update Flash Failed!!!");

    CloseApp();
    // Removed before reconnecting, so that what follows is the simulated device's own behaviour.
    TQR7300Test_ClearForcing(nullptr);
    ASSERT_EQ(Connect(), 1);
    // The setting had been sent, but without a successful save the restart brings back the enabled
    // state.
    EXPECT_EQ(ReadWiFi(), 1);
}

}  // namespace
}  // namespace device_test
