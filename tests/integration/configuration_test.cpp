// Speed, filter, error code, stop transmit and FIFO clearing through the
// real library against the emulated adapter.
#include "emulated_adapter_fixture.h"

#include <set>

namespace tqr7300::integration {
namespace {

using can_adapter::FilterBank;

using ConfigurationTest = EmulatedAdapterTest;

// Reads the code out of the emulator's model, so a test compares what arrived at the adapter, not
// what the library reports.
uint32_t AdapterSpeedCode(AdapterEmulator& emulator) {
    return emulator.WithModel([](const AdapterModel& model) { return model.SpeedCode(); });
}

TEST_F(ConfigurationTest, SpeedCodesReachTheAdapter) {
    for (uint32_t code : {0u, 9u, 15u}) {
        EXPECT_EQ(TQR7300_CAN_SetCANSpeed(code), TQR7300_CAN_OK) << code;
        EXPECT_EQ(AdapterSpeedCode(Emulator()), code);
    }
    // 16 is refused with an argument error. The adapter must still hold 15, left by the last round
    // of the loop, so the refused call changed nothing there.
    EXPECT_EQ(TQR7300_CAN_SetCANSpeed(16), TQR7300_CAN_ERR_ARGUMENT);
    EXPECT_EQ(AdapterSpeedCode(Emulator()), 15u);
}

TEST_F(ConfigurationTest, FilterBankArrivesAsTheHostFilledIt) {
    // Identifier and mask differ, and so do the two halves of each, so swapped fields or swapped
    // halves fail the checks below.
    const CANFilter filter{0, 0x12345678, 0xFFFF0000, 1, 1, 1};
    ASSERT_EQ(TQR7300_CAN_SetCANFilter(&filter), TQR7300_CAN_OK);
    const FilterBank bank = Emulator().WithModel([](const AdapterModel& model) { return model.Filter().Bank(0); });
    EXPECT_EQ(bank.id, 0x12345678u);
    EXPECT_EQ(bank.mask, 0xFFFF0000u);
    EXPECT_TRUE(bank.listMode);
    EXPECT_TRUE(bank.scale32);
    EXPECT_TRUE(bank.active);

    // Only the lowest identifier bit and the highest mask bit are set, so a value cut off or
    // shifted at either end shows. The flags are the opposite of those above.
    const CANFilter off{13, 0x00000001, 0x80000000, 0, 0, 0};
    ASSERT_EQ(TQR7300_CAN_SetCANFilter(&off), TQR7300_CAN_OK);
    const FilterBank last = Emulator().WithModel([](const AdapterModel& model) { return model.Filter().Bank(13); });
    EXPECT_EQ(last.id, 0x00000001u);
    EXPECT_EQ(last.mask, 0x80000000u);
    EXPECT_FALSE(last.listMode || last.scale32 || last.active);
}

TEST_F(ConfigurationTest, ErrorBytesTranslateToErrorCodes) {
    const std::pair<uint8_t, int32_t> cases[] = {{0x00, 1}, {0x10, 2}, {0x30, 4}, {0x70, 8}, {0xFF, 9}};
    for (const auto& [byte, code] : cases) {
        Emulator().SetErrorByte(byte);
        // No row of the table expects -100, so a call that returns OK without writing a code fails
        // the next check.
        int32_t errorCode = -100;
        EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), TQR7300_CAN_OK);
        EXPECT_EQ(errorCode, code) << "byte " << int(byte);
    }
    Emulator().SetErrorByte(0x80);  // not in the table: the value is left alone
    // The call still returns OK for an unknown byte, so the unchanged 77 is the only sign that no
    // code was found.
    int32_t untouched = 77;
    EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&untouched), TQR7300_CAN_OK);
    EXPECT_EQ(untouched, 77);
}

TEST_F(ConfigurationTest, StopTransmitIsAcknowledged) {
    EXPECT_EQ(TQR7300_CAN_SetCANStopTransmit(), TQR7300_CAN_OK);
    // The count is exact: a request counted during the connect in SetUp would make it 2.
    EXPECT_EQ(Emulator().WithModel([](const AdapterModel& model) { return model.Counters().requests; }), 1u);
}

TEST_F(ConfigurationTest, ClearingTheFifoEmptiesTheStore) {
    Emulator().SetLoopback(true);
    CANMessage message = Message(0, 0x321, 0, {1, 2, 3});
    for (int i = 0; i < 3; ++i) ASSERT_EQ(TQR7300_CAN_SetCANSendMessage(&message), TQR7300_CAN_OK);
    // Once the adapter has written all three echoes, each is either in the
    // store or still in the port's input; the clearing drops both.
    const auto start = std::chrono::steady_clock::now();
    // The count is taken on the adapter's side, so waiting for it takes no message out of the
    // library's store.
    while (Emulator().WithModel([](const AdapterModel& model) { return model.Counters().reportsSent; }) < 3 &&
           ElapsedMs(start) < 5000) {
        usleep(5000);
    }
    EXPECT_EQ(TQR7300_CAN_SetCANClearReceiveFIFO(), TQR7300_CAN_OK);
    CANMessage left{};
    EXPECT_EQ(TQR7300_CAN_Receive_nonblock(&left), TQR7300_CAN_NEGATIVE);
}

class FilteredTrafficTest : public EmulatedAdapterTest {
protected:
    // Runs after the base constructor has turned traffic off and before SetUp builds the emulator
    // from these options.
    FilteredTrafficTest() { options_.adapter.traffic = true; }
};

// The 11 identifier bits sit at the top of each 32-bit word, hence the shift by 21: 0x0C0 becomes
// 0x18000000 and 0x2A0 becomes 0x54000000. In list mode the second word is another identifier, not
// a mask.
TEST_F(FilteredTrafficTest, OnlyMessagesTheBankListsArrive) {
    // 32-bit identifier list: standard 0x0C0 and standard 0x2A0.
    const CANFilter filter{4, 0x0C0u << 21, 0x2A0u << 21, 1, 1, 1};
    ASSERT_EQ(TQR7300_CAN_SetCANFilter(&filter), TQR7300_CAN_OK);
    // Traffic has been running since the connect. Messages that came in before the filter took
    // effect must go first, or their identifiers would end up in the set.
    ASSERT_EQ(TQR7300_CAN_SetCANClearReceiveFIFO(), TQR7300_CAN_OK);
    std::set<uint32_t> seen;
    const auto start = std::chrono::steady_clock::now();
    while (ElapsedMs(start) < 500) {
        CANMessage message{};
        if (TQR7300_CAN_Receive_Wait(&message, 100) == TQR7300_CAN_OK) seen.insert(message.ID);
    }
    // Equality checks both directions: a missing identifier fails as well as a foreign one.
    // Repeats collapse in the set.
    EXPECT_EQ(seen, (std::set<uint32_t>{0x0C0, 0x2A0}));
}

}  // namespace
}  // namespace tqr7300::integration
