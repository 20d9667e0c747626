// The receive log: worker lines and transmit lines under the 15-line cap,
// the received-line format end to end, and closing while the worker is busy.
#include "dialog_kit/test_hooks.h"
#include "program_fixture.h"

#include <cstdio>

namespace can_utility_test {
namespace {

class ReceiveLogTest : public CanUtilityTest {
protected:
    void SetUp() override {
        CanUtilityTest::SetUp();
        if (!HasFatalFailure()) {
            StartProgram();
        }
    }
};

std::string Millis(int ms) {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", ms);
    return text;
}

TEST_F(ReceiveLogTest, WorkerAndTransmitLinesShareTheCap) {
    Emulator().SetLoopback(true);
    const std::string echo = " => ID:0x7FF IDE:0x00 RTR:0x00 DLC:0x08 0x19 0x20 0x3A 0x4B 0x5C 0x6D 0x7E 0x8F \r\n";
    for (int k = 1; k <= 10; ++k) {
        h.AdvanceTime(10);
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
        // The transmit line comes first; the echo follows through the worker.
        ASSERT_TRUE(WaitForLog([](const std::vector<std::string>& log) { return IsReceivedLine(log.back()); }))
            << "send " << k;
    }
    // 21 lines were added (version line, then 10 pairs): the 15 newest remain, oldest first.
    std::vector<std::string> expected;
    for (int k = 3; k <= 10; ++k) {
        if (k > 3) {
            expected.push_back("Transmit Success. (14:03:09:" + Millis(10 * k) + ")\r\n");
        }
        expected.push_back("14:03:09:" + Millis(10 * k) + echo);
    }
    EXPECT_EQ(Log(), expected);
}

TEST_F(ReceiveLogTest, ManyMessagesKeepTheNewestFifteen) {
    Emulator().StartFlood(40, true);
    ASSERT_TRUE(WaitForLog([](const std::vector<std::string>& log) {
        return log.back().find("0x27 0x00 0x00 0x00 0xD8 0xFF 0xFF 0xFF") != std::string::npos;
    })) << "flood message 39 (the last)";
    const auto log = Log();
    ASSERT_EQ(log.size(), 15u);
    // Flood frames carry their sequence number: the log holds 25 to 39 in order.
    for (int i = 0; i < 15; ++i) {
        char bytes[64];
        const int n = 25 + i;
        std::snprintf(bytes, sizeof bytes, "DLC:0x08 0x%02X 0x00 0x00 0x00 0x%02X 0xFF 0xFF 0xFF \r\n", n, 0xFF - n);
        EXPECT_NE(log[i].find(" => ID:0x100 IDE:0x00 RTR:0x00 "), std::string::npos) << log[i];
        EXPECT_NE(log[i].find(bytes), std::string::npos) << log[i];
    }
}

TEST_F(ReceiveLogTest, EchoOfAnEmptyExtendedRemoteFrame) {
    Emulator().SetLoopback(true);
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_MESSAGE_ID, "18DAF110"));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_IDE, 1));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_RTR, 1));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_DLC, 0));
    h.AdvanceTime(47);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    ASSERT_TRUE(WaitForLog([](const std::vector<std::string>& log) { return IsReceivedLine(log.back()); }));
    // The adapter's own frame format and type bytes, untranslated; no data bytes.
    EXPECT_EQ(Log().back(), "14:03:09:047 => ID:0x18DAF110 IDE:0x04 RTR:0x02 DLC:0x00 \r\n");
}

TEST_F(ReceiveLogTest, ClearEmptiesLogAndStatus) {
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    ASSERT_EQ(Log().size(), 2u);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_CLEAR));
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Status(), "");
    // The log goes on filling afterwards.
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Log().size(), 1u);
}

// Closing while the worker is busy handing lines to the window thread: the
// window thread waits for the worker while the worker waits for the window
// thread; the hand-off must give up so that both end.
class ClosingDuringFloodTest : public ReceiveLogTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosingDuringFloodTest, NeverHangsOrCrashes) {
    ASSERT_NE(g_pReceiveThread, nullptr);
    const int joinedBefore = dlgkit::JoinedThreadCount();
    Emulator().StartFlood(1000000, false);
    ASSERT_TRUE(WaitForLog([](const std::vector<std::string>& log) {
        return log.size() == 15 && IsReceivedLine(log.front());
    })) << "the flood fills the log";
    // The worker now blocks handing over its next line until the window
    // thread gets to it (it only runs while the test drives it).
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));

    CloseProgram();
    EXPECT_EQ(Status(), "Close.\r\n");
    EXPECT_EQ(dlgkit::JoinedThreadCount(), joinedBefore + 1)
        << "the worker ended within the shutdown's wait and its thread was joined";
    EXPECT_EQ(g_pReceiveThread, nullptr);
    EXPECT_FALSE(h.HasLiveDialog(IDD_TQR7300_CAN_UTILITY_DIALOG));
}

INSTANTIATE_TEST_SUITE_P(AfterPauses, ClosingDuringFloodTest, ::testing::Values(0, 5, 50),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Pause" + std::to_string(info.param) + "ms";
                         });

}  // namespace
}  // namespace can_utility_test
