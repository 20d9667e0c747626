// The bus configuration buttons: what reaches the adapter, and the status
// text of each outcome.
#include "program_fixture.h"
#include "status_texts.h"

namespace can_utility_test {
namespace {

using tqr7300::can_adapter::FilterBank;

// Operates the configuration controls of the running main window and checks two ends of each
// click: the status text the user sees and the state the emulated adapter holds afterwards. Faults
// are armed on the emulator just before a click and spoil as many requests as their count, after
// which it answers normally again. Where the library should refuse a value by itself, the request
// count taken before the click must not have moved.
class ConfigurationTest : public CanUtilityTest {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the check keeps the
    // program from starting on a half-built fixture.
    void SetUp() override {
        CanUtilityTest::SetUp();
        if (!HasFatalFailure()) {
            StartProgram();
        }
    }

    std::uint32_t SpeedCode() {
        return Model([](const AdapterModel& m) { return m.SpeedCode(); });
    }
    FilterBank Bank(std::size_t number) {
        return Model([number](const AdapterModel& m) { return m.Filter().Bank(number); });
    }
    // Sets the filter controls and clicks the filter's "Set".
    void SetFilter(int number, const std::string& id, const std::string& mask, int mode, int scale, int activation) {
        auto main = Main();
        // An ASSERT in this helper ends only the helper: the calling test records the failure but
        // runs on.
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_NUMBER, number));
        ASSERT_TRUE(main.TypeText(IDC_EDIT_FILTER_ID, id));
        ASSERT_TRUE(main.TypeText(IDC_EDIT_FILTER_MASK_ID, mask));
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_MODE, mode));
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_SCALE, scale));
        ASSERT_TRUE(main.PickItem(IDC_COMBO_FILTER_ACTIVATION, activation));
        ASSERT_TRUE(main.Click(IDC_BUTTON_SET_FILTER));
    }
};

TEST_F(ConfigurationTest, EverySpeedIsSentAsItsIndexAndReported) {
    const std::vector<std::string> labels = Main().Items(IDC_COMBO_CAN_SPEED);
    // Fatal on purpose, as the loop below indexes labels up to 15.
    ASSERT_EQ(labels.size(), 16u);
    for (int index = 0; index < 16; ++index) {
        ASSERT_TRUE(Main().PickItem(IDC_COMBO_CAN_SPEED, index));
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_SPEED));
        EXPECT_EQ(Status(), "Set CAN Speed (" + labels[index] + ") success.\r\n");
        EXPECT_EQ(SpeedCode(), static_cast<std::uint32_t>(index));

        // Refused by the adapter: the failure text, and the bit rate stays.
        Emulator().SetFault(FaultMode::kNegative, 1);
        // Picks a different speed for the refused request, so that a change would show. At index 3
        // it asks for 4 and the adapter must still hold 3; at index 15 the modulo wraps to 0.
        ASSERT_TRUE(Main().PickItem(IDC_COMBO_CAN_SPEED, (index + 1) % 16));
        ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_SPEED));
        EXPECT_EQ(Status(), "Set CAN Speed (" + labels[(index + 1) % 16] + ") failed!!!\r\n");
        EXPECT_EQ(SpeedCode(), static_cast<std::uint32_t>(index));
    }
    EXPECT_TRUE(Main().IsEnabled(IDC_BUTTON_SET_SPEED)) << "a failure can be retried at once";
}

TEST_F(ConfigurationTest, SpeedWithoutAnswerFails) {
    // The fault covers one request, so the first click fails and the second gets its answer.
    Emulator().SetFault(FaultMode::kNoReply, 1);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_SPEED));
    EXPECT_EQ(Status(), "Set CAN Speed (100kbps) failed!!!\r\n");
    // The adapter carried it out anyway; the next request is answered again.
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_SPEED));
    EXPECT_EQ(Status(), "Set CAN Speed (100kbps) success.\r\n");
    // No speed was picked in this test, so the click sends the selection the window starts with,
    // 100kbps at index 9.
    EXPECT_EQ(SpeedCode(), 9u);
}

TEST_F(ConfigurationTest, SpeedWithoutSelectionLeavesTheStatusEmpty) {
    // Text typed into the combo box matches no item, which leaves the selection at -1, and that is
    // what the click passes on as the speed code.
    ASSERT_TRUE(Main().TypeText(IDC_COMBO_CAN_SPEED, "33kbps"));
    ASSERT_EQ(Main().Selection(IDC_COMBO_CAN_SPEED), -1);
    const std::uint64_t before = Requests();
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_SPEED));
    // Neither the success nor the failure text appears for a refused code, unlike a bad bank
    // number, which does report a failure.
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(Requests(), before) << "the library refuses the code without asking the adapter";
}

TEST_F(ConfigurationTest, FilterFieldsReachTheBank) {
    struct Case {
        int number;
        std::string id;
        std::string mask;
        int mode, scale, activation;
        std::uint32_t expectedId, expectedMask;
    };
    // The odd texts fix how the hexadecimal fields are read. An empty edit gives 0. Nine digits
    // keep the low 32 bits, so "123456789" becomes 0x23456789. A space takes up a digit of value
    // zero, so "1 2" becomes 0x102, and the prefix in "0x1A" does not change the value.
    const Case cases[] = {
        // Not cut to 11 bits although the scale is "Standard".
        {0, "12345678", "FFFF0000", 1, 0, 1, 0x12345678u, 0xFFFF0000u},
        {13, "7ff", "7FF", 0, 1, 1, 0x7FFu, 0x7FFu},
        {5, "", "123456789", 1, 1, 0, 0u, 0x23456789u},
        {7, "0x1A", "1 2", 0, 0, 1, 0x1Au, 0x102u},
    };
    for (const Case& c : cases) {
        SetFilter(c.number, c.id, c.mask, c.mode, c.scale, c.activation);
        EXPECT_EQ(Status(), "Set CAN filter success.\r\n") << "bank " << c.number;
        const FilterBank bank = Bank(c.number);
        EXPECT_EQ(bank.id, c.expectedId) << "bank " << c.number;
        EXPECT_EQ(bank.mask, c.expectedMask) << "bank " << c.number;
        // Item 1 of each combo box is the set state of its flag: list mode, 32-bit scale, active.
        EXPECT_EQ(bank.listMode, c.mode == 1) << "bank " << c.number;
        EXPECT_EQ(bank.scale32, c.scale == 1) << "bank " << c.number;
        EXPECT_EQ(bank.active, c.activation == 1) << "bank " << c.number;
    }
    // The edits keep what was typed: the filter words are never written back.
    EXPECT_EQ(Main().Text(IDC_EDIT_FILTER_ID), "0x1A");
}

TEST_F(ConfigurationTest, FilterFailures) {
    Emulator().SetFault(FaultMode::kNegative, 1);
    SetFilter(3, "123", "7FF", 0, 1, 1);
    EXPECT_EQ(Status(), "Set CAN filter failed!!!\r\n");
    // The request asked for an active bank, so an inactive one shows that the refused setting was
    // not taken over.
    EXPECT_FALSE(Bank(3).active);

    // A bank number typed instead of picked reads as -1, which the library refuses.
    const std::uint64_t before = Requests();
    // The other filter controls keep the values SetFilter gave them, so the bank number is the
    // only thing wrong with this click.
    ASSERT_TRUE(Main().TypeText(IDC_COMBO_FILTER_NUMBER, "20"));
    ASSERT_TRUE(Main().Click(IDC_BUTTON_SET_FILTER));
    EXPECT_EQ(Status(), "Set CAN filter failed!!!\r\n");
    EXPECT_EQ(Requests(), before);
}

TEST_F(ConfigurationTest, StopTransmitAndClearFifo) {
    ASSERT_TRUE(Main().Click(IDC_BUTTON_STOP_TRANSMIT));
    EXPECT_EQ(Status(), "Stop Transmit success.\r\n");
    ASSERT_TRUE(Main().Click(IDC_BUTTON_CLEAR_FIFO));
    EXPECT_EQ(Status(), "Clear Receive FIFO success.\r\n");

    // Two faults, one for each of the two clicks that follow.
    Emulator().SetFault(FaultMode::kNegative, 2);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_STOP_TRANSMIT));
    EXPECT_EQ(Status(), "Stop Transmit failed!!!\r\n");
    ASSERT_TRUE(Main().Click(IDC_BUTTON_CLEAR_FIFO));
    EXPECT_EQ(Status(), "Clear Receive FIFO failed!!!\r\n");

    // Taken before the unanswered request, so a line logged for its failure would show as growth.
    const std::size_t logLines = Log().size();
    Emulator().SetFault(FaultMode::kNoReply, 1);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_STOP_TRANSMIT));
    EXPECT_EQ(Status(), "Stop Transmit failed!!!\r\n");
    EXPECT_EQ(Log().size(), logLines) << "configuration outcomes never go to the log";
}

TEST_F(ConfigurationTest, ErrorCodesAsTexts) {
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0x00, "No error.\r\n"},
        {0x10, "Stuff error!!!\r\n"},
        {0x20, "Form error!!!\r\n"},
        {0x30, "ACK error!!!\r\n"},
        {0x40, "Bit Recessive error!!!\r\n"},
        {0x50, "Bit Dominant error!!!\r\n"},
        {0x60, "CRC error!!!\r\n"},
        {0x70, "Software set error!!!\r\n"},
        {0xFF, "command error!!!\r\n"},
        // Not in the library's table: the code stays at its preset 0.
        {0x80, "Undefined error!!!\r\n"},
        {0x01, "Undefined error!!!\r\n"},
    };
    for (const auto& c : cases) {
        // The byte must be in place before the click, since the query reads the adapter's current
        // value.
        Emulator().SetErrorByte(c.first);
        ASSERT_TRUE(Main().Click(IDC_BUTTON_GET_ERROR_CODE));
        EXPECT_EQ(Status(), c.second) << "error byte " << int(c.first);
    }
}

TEST_F(ConfigurationTest, ErrorCodeQueryFailure) {
    // A nonzero code is set so that one taken from the malformed reply would show as the ACK text.
    // The second click does show it, once the fault is used up.
    Emulator().SetErrorByte(0x30);
    // A reply of the wrong length: the library answers 0 and the code is ignored.
    Emulator().SetFault(FaultMode::kWrongLength, 1);
    ASSERT_TRUE(Main().Click(IDC_BUTTON_GET_ERROR_CODE));
    EXPECT_EQ(Status(), "Get CAN ErrorCode failed!!!\r\n");
    ASSERT_TRUE(Main().Click(IDC_BUTTON_GET_ERROR_CODE));
    EXPECT_EQ(Status(), "ACK error!!!\r\n");
}

}  // namespace
}  // namespace can_utility_test
