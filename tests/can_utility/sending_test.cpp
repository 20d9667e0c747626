// Composing and sending a message, once and periodically: what goes onto the
// bus, the identifier written back, and the log lines and status texts.
#include "program_fixture.h"

#include <algorithm>

namespace can_utility_test {
namespace {

// Each test here gets its own freshly started program, already connected to an emulator whose own
// bus traffic is off. What the log and the bus show is therefore the version line plus what the
// test sent. The program's clock reads 14:03:09:000 at the start and moves only through
// AdvanceTime, which is why whole log lines can be compared exactly.
class SendingTest : public CanUtilityTest {
protected:
    void SetUp() override {
        CanUtilityTest::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so a failed emulator start still
        // comes back here. Without this check the program would be started with no adapter to
        // reach.
        if (!HasFatalFailure()) {
            StartProgram();
        }
    }

    // The log without the version line.
    std::vector<std::string> TransmitLines() {
        // The log keeps just its newest 15 lines, so a test that sends more than that cannot count
        // its transmissions here.
        auto log = Log();
        log.erase(std::remove(log.begin(), log.end(), "DLL ver 1.8"), log.end());
        return log;
    }
};

TEST_F(SendingTest, DefaultMessage) {
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(TransmitLines(), std::vector<std::string>{"Transmit Success. (14:03:09:000)\r\n"});
    // The frame is looked for on the simulated bus, beyond the log line, so this checks what was
    // really sent and not just what was reported.
    const auto frames = HostFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 0x7FFu);
    EXPECT_FALSE(frames[0].extended);
    EXPECT_FALSE(frames[0].remote);
    ASSERT_EQ(frames[0].dlc, 8);
    const std::uint8_t expected[8] = {0x19, 0x20, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F};
    EXPECT_TRUE(std::equal(expected, expected + 8, frames[0].data));
    EXPECT_EQ(Main().Text(IDC_EDIT_MESSAGE_ID), "7FF");
    EXPECT_EQ(Status(), "Connect to CAN BUS device success.") << "a transmit result goes to the log only";
}

TEST_F(SendingTest, IdentifierIsCutAndWrittenBack) {
    struct Case {
        const char* typed;
        int ide;
        std::uint32_t sent;
        const char* shown;
    };
    // A standard identifier keeps its low 11 bits and an extended one its low 29. 0x12345 & 0x7FF
    // is 0x345, and 0x800 has no bit within the 11, so it becomes 0. In the last row 23456789 is
    // left after the cut to eight positions, and & 0x1FFFFFFF makes it 0x03456789, shown without
    // the leading zero.
    const Case table[] = {
        {"12345", 0, 0x345, "345"},
        {"FFFFFFFF", 1, 0x1FFFFFFF, "1FFFFFFF"},
        {"0x7ff", 0, 0x7FF, "7FF"},
        {"800", 0, 0x0, "0"},
        // Only the last eight positions count, then 29 bits are kept.
        {"G23456789", 1, 0x03456789, "3456789"},
    };
    // The emulator's list of host frames grows through the whole test, so each pass waits for one
    // more frame than the last, and back() is the one just sent.
    std::size_t sends = 0;
    for (const Case& c : table) {
        ASSERT_TRUE(Main().TypeText(IDC_EDIT_MESSAGE_ID, c.typed));
        ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_IDE, c.ide));
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
        ++sends;
        EXPECT_EQ(Main().Text(IDC_EDIT_MESSAGE_ID), c.shown) << c.typed;
        const auto frames = HostFrames(sends);
        ASSERT_EQ(frames.size(), sends);
        EXPECT_EQ(frames.back().id, c.sent) << c.typed;
        EXPECT_EQ(frames.back().extended, c.ide == 1) << c.typed;
    }
}

TEST_F(SendingTest, LengthDataAndFrameTypeFromTheControls) {
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_DATA0, "1FF"));  // low byte kept
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_DATA1, ""));     // nothing gives 0
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_DATA2, "a5"));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_DLC, 3));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    auto frames = HostFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].dlc, 3);
    EXPECT_EQ(frames[0].data[0], 0xFF);
    EXPECT_EQ(frames[0].data[1], 0x00);
    EXPECT_EQ(frames[0].data[2], 0xA5);

    // Length 0 is a valid choice and still puts a frame on the bus, just without data. The next
    // send changes the type to remote and the length to 2 in one go.
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_DLC, 0));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_RTR, 1));
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_DLC, 2));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    // The frame of the first send is still at index 0, so the two new ones are at 1 and 2.
    frames = HostFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].dlc, 0);
    EXPECT_FALSE(frames[1].remote);
    EXPECT_TRUE(frames[2].remote);
    EXPECT_EQ(frames[2].dlc, 2);
    EXPECT_EQ(TransmitLines().size(), 3u);
}

TEST_F(SendingTest, EachTransmitStatusHasItsLogLine) {
    const std::pair<std::uint8_t, std::string> cases[] = {
        {0, "Transmit Fail!!!"},
        {1, "Transmit Success."},
        {2, "Transmit Pending!!!"},
        {3, "Transmit Buffer full!!!"},
    };
    // All four are answers from the adapter, so even status 0 is reported in the log and not in
    // the status box. The clock stands still, so the four lines differ in their text alone.
    for (const auto& c : cases) {
        Emulator().SetTransmitStatus(c.first);
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
        EXPECT_EQ(Log().back(), c.second + " (14:03:09:000)\r\n") << "status " << int(c.first);
    }
}

TEST_F(SendingTest, TheTimeIsTakenBeforeTheCall) {
    h.AdvanceTime(512);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Log().back(), "Transmit Success. (14:03:09:512)\r\n");
    // One hour in milliseconds: only the hour field may change, from 14:03:09:512 to 15:03:09:512.
    h.AdvanceTime(3600 * 1000);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Log().back(), "Transmit Success. (15:03:09:512)\r\n");
}

TEST_F(SendingTest, RefusedMessageGoesToTheStatusBox) {
    // Typed text selects no item: the DLC reads 0xFFFF, which the library refuses.
    ASSERT_TRUE(Main().TypeText(IDC_COMBO_MESSAGE_DLC, "9"));
    const std::size_t logLines = Log().size();
    h.AdvanceTime(7);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Status(), "Can't send message!!! (14:03:09:007)\r\n");
    EXPECT_EQ(Log().size(), logLines);
    // The adapter has counted no request at all: the refusal comes before anything is sent to it,
    // and connecting made no request either.
    EXPECT_EQ(Requests(), 0u);

    // Without an IDE selection the identifier keeps 29 bits, and the library refuses the record.
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_DLC, 1));
    // The DLC was made valid again just above, so the missing IDE selection is now what gets the
    // message refused. The identifier is cut and written back even though the send fails: FFFFFFFF
    // becomes 1FFFFFFF.
    ASSERT_TRUE(Main().TypeText(IDC_COMBO_MESSAGE_IDE, "?"));
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_MESSAGE_ID, "FFFFFFFF"));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Main().Text(IDC_EDIT_MESSAGE_ID), "1FFFFFFF");
    EXPECT_EQ(Status(), "Can't send message!!! (14:03:09:007)\r\n");
    EXPECT_EQ(Log().size(), logLines);
}

TEST_F(SendingTest, NoAnswerGoesToTheStatusBox) {
    // A missing reply ends like a refusal, in the status box and with no log line, unlike a reply
    // that reports a failed transmission.
    Emulator().SetFault(FaultMode::kNoReply, 1);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SEND));
    EXPECT_EQ(Status(), "Can't send message!!! (14:03:09:000)\r\n");
    EXPECT_EQ(TransmitLines().size(), 0u);
}

TEST_F(SendingTest, EnterPressesSend) {
    ASSERT_TRUE(Main().PressEnter());
    EXPECT_EQ(TransmitLines(), std::vector<std::string>{"Transmit Success. (14:03:09:000)\r\n"});
    // In an MFC dialog Enter closes the window unless the program handles it otherwise, so the
    // window must be seen to survive.
    EXPECT_TRUE(Main().IsAlive());
}

TEST_F(SendingTest, AutoSendTicksAndFollowsThePeriod) {
    auto main = Main();
    ASSERT_TRUE(main.Click(IDC_BUTTON_AUTO_SEND));
    EXPECT_EQ(main.Text(IDC_BUTTON_AUTO_SEND), "Stop Send");
    ASSERT_EQ(h.Timers().size(), 1u);
    EXPECT_EQ(h.Timers()[0].timerId, 1u);
    EXPECT_EQ(h.Timers()[0].elapse, 1000u);
    EXPECT_TRUE(TransmitLines().empty()) << "the first send comes with the first tick";

    // One millisecond short of the period nothing may be sent; the next millisecond brings the
    // first tick, at 14:03:10:000.
    h.AdvanceTime(999);
    EXPECT_TRUE(TransmitLines().empty());
    h.AdvanceTime(1);
    EXPECT_EQ(TransmitLines(), std::vector<std::string>{"Transmit Success. (14:03:10:000)\r\n"});

    // A new period applies from the next re-arm: the tick at 2000 re-arms with 250.
    ASSERT_TRUE(main.TypeText(IDC_EDIT_SEND_PERIOD, "250ms"));
    // Typing does not disturb the timer already armed for 1000 ms. The tick at 2000 still comes on
    // the old period, and the 500 ms after it hold two ticks of 250, at 2250 and 2500, which makes
    // four sends in all.
    h.AdvanceTime(1000);
    EXPECT_EQ(h.Timers().at(0).elapse, 250u);
    h.AdvanceTime(500);
    EXPECT_EQ(TransmitLines(), (std::vector<std::string>{
                                   "Transmit Success. (14:03:10:000)\r\n",
                                   "Transmit Success. (14:03:11:000)\r\n",
                                   "Transmit Success. (14:03:11:250)\r\n",
                                   "Transmit Success. (14:03:11:500)\r\n",
                               }));
    EXPECT_EQ(HostFrames(4).size(), 4u);

    ASSERT_TRUE(main.Click(IDC_BUTTON_AUTO_SEND));
    EXPECT_EQ(main.Text(IDC_BUTTON_AUTO_SEND), "Start Send");
    EXPECT_TRUE(h.Timers().empty());
    // Five old periods pass without a send. The clock is now 7500 ms past the start, at
    // 14:03:16:500, so the restarted timer's first tick at 40 ms is stamped 14:03:16:540.
    h.AdvanceTime(5000);
    EXPECT_EQ(TransmitLines().size(), 4u);

    // Started again: the period is read afresh.
    ASSERT_TRUE(main.TypeText(IDC_EDIT_SEND_PERIOD, " 40"));
    ASSERT_TRUE(main.Click(IDC_BUTTON_AUTO_SEND));
    EXPECT_EQ(main.Text(IDC_BUTTON_AUTO_SEND), "Stop Send");
    h.AdvanceTime(40);
    EXPECT_EQ(TransmitLines().back(), "Transmit Success. (14:03:16:540)\r\n");
}

TEST_F(SendingTest, AutoSendWithoutDigitsUsesTheShortestPeriod) {
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_SEND_PERIOD, "ms"));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_AUTO_SEND));
    ASSERT_EQ(h.Timers().size(), 1u);
    // With no digits to read, the period falls to the 10 ms that Windows sets as the least for a
    // timer, so 30 ms give three sends.
    EXPECT_EQ(h.Timers()[0].elapse, USER_TIMER_MINIMUM);
    h.AdvanceTime(30);
    EXPECT_EQ(TransmitLines().size(), 3u);
}

TEST_F(SendingTest, AutoSendGoesOnAfterFailures) {
    Emulator().SetTransmitStatus(0);
    ASSERT_TRUE(Main().TypeText(IDC_EDIT_SEND_PERIOD, "100"));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_AUTO_SEND));
    ASSERT_TRUE(Main().TypeText(IDC_COMBO_MESSAGE_RTR, "x"));  // refused by the library from now on
    // The ticks at 100, 200 and 300 are all refused, and the status box shows the time of the
    // last. Once the RTR choice is valid again, the tick at 400 reaches the adapter and logs its
    // status 0, so neither kind of failure stops the timer.
    h.AdvanceTime(300);
    EXPECT_EQ(Status(), "Can't send message!!! (14:03:09:300)\r\n");
    EXPECT_EQ(h.Timers().size(), 1u) << "still armed";
    ASSERT_TRUE(Main().PickItem(IDC_COMBO_MESSAGE_RTR, 0));
    h.AdvanceTime(100);
    EXPECT_EQ(Log().back(), "Transmit Fail!!! (14:03:09:400)\r\n");
}

}  // namespace
}  // namespace can_utility_test
