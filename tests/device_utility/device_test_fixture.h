// Fixture of the device utility tests: the real program (application object,
// main window, its pages) on the headless dialog backend, against a fresh
// simulated device with a state directory of its own and a frozen clock.
//
//   TEST_F(DeviceUtilityTest, Something) {
//       ForceResult("Connect", 0);        // before StartApp: how the device answers
//       StartApp();                       // runs InitInstance; returns when idle
//       SelectTab(kTabConfig2);
//       h.AdvanceTime(600);               // let the page's refresh cycle run
//       EXPECT_EQ(Page(130).Text(1001), "...");
//       EXPECT_EQ(StatusText(), "...");
//   }
//
// The program runs until the test ends (TearDown closes it) unless the test
// closes it itself with CloseApp().
#pragma once

#include "TQR7300.h"
#include "dialog_kit/headless/harness.h"
#include "main_dialog.h"
#include "page_list.h"
#include "tqr7300_test_control.h"
#include "utility_app.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace device_test {

// Template IDs of the main window and the pages.
constexpr int kMainWindowId = 102;
constexpr int kAboutBoxId = 100;
constexpr int kTabControlId = 1000;
constexpr int kStatusBoxId = 1001;
constexpr int kSaveButtonId = 1033;
constexpr int kConfig1PageId = 129;
constexpr int kConfig2PageId = 130;
constexpr int kGSensorPageId = 131;
constexpr int kIButtonPageId = 132;
constexpr int kRfidPageId = 133;
constexpr int kTrackerPageId = 134;
constexpr int kGpioPageId = 135;
// The pages in tab order come from the program's page list.
inline int PageCount() {
    return static_cast<int>(PageList().size());
}
inline int PageIdAt(int tab) {
    return static_cast<int>(PageList().at(static_cast<std::size_t>(tab)).templateId);
}
// The tab of a page; -1 when the list has no such page.
inline int TabOf(int pageId) {
    for (int tab = 0; tab < PageCount(); ++tab) {
        if (PageIdAt(tab) == pageId) {
            return tab;
        }
    }
    return -1;
}
inline const int kTabConfig1 = TabOf(kConfig1PageId);
inline const int kTabConfig2 = TabOf(kConfig2PageId);
inline const int kTabGSensor = TabOf(kGSensorPageId);
inline const int kTabIButton = TabOf(kIButtonPageId);
inline const int kTabRfid = TabOf(kRfidPageId);
inline const int kTabTracker = TabOf(kTrackerPageId);
inline const int kTabGpio = TabOf(kGpioPageId);

// The program's name: the caption of its message boxes.
constexpr const char* kProgramName = "TQR7300_Utility";

// Time the Config 1 page's start-up refresh cycle needs to run to its end
// (17 reads, the first 10 ms after start, then 100 ms apart), with margin.
constexpr std::int64_t kConfig1CycleMs = 1800;
// Likewise for the Config 2 page's cycle of 6 reads after its first selection.
constexpr std::int64_t kConfig2CycleMs = 700;

class DeviceUtilityTest : public ::testing::Test {
protected:
    // Frozen simulation clock of the device at the start of each test.
    static constexpr std::int64_t kDeviceClockStartMs = 5000000;

    void SetUp() override;
    void TearDown() override;

    // ---- the program ----
    // Starts the program (InitInstance: main window, pages, connect) and
    // waits until it is idle.
    void StartApp();
    // Closes the main window (system menu Close) and waits for the program to end.
    void CloseApp();
    dlgkit::headless::DialogView MainWindow() { return h.Dialog(kMainWindowId); }
    dlgkit::headless::DialogView Page(int templateId) { return h.Dialog(templateId); }
    // Selects a tab as the user does (the selection-change notification runs).
    void SelectTab(int index);
    std::string StatusText() { return MainWindow().Text(kStatusBoxId); }
    // Runs `work` with the live main window object on the UI thread.
    void OnMainWindow(const std::function<void(CTQR7300_UtilityDlg&)>& work);
    // Lets the Config 1 start-up cycle finish and empties the call log, so a
    // test sees only the calls of what it does next.
    void FinishStartupAndClearLog();

    // ---- the device ----
    // The next `calls` calls of `function` (0: every call until cleared)
    // answer `result` with these out values.
    static void Force(const char* function, std::int32_t result, std::initializer_list<std::int32_t> outValues = {},
                      std::int32_t calls = 1);
    static void ForceResult(const char* function, std::int32_t result) { Force(function, result, {}, 0); }
    static void ForceOutValues(const char* function, std::initializer_list<std::int32_t> outValues) {
        Force(function, 1, outValues, 0);
    }

    // The application object outlives the harness, which ends the UI thread.
    CTQR7300_UtilityApp app_;
    dlgkit::headless::Harness h;
    std::filesystem::path stateDirectory_;

private:
    bool started_ = false;
};

// ---- the call log ----
// Every logged call written out ("SetDelayTimeOption(6, 1, 5, 0)"), oldest first.
std::vector<std::string> LoggedCalls();
// The logged calls of one function, written out.
std::vector<std::string> LoggedCallsOf(const std::string& function);
// Names of the logged calls, oldest first.
std::vector<std::string> LoggedFunctionNames();
// Number of logged calls of `function`.
int CountCalls(const char* function);

// Every control text of a dialog, by control ID (to see that nothing changed).
std::map<int, std::string> ControlTexts(dlgkit::headless::DialogView dialog);

// Labels of a dialog template that overlap another control (group frames
// aside) or stick out of the dialog, as "text" entries; empty when none do.
std::vector<std::string> MisplacedLabels(int templateId);

// The pauses the UI thread made, as their lengths.
std::vector<std::uint32_t> PauseLengths(const dlgkit::headless::Harness& h);

}  // namespace device_test
