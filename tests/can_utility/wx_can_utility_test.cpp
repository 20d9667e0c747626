// TQR7300_CAN_Utility as the Linux program: the real dialog code on the wx
// backend under Xvfb, with the real CAN library and the adapter emulator on a
// pseudo-terminal, driven in-process by control ID.
#include "adapter_emulator.h"
#include "can_utility_app.h"
#include "resource.h"
#include "wx_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using tqr7300::can_adapter::AdapterEmulator;
using tqr7300::can_adapter::AdapterModel;
using tqr7300::can_adapter::EmulatorOptions;

// Tells received messages from the program's own log lines: the version line and the "Transmit
// Success" lines do not contain this marker.
bool IsReceivedLine(const std::string& line) {
    return line.find(" => ID:0x") != std::string::npos;
}

using wxdriver::ExpectWholeLayout;

// Each test gets a new emulator, started in SetUp before the program exists, so the port named in
// the environment is already there when RunProgram connects. The test body then runs as a script
// against the live main window, and TearDown stops the emulator after the program has ended.
class WxCanUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatorOptions options;
        // Keeps the emulator from sending messages of its own, which would get between the log
        // lines the tests expect.
        options.adapter.traffic = false;
        // The process ID keeps the links of test programs running at the same time apart.
        options.linkPath = ::testing::TempDir() + "tqr7300-wx-can-utility-" + std::to_string(getpid());
        emulator_ = std::make_unique<AdapterEmulator>(options);
        std::string error;
        ASSERT_TRUE(emulator_->Start(&error)) << error;
        setenv("TQR7300_CAN_PORT", options.linkPath.c_str(), 1);
    }

    void TearDown() override {
        // TearDown runs even when SetUp failed fatally, so the emulator may not have been created.
        if (emulator_) {
            emulator_->Stop();
        }
    }

    // Runs the program's main function and, while it is up, the script. A failed ASSERT inside a
    // script leaves only that script, not the test function, so code placed after RunProgram would
    // still run.
    void RunProgram(const std::function<void(wxdriver::DialogView&)>& script) {
        session.Run([] { return AfxWinMain(); },
                    [&] {
                        auto main = session.Dialog(IDD_TQR7300_CAN_UTILITY_DIALOG);
                        script(main);
                    });
    }

    // The receive log once `condition` holds (or as it is after five seconds).
    std::vector<std::string> LogWhen(wxdriver::DialogView& main,
                                     const std::function<bool(const std::vector<std::string>&)>& condition) {
        // Polls 250 times, 20 ms apart, because log lines appear some time after their cause. On
        // time-out the log is returned all the same, so the caller's checks can show what was
        // there.
        for (int i = 0; i < 250; ++i) {
            const auto log = main.Items(IDC_LIST_RECEIVE_LOG);
            if (condition(log)) {
                return log;
            }
            usleep(20000);
        }
        return main.Items(IDC_LIST_RECEIVE_LOG);
    }

    // Members are destroyed in reverse order, so the application object, declared first, outlives
    // the session that runs it.
    CTQR7300_CAN_UtilityApp app;
    wxdriver::Session session;
    std::unique_ptr<AdapterEmulator> emulator_;
};

TEST_F(WxCanUtilityTest, StartsConnectedWithItsControlsFilled) {
    RunProgram([&](wxdriver::DialogView& main) {
        EXPECT_EQ(main.Caption(), "TQR7300_CAN_Utility");
        EXPECT_EQ(main.Text(IDC_EDIT_STATUS), "Connect to CAN BUS device success.");
        const auto log = main.Items(IDC_LIST_RECEIVE_LOG);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "DLL ver 1.8");
        EXPECT_EQ(main.Items(IDC_COMBO_CAN_SPEED).size(), 16u);
        EXPECT_EQ(main.Text(IDC_COMBO_CAN_SPEED), "100kbps");
        EXPECT_EQ(main.Items(IDC_COMBO_FILTER_SCALE), (std::vector<std::string>{"Standard", "Extended"}));
        EXPECT_EQ(main.Selection(IDC_COMBO_FILTER_SCALE), 1);
        EXPECT_TRUE(main.IsEnabled(IDC_BUTTON_SEND));
        EXPECT_TRUE(session.MessageBoxes().empty());
        EXPECT_EQ(main.AccessibleName(IDC_BUTTON_SEND), "Send");
        EXPECT_EQ(main.AccessibleName(IDC_COMBO_CAN_SPEED), "CAN Speed");
    });
}

TEST_F(WxCanUtilityTest, SentMessageComesBackInTheLogInLoopback) {
    // Set before the program starts, so that the message sent below is already returned by the
    // adapter.
    emulator_->SetLoopback(true);
    RunProgram([&](wxdriver::DialogView& main) {
        ASSERT_TRUE(main.TypeText(IDC_EDIT_MESSAGE_ID, "123"));
        ASSERT_TRUE(main.PickItem(IDC_COMBO_MESSAGE_DLC, 2));
        ASSERT_TRUE(main.Click(IDC_BUTTON_SEND));
        // back() needs a non-empty log; the version line written at start-up ensures that.
        const auto log = LogWhen(main, [](const std::vector<std::string>& l) { return IsReceivedLine(l.back()); });
        ASSERT_GE(log.size(), 3u);
        // rfind with position 0 looks only at the start of the line, so this is a prefix test.
        EXPECT_EQ(log[log.size() - 2].rfind("Transmit Success. (", 0), 0u) << log[log.size() - 2];
        // With a length of 2 only the first two data boxes are sent, and they still hold their
        // start-up texts 19 and 20.
        EXPECT_NE(log.back().find(" => ID:0x123 IDE:0x00 RTR:0x00 DLC:0x02 0x19 0x20 \r\n"), std::string::npos)
            << log.back();
    });
}

TEST_F(WxCanUtilityTest, FilterSetReachesTheAdapter) {
    RunProgram([&](wxdriver::DialogView& main) {
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_NUMBER, 3));
        ASSERT_TRUE(main.TypeText(IDC_EDIT_FILTER_ID, "123"));
        ASSERT_TRUE(main.TypeText(IDC_EDIT_FILTER_MASK_ID, "7FF"));
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_SCALE, 0));
        ASSERT_TRUE(main.Click(IDC_BUTTON_SET_FILTER));
        EXPECT_EQ(main.Text(IDC_EDIT_STATUS), "Set CAN filter success.\r\n");
        // Reads the bank from the emulator, because the success text alone would not show that the
        // values arrived. Mode and activation are left as they start, which is why the bank must
        // be active.
        const auto bank = emulator_->WithModel([](const AdapterModel& m) { return m.Filter().Bank(3); });
        EXPECT_EQ(bank.id, 0x123u);
        EXPECT_EQ(bank.mask, 0x7FFu);
        EXPECT_FALSE(bank.scale32);
        EXPECT_TRUE(bank.active);
    });
}

TEST_F(WxCanUtilityTest, LogKeepsTheNewestFifteenLines) {
    RunProgram([&](wxdriver::DialogView& main) {
        emulator_->StartFlood(40, true);
        const auto log = LogWhen(main, [](const std::vector<std::string>& l) {
            // The last of 40 messages has number 39, 0x27 with the low byte first; the byte after
            // the number is its complement, 0xFF - 0x27 = 0xD8.
            return !l.empty() && l.back().find("0x27 0x00 0x00 0x00 0xD8") != std::string::npos;
        });
        ASSERT_EQ(log.size(), 15u);
        // Fifteen lines ending at number 39 begin at 39 - 14 = 25, which is 0x19, with the
        // complement 0xE6.
        EXPECT_NE(log.front().find("DLC:0x08 0x19 0x00 0x00 0x00 0xE6"), std::string::npos) << log.front();
    });
}

TEST_F(WxCanUtilityTest, WindowsShowEveryTextWholeWithoutOverlaps) {
    RunProgram([&](wxdriver::DialogView& main) {
        ExpectWholeLayout(main);
        main.Screenshot("wx_can_utility_main");
        EXPECT_EQ(main.WindowMenuTexts(), (std::vector<std::string>{"&About TQR7300_CAN_Utility..."}));
        ASSERT_TRUE(main.ChooseWindowMenuItem(IDM_ABOUTBOX));
        auto about = session.Dialog(IDD_ABOUTBOX);
        ASSERT_TRUE(about.IsAlive());
        ExpectWholeLayout(about);
        about.Screenshot("wx_can_utility_about");
        ASSERT_TRUE(about.Click(IDOK));
        // The box may close a little after the click, so its end is waited for and not checked at
        // once.
        EXPECT_TRUE(about.WaitGone());
    });
}

}  // namespace
