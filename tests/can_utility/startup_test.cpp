// Start-up and shutdown of the main window: version line, connection,
// receive worker, command buttons, and what is left when connecting fails.
#include "dialog_kit/test_hooks.h"
#include "program_fixture.h"

#include <algorithm>

namespace can_utility_test {
namespace {

// Each test sets whatever must shape start-up, such as the port variable or a forced thread
// failure, then calls StartProgram and reads the window through Main(), Log() and Status(). The
// receive worker is observed through two globals of the program, g_pReceiveThread and
// g_receiveLoop. CloseProgram drives the shutdown, after which the status reads "Close.".
class StartupTest : public CanUtilityTest {};

TEST_F(StartupTest, ConnectsAndEnablesTheCommandButtons) {
    StartProgram();
    auto main = Main();
    // The streamed text is evaluated only when the check fails, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(h.MessageBoxes().empty()) << h.MessageBoxes().front().text;
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "DLL ver 1.8");
    EXPECT_EQ(Status(), "Connect to CAN BUS device success.");
    for (int id : kCommandButtons) {
        EXPECT_TRUE(main.IsEnabled(id)) << "button " << id;
    }
    EXPECT_TRUE(main.IsEnabled(IDC_BUTTON_CLEAR));
    EXPECT_EQ(main.Caption(), "TQR7300_CAN_Utility");
    EXPECT_EQ(main.Icon(true), IDR_MAINFRAME);
    EXPECT_EQ(main.Icon(false), IDR_MAINFRAME);
    ASSERT_NE(g_pReceiveThread, nullptr);
    // A wait of zero milliseconds is a poll: WAIT_TIMEOUT means the thread handle is not
    // signalled, so the thread has not ended.
    EXPECT_EQ(WaitForSingleObject(g_pReceiveThread->m_hThread, 0), WAIT_TIMEOUT) << "the worker runs";
}

TEST_F(StartupTest, ControlsStartWithTheirItemsSelectionsAndTexts) {
    StartProgram();
    auto main = Main();
    const std::vector<std::string> speeds = {"12.5kbps", "16kbps",   "20kbps",  "25kbps",  "31.25kbps", "40kbps",
                                             "50kbps",   "62.5kbps", "80kbps",  "100kbps", "125kbps",   "200kbps",
                                             "250kbps",  "400kbps",  "500kbps", "1Mbps"};
    EXPECT_EQ(main.Items(IDC_COMBO_CAN_SPEED), speeds);
    // Selections count from zero, so 9 is the tenth label, "100kbps". Checking index and text
    // together catches a reordered list as well as a changed default.
    EXPECT_EQ(main.Selection(IDC_COMBO_CAN_SPEED), 9);
    EXPECT_EQ(main.Text(IDC_COMBO_CAN_SPEED), "100kbps");

    std::vector<std::string> banks;
    for (int i = 0; i <= 13; ++i) banks.push_back(std::to_string(i));
    EXPECT_EQ(main.Items(IDC_COMBO_FILTER_NUMBER), banks);
    EXPECT_EQ(main.Selection(IDC_COMBO_FILTER_NUMBER), 0);
    EXPECT_EQ(main.Items(IDC_COMBO_FILTER_MODE), (std::vector<std::string>{"Data", "Remote"}));
    EXPECT_EQ(main.Selection(IDC_COMBO_FILTER_MODE), 0);
    EXPECT_EQ(main.Items(IDC_COMBO_FILTER_SCALE), (std::vector<std::string>{"Standard", "Extended"}));
    EXPECT_EQ(main.Selection(IDC_COMBO_FILTER_SCALE), 1);
    EXPECT_EQ(main.Items(IDC_COMBO_FILTER_ACTIVATION), (std::vector<std::string>{"Disable", "Enable"}));
    EXPECT_EQ(main.Selection(IDC_COMBO_FILTER_ACTIVATION), 1);
    EXPECT_EQ(main.Text(IDC_EDIT_FILTER_ID), "00000000");
    EXPECT_EQ(main.Text(IDC_EDIT_FILTER_MASK_ID), "00000000");

    EXPECT_EQ(main.Text(IDC_EDIT_MESSAGE_ID), "7FF");
    EXPECT_EQ(main.Items(IDC_COMBO_MESSAGE_IDE),
              (std::vector<std::string>{"Standard (11bit ID)", "Extended (29bit ID)"}));
    EXPECT_EQ(main.Selection(IDC_COMBO_MESSAGE_IDE), 0);
    EXPECT_EQ(main.Items(IDC_COMBO_MESSAGE_RTR), (std::vector<std::string>{"Data", "Remote"}));
    EXPECT_EQ(main.Selection(IDC_COMBO_MESSAGE_RTR), 0);
    std::vector<std::string> lengths;
    for (int i = 0; i <= 8; ++i) lengths.push_back(std::to_string(i));
    EXPECT_EQ(main.Items(IDC_COMBO_MESSAGE_DLC), lengths);
    EXPECT_EQ(main.Selection(IDC_COMBO_MESSAGE_DLC), 8);
    const char* const data[8] = {"19", "20", "3A", "4B", "5C", "6D", "7E", "8F"};
    for (int i = 0; i < 8; ++i) {
        // Relies on the eight data boxes having consecutive control IDs from IDC_EDIT_DATA0 on;
        // renumbering them in the resources breaks this loop.
        EXPECT_EQ(main.Text(IDC_EDIT_DATA0 + i), data[i]);
    }
    EXPECT_EQ(main.Text(IDC_EDIT_SEND_PERIOD), "1000");
    EXPECT_EQ(main.Text(IDC_BUTTON_AUTO_SEND), "Start Send");
    EXPECT_TRUE(main.IsReadOnly(IDC_EDIT_STATUS));

    const auto menu = main.SystemMenu();
    // Fatal on purpose: size() is unsigned, so with fewer than two entries the index size() - 2
    // below would wrap to a huge number.
    ASSERT_GE(menu.size(), 2u);
    EXPECT_TRUE(menu[menu.size() - 2].separator);
    // The low four bits of this command are clear, which matters because the system may set them;
    // WindowTest sends 0x0010 to 0x001F and expects the same box.
    EXPECT_EQ(menu.back().commandId, 0x0010u);
    EXPECT_EQ(menu.back().text, "&About TQR7300_CAN_Utility...");
}

TEST_F(StartupTest, ConnectFailureLeavesTheWindowReadOnly) {
    // Must come before StartProgram, since the connection is made during start-up. The suffix
    // turns the fixture's link path into one that cannot be opened.
    setenv("TQR7300_CAN_PORT", (options_.linkPath + "-missing").c_str(), 1);
    StartProgram();
    auto main = Main();

    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Connect to CAN BUS device failed!!!");
    EXPECT_EQ(boxes[0].caption, "TQR7300_CAN_Utility");
    EXPECT_EQ(boxes[0].style, MB_OK);
    EXPECT_EQ(boxes[0].ownerTemplateId, IDD_TQR7300_CAN_UTILITY_DIALOG);
    EXPECT_EQ(Log(), std::vector<std::string>{"DLL ver 1.8"});
    // The box carries only the general text; the port name and the reason appear in the status
    // alone.
    EXPECT_EQ(Status(), "Connect to CAN BUS device on " + options_.linkPath +
                            "-missing failed, the port cannot be opened!!!\r\n");
    EXPECT_EQ(g_pReceiveThread, nullptr) << "no worker without a connection";
    for (int id : kCommandButtons) {
        EXPECT_FALSE(main.IsEnabled(id)) << "button " << id;
        // Click gives false for a disabled button, so this also proves that the disabled state
        // blocks the command and is not merely drawn.
        EXPECT_FALSE(main.Click(id)) << "button " << id;
    }
    EXPECT_EQ(Requests(), 0u);

    // Clear needs no connection, so it still works here and empties both the log and the status.
    ASSERT_TRUE(main.Click(IDC_BUTTON_CLEAR));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Status(), "");

    // No adapter was opened, so closing closes none (the library would say
    // so when it clears an adapter's store).
    ::testing::internal::CaptureStdout();
    CloseProgram();
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(trace.find("clearReceiveVector\r\n"), std::string::npos);
    EXPECT_EQ(Status(), "Close.\r\n");
    EXPECT_EQ(g_pReceiveThread, nullptr);
}

TEST_F(StartupTest, ThreadCreationFailureKeepsTheButtonsDisabled) {
    // Makes one thread start fail. It has to be armed before StartProgram because the worker is
    // created during start-up.
    dlgkit::SetThreadStartFailures(1);
    StartProgram();
    auto main = Main();
    EXPECT_TRUE(h.MessageBoxes().empty());
    // This failure shows no message box; its text takes the place of the connection's success text
    // in the status.
    EXPECT_EQ(Status(), "Create a new thread failed!!!");
    EXPECT_EQ(g_pReceiveThread, nullptr);
    for (int id : kCommandButtons) {
        EXPECT_FALSE(main.IsEnabled(id)) << "button " << id;
    }
    EXPECT_TRUE(main.IsEnabled(IDC_BUTTON_CLEAR));
    CloseProgram();
    EXPECT_EQ(Status(), "Close.\r\n");
}

TEST_F(StartupTest, ClosingStopsTheWorkerAndDisconnects) {
    // Both counts are compared with their values from before the start, so threads left over from
    // earlier tests in the same process cannot disturb the result.
    const int joinedBefore = dlgkit::JoinedThreadCount();
    const int attachedBefore = dlgkit::AttachedThreadCount();
    StartProgram();
    ASSERT_NE(g_pReceiveThread, nullptr);
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attachedBefore + 1);
    ::testing::internal::CaptureStdout();
    CloseProgram();
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Status(), "Close.\r\n");
    EXPECT_EQ(g_receiveLoop.load(), 0);
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore + 1)
        << "the worker ended within the shutdown's wait and its thread was joined";
    EXPECT_EQ(dlgkit::AttachedThreadCount(), attachedBefore) << "no thread object left behind";
    EXPECT_EQ(g_pReceiveThread, nullptr) << "the deleted object is not pointed at";
    // The counterpart of the failed connection: here an adapter was open, so closing it must leave
    // the library's trace line.
    EXPECT_NE(trace.find("clearReceiveVector\r\n"), std::string::npos);
    for (int id : kCommandButtons) {
        EXPECT_FALSE(Main().IsEnabled(id)) << "button " << id;
    }
    EXPECT_EQ(h.ExitCode(), 0);
}

// Once the loop flag is cleared the worker ends with exit code 0 and leaves
// its thread object alive, so the handle can still be waited on and queried.
TEST_F(StartupTest, TheWorkerEndsWithCodeZeroKeepingItsThreadObject) {
    const int joinedBefore = dlgkit::JoinedThreadCount();
    StartProgram();
    ASSERT_NE(g_pReceiveThread, nullptr);
    // The handle is copied while the worker still runs. Were the thread object deleted when the
    // thread ends, reading m_hThread afterwards would touch freed memory.
    const HANDLE worker = g_pReceiveThread->m_hThread;
    g_receiveLoop = 0;  // as shutdown does, but with the window still open
    ASSERT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
    // Starts as STILL_ACTIVE so that a query that fails to fill it in cannot pass for exit code 0.
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(worker, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_NE(g_pReceiveThread, nullptr);
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore) << "an ended thread is joined only when its object goes";
    // Shutdown must also cope with a worker that has already ended: it still finishes, and clears
    // the pointer.
    CloseProgram();
    EXPECT_EQ(Status(), "Close.\r\n");
    EXPECT_EQ(g_pReceiveThread, nullptr);
}

TEST_F(StartupTest, TheVersionLineIsSubjectToTheLogCap) {
    StartProgram();
    // Sixteen lines: the version line is the one that goes.
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    }
    const auto log = Log();
    // One version line and fifteen sends make sixteen lines; the cap of fifteen drops the oldest.
    ASSERT_EQ(log.size(), 15u);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l == "DLL ver 1.8"; }));
}

}  // namespace
}  // namespace can_utility_test
