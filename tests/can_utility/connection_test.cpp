// The adapter's connection as a user meets it: the adapter going away while
// the window is open, a failed connect, and reconnecting from the window
// menu without restarting the program.
#include "program_fixture.h"

#include <string>

namespace {

using namespace can_utility_test;

// Follows the main window through losing, missing and choosing its adapter's port. Each test
// starts the program itself, because the port variable or the program arguments have to be set
// first. The status text, the command buttons and the Reconnect item of the window menu are
// checked together as the signs of one connection state. Tests that recover the connection end in
// the same helper, which reconnects and then makes the adapter answer a query.
class ConnectionTest : public CanUtilityTest {
protected:
    // True only if each command button is in the given state. With some enabled and some not, the
    // result is false for either argument, so a half-updated window fails both checks.
    bool CommandButtonsEnabled(bool enabled) {
        auto main = Main();
        for (int id : kCommandButtons) {
            if (main.IsEnabled(id) != enabled) {
                return false;
            }
        }
        return true;
    }

    // Both the command id and the text must match, so a renamed item counts as not offered.
    bool ReconnectOffered() {
        for (const auto& item : Main().SystemMenu()) {
            if (item.commandId == IDM_RECONNECT && item.text == "&Reconnect to CAN BUS device") {
                return true;
            }
        }
        return false;
    }

    // "Reconnect" from the window menu, and the new connection answering.
    void ReconnectAndExpectAnAnswer() {
        ASSERT_TRUE(Main().SystemCommand(IDM_RECONNECT));
        h.WaitIdle();
        EXPECT_EQ(Status(), "Connect to CAN BUS device success.");
        EXPECT_TRUE(CommandButtonsEnabled(true));
        // The status text alone would not prove a working link, so a query goes to the adapter and
        // back.
        ASSERT_TRUE(Main().Click(IDC_BUTTON_GET_ERROR_CODE));
        EXPECT_EQ(Status(), "No error.\r\n");
    }

    // A text shorter than the start compares unequal, and position 0 is valid even in an empty
    // text, so this does not throw.
    static bool StartsWith(const std::string& text, const std::string& start) {
        return text.compare(0, start.size(), start) == 0;
    }
};

TEST_F(ConnectionTest, ALostAdapterIsToldWithItsPortAndReconnectBringsItBack) {
    StartProgram();
    ASSERT_EQ(Status(), "Connect to CAN BUS device success.");
    EXPECT_FALSE(ReconnectOffered()) << "the window menu is as specified while all is well";
    // Periodic sending is switched on first, so that the loss has something to stop.
    ASSERT_TRUE(Main().Click(IDC_BUTTON_AUTO_SEND));

    StopEmulator();
    // Only the beginning and, below, the ending of the text are fixed; the reason between them is
    // left open.
    const std::string lost = "CAN BUS device on " + options_.linkPath + " lost, ";
    ASSERT_TRUE(h.PumpUntil([&] { return StartsWith(Status(), lost); }, 10000)) << Status();
    const std::string status = Status();
    // The ending is five characters long. The prefix matched above already makes the status longer
    // than that, so the subtraction cannot wrap.
    EXPECT_EQ(status.substr(status.size() - 5), "!!!\r\n");
    EXPECT_TRUE(CommandButtonsEnabled(false));
    EXPECT_EQ(Main().Text(IDC_BUTTON_AUTO_SEND), "Start Send") << "periodic sending ended with the adapter";
    EXPECT_TRUE(h.Timers().empty()) << "no send is tried any more";
    EXPECT_TRUE(ReconnectOffered());

    RestartEmulator();
    ReconnectAndExpectAnAnswer();
    // Its traffic reaches the log.
    Emulator().StartFlood(3);
    // The space after the identifier keeps a longer one such as 0x1000 from matching.
    EXPECT_TRUE(WaitForLog([](const std::vector<std::string>& log) {
        return !log.empty() && log.back().find("ID:0x100 ") != std::string::npos;
    }));
}

TEST_F(ConnectionTest, AFailedConnectNamesThePortAndWhyAndCanBeTriedAgain) {
    const std::string missing = options_.linkPath + "-missing";
    setenv("TQR7300_CAN_PORT", missing.c_str(), 1);
    StartProgram();
    EXPECT_EQ(Status(), "Connect to CAN BUS device on " + missing + " failed, the port cannot be opened!!!\r\n");
    EXPECT_TRUE(CommandButtonsEnabled(false));
    ASSERT_TRUE(ReconnectOffered());

    // Still missing: the same text again, nothing enabled.
    ASSERT_TRUE(Main().SystemCommand(IDM_RECONNECT));
    // The repeated text equals the earlier one, so the check after this shows only that the second
    // failure changed nothing.
    h.WaitIdle();
    EXPECT_EQ(Status(), "Connect to CAN BUS device on " + missing + " failed, the port cannot be opened!!!\r\n");
    EXPECT_TRUE(CommandButtonsEnabled(false));

    // The adapter's port is there now.
    setenv("TQR7300_CAN_PORT", options_.linkPath.c_str(), 1);
    // The variable was changed while the program runs, so success here means that reconnecting
    // reads it again.
    ReconnectAndExpectAnAnswer();
}

// A port named on the command line is opened whatever TQR7300_CAN_PORT
// says, and the title bar names it.
TEST_F(ConnectionTest, APortOnTheCommandLineIsOpenedAndNamedInTheTitle) {
    // The variable names a port that does not exist, so a successful connect can only come from
    // the argument.
    setenv("TQR7300_CAN_PORT", (options_.linkPath + "-missing").c_str(), 1);
    h.SetProgramArguments({"--port", options_.linkPath});
    StartProgram();
    EXPECT_EQ(Status(), "Connect to CAN BUS device success.");
    EXPECT_EQ(Main().Caption(), "TQR7300_CAN_Utility - " + options_.linkPath);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_GET_ERROR_CODE));
    EXPECT_EQ(Status(), "No error.\r\n");
}

TEST_F(ConnectionTest, ABadCommandLineEndsTheProgramWithCodeTwoBeforeAnyWindow) {
    h.SetProgramArguments({"--port"});
    StartProgram();
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(h.ExitCode(), 2);
    const auto boxes = h.MessageBoxes();
    // Fatal, because the next line reads the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "--port needs a port name (--port COM7)");
    EXPECT_FALSE(h.HasLiveDialog(IDD_TQR7300_CAN_UTILITY_DIALOG));
    // The emulator is running all along, so zero requests shows that the program ended without
    // talking to the adapter.
    EXPECT_EQ(Requests(), 0u);
}

}  // namespace
