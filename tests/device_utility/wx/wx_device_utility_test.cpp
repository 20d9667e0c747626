// TQR7300_Utility as the Linux program: the real main window and its
// pages on the wx backend under Xvfb, against the simulated device library
// (its call log read through the test-control interface), driven in-process
// by control ID.
#include "DialogConfigTab3.h"
#include "DialogConfigTab4.h"
#include "DialogConfigTab5.h"
#include "DialogConfigTab6.h"
#include "TQR7300.h"
#include "page_list.h"
#include "resource.h"
#include "tqr7300_test_control.h"
#include "utility_app.h"
#include "wx_driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

// The pages in tab order, from the program's page list.
int PageIdAt(int tab) {
    // at() throws for a tab outside the list; a negative tab turns into a huge index and throws
    // too.
    return static_cast<int>(PageList().at(static_cast<std::size_t>(tab)).templateId);
}
const char* TabTextAt(int tab) {
    return PageList().at(static_cast<std::size_t>(tab)).tabText;
}
// The report list on each page (0: none); its first-time action fills it,
// so the layout check measures every cell the user sees.
constexpr int kPageLists[7] = {
    0, 0, CDialogConfigTab3::IDC_LIST_REGISTERS, CDialogConfigTab4::IDC_LIST_KEYS, CDialogConfigTab5::IDC_LIST_CARDS,
    0, 0};
// Pages are looked up by dialog template ID, whereas kTrackerTab is the zero-based position in the
// tab control.
constexpr int kConfig1Page = 129;
constexpr int kTrackerPage = 134;
constexpr int kTrackerTab = 5;

// The log as texts such as "SetWWANControl(0, 1)", oldest first. Entries that can't be formatted
// are left out, so an index here may differ from the log's own.
std::vector<std::string> LoggedCalls() {
    std::vector<std::string> calls;
    const std::int32_t count = TQR7300Test_GetCallCount();
    for (std::int32_t i = 0; i < count; ++i) {
        char text[2048] = {};
        if (TQR7300Test_FormatCall(i, text, sizeof text) == 1) {
            calls.emplace_back(text);
        }
    }
    return calls;
}

bool Called(const std::string& function) {
    const auto calls = LoggedCalls();
    // Matches only at the start of the text and includes the bracket, so "GetRFID" would not be
    // found in a call of "GetRFIDStatus".
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.rfind(function + "(", 0) == 0; });
}

using wxdriver::ExpectWholeLayout;

// Gives each test its own state directory and a reset device, then runs the program with a script
// that operates it. The library's state outlives a test, which is why both SetUp and TearDown
// reset it.
class WxDeviceUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tqr7300-wx-utility-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        stateDirectory_ = pattern;
        ASSERT_EQ(TQR7300Test_SetStateDirectory(stateDirectory_.c_str()), 1);
        ASSERT_EQ(TQR7300Test_Reset(), 1);
    }

    void TearDown() override {
        Disconnect();
        TQR7300Test_Reset();
        // The library has to let go of the directory before it is deleted below.
        TQR7300Test_SetStateDirectory(nullptr);
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(stateDirectory_, ignored);
    }

    // Runs the program's own entry point while `script` works on its main window. An ASSERT inside
    // a script leaves just that script, not the test function around it.
    void RunProgram(const std::function<void(wxdriver::DialogView&)>& script) {
        session.Run([] { return AfxWinMain(); },
                    [&] {
                        auto main = session.Dialog(IDD_TQR7300_UTILITY_DIALOG);
                        script(main);
                    });
    }

    // Waits until the Config 1 page's start-up reads have run.
    bool StartupReadsDone() {
        // Looks for a call in the log, so use it before clearing the log; afterwards it would wait
        // for a fresh call and return false after 5 seconds without one.
        return session.WaitUntil([] { return TQR7300Test_CountCalls("GetBackupBatteryStatus") > 0; }, 5000);
    }

    // Declared before the session, so it is destroyed after it; as in MFC, the application object
    // must exist before AfxWinMain runs.
    CTQR7300_UtilityApp app;
    wxdriver::Session session;
    std::string stateDirectory_;
};

TEST_F(WxDeviceUtilityTest, StartsConnectedOnConfig1) {
    RunProgram([&](wxdriver::DialogView& main) {
        EXPECT_EQ(main.Caption(), "TQR73XX_Utility");
        int32_t major = 0;
        int32_t minor = 0;
        // The expected status text is built from the library's own answer, so a new library
        // version doesn't break the test.
        ASSERT_EQ(Get_DLL_Version(&major, &minor), 1);
        EXPECT_EQ(main.Text(IDC_EDIT_STATUS), "DLL ver : " + std::to_string(major) + "." + std::to_string(minor));
        EXPECT_EQ(TQR7300Test_IsConnected(), 1);
        EXPECT_TRUE(session.MessageBoxes().empty());
        std::vector<std::string> tabTexts;
        for (const PageListEntry& entry : PageList()) {
            tabTexts.emplace_back(entry.tabText);
        }
        EXPECT_EQ(main.TabTexts(IDC_TAB_PAGES), tabTexts);
        EXPECT_EQ(main.Selection(IDC_TAB_PAGES), 0);
        EXPECT_TRUE(StartupReadsDone()) << "Config 1 reads the device at start";
        EXPECT_EQ(main.AccessibleName(IDC_BUTTON_SAVE), "Save");
    });
}

// Each tab shows its own page only and runs its first-time action; the
// layout of every page is whole, and a picture of each is kept.
TEST_F(WxDeviceUtilityTest, EveryTabShowsItsPageWhole) {
    RunProgram([&](wxdriver::DialogView& main) {
        ASSERT_TRUE(StartupReadsDone());
        ExpectWholeLayout(main);
        // What each page asks the device first when its tab is first
        // selected ("" for any call; Config 1 read at start already).
        const char* firstCalls[7] = {nullptr,    "", "SetGsensorData", "GetiButtonStatus", "GetRFIDStatus",
                                     "Get3GAPN", ""};
        // Both tables are indexed by tab below; a page added to the program must stop the test
        // here rather than read past their ends.
        ASSERT_EQ(PageList().size(), std::size(firstCalls));
        ASSERT_EQ(PageList().size(), std::size(kPageLists));
        const int pageCount = static_cast<int>(PageList().size());
        for (int tab = 0; tab < pageCount; ++tab) {
            // Cleared for every tab, so a call found below was made after this tab was selected.
            TQR7300Test_ClearLog();
            ASSERT_TRUE(main.SelectTab(IDC_TAB_PAGES, tab)) << TabTextAt(tab);
            EXPECT_EQ(main.Selection(IDC_TAB_PAGES), tab);
            for (int other = 0; other < pageCount; ++other) {
                EXPECT_EQ(session.Dialog(PageIdAt(other)).IsShown(), other == tab)
                    << "tab " << TabTextAt(tab) << ", page " << PageIdAt(other);
            }
            // A null entry skips the check, while an empty one accepts any device call.
            if (firstCalls[tab] != nullptr) {
                const std::string first = firstCalls[tab];
                EXPECT_TRUE(session.WaitUntil([&] {
                    return first.empty() ? TQR7300Test_GetCallCount() > 0 : Called(first);
                })) << TabTextAt(tab)
                    << " calls " << (first.empty() ? "the device" : first);
            }
            auto page = session.Dialog(PageIdAt(tab));
            if (kPageLists[tab] != 0) {
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                // The list may fill some time after the tab is selected, so it is polled every 50
                // ms for up to 5 seconds. One row ends the wait.
                while (page.Rows(kPageLists[tab]).empty() && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                EXPECT_FALSE(page.Rows(kPageLists[tab]).empty()) << TabTextAt(tab) << " fills its list";
            }
            ExpectWholeLayout(page);
            std::string name = TabTextAt(tab);
            // Spaces don't go into the picture's name: a tab text "Config 1" becomes "Config_1".
            std::replace(name.begin(), name.end(), ' ', '_');
            main.Screenshot("wx_device_utility_" + name);
        }
    });
}

TEST_F(WxDeviceUtilityTest, SettingButtonSendsThePickedValues) {
    RunProgram([&](wxdriver::DialogView&) {
        ASSERT_TRUE(StartupReadsDone());
        auto page = session.Dialog(kConfig1Page);
        ASSERT_TRUE(page.PickItem(1051, 0));
        // Cleared between picking and clicking, so the first logged call comes after the pick.
        TQR7300Test_ClearLog();
        ASSERT_TRUE(page.Click(1053));
        const auto calls = LoggedCalls();
        ASSERT_FALSE(calls.empty());
        // Only the first call is compared; others may follow it.
        EXPECT_EQ(calls.front(), "SetWWANControl(0, 1)");
    });
}

TEST_F(WxDeviceUtilityTest, TrackerGetReadsEverythingAndSaysSo) {
    RunProgram([&](wxdriver::DialogView& main) {
        ASSERT_TRUE(StartupReadsDone());
        ASSERT_TRUE(main.SelectTab(IDC_TAB_PAGES, kTrackerTab));
        auto tracker = session.Dialog(kTrackerPage);
        // The page's own first read runs on its timer before Get is offered.
        ASSERT_TRUE(session.WaitUntil([] { return TQR7300Test_CountCalls("GetIMEI") > 0; }, 8000));
        // GetIMEI is the last read step, so seeing it means the first read has got through its
        // calls. Clearing the log now makes the GetIMEI check at the end count for Get alone.
        TQR7300Test_ClearLog();
        ASSERT_TRUE(tracker.Click(CDialogConfigTab6::IDC_BUTTON_GET));
        // The read runs on a timer, one step at a time, so the message box appears well after the
        // click returns.
        EXPECT_TRUE(session.WaitUntil([&] { return !session.MessageBoxes().empty(); }, 8000));
        const auto boxes = session.MessageBoxes();
        // Must stop here when there is no box, because back() on an empty list is undefined.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, "Get all data finished.");
        std::string appName;
        // The name belongs to the running application, so it is fetched on the UI thread rather
        // than from the script.
        session.OnUi([&] { appName = AfxGetAppName(); });
        EXPECT_EQ(boxes.back().caption, appName);
        EXPECT_EQ(main.Text(IDC_EDIT_STATUS), "Get all data finished.");
        EXPECT_TRUE(Called("GetIMEI"));
    });
}

TEST_F(WxDeviceUtilityTest, AboutBoxFromTheWindowMenu) {
    RunProgram([&](wxdriver::DialogView& main) {
        ASSERT_TRUE(main.ChooseWindowMenuItem(IDM_ABOUTBOX));
        auto about = session.Dialog(IDD_ABOUTBOX);
        ASSERT_TRUE(about.IsAlive());
        ExpectWholeLayout(about);
        about.Screenshot("wx_device_utility_about");
        ASSERT_TRUE(about.Click(IDOK));
        // The click may return before the dialog has closed, hence the wait instead of a single
        // look.
        EXPECT_TRUE(about.WaitGone());
    });
}

}  // namespace
