// Sending through the real library; in loopback the message comes back as a
// received record.
#include "emulated_adapter_fixture.h"

namespace tqr7300::integration {
namespace {

// Sends records through the library and checks what the emulated adapter did with them. The
// fixture switches loopback on before the emulator is used, so a sent message returns through the
// receive path and can be compared field by field. Tests that need no echo look at the returned
// code or at the adapter model instead.
class TransmitTest : public EmulatedAdapterTest {
protected:
    TransmitTest() { options_.adapter.loopback = true; }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failed receive the caller still gets a record, which started out zeroed.
    CANMessage SendAndReceiveBack(const CANMessage& sent) {
        EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(&sent), TQR7300_CAN_OK);
        CANMessage back{};
        EXPECT_EQ(TQR7300_CAN_Receive_Wait(&back, 1000), TQR7300_CAN_OK);
        return back;
    }
};

TEST_F(TransmitTest, StandardDataFrameComesBack) {
    const CANMessage back = SendAndReceiveBack(Message(0, 0x123, 0, {0xF1}));
    EXPECT_EQ(back.IDE, 0);
    EXPECT_EQ(back.ID, 0x123u);
    EXPECT_EQ(back.RTR, 0);
    EXPECT_EQ(back.DLC, 1);
    EXPECT_EQ(back.Data[0], 0xF1);
    // Data bytes beyond DLC read as zero.
    EXPECT_EQ(back.Data[1], 0);
}

TEST_F(TransmitTest, EightBytesThatNeedEscapingComeBackUnchanged) {
    const CANMessage sent = Message(0, 0x7FF, 0, {0xF0, 0xF1, 0xF2, 0xF3, 0x00, 0xFF, 0x7E, 0x81});
    const CANMessage back = SendAndReceiveBack(sent);
    EXPECT_EQ(back.ID, 0x7FFu);
    EXPECT_EQ(back.DLC, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back.Data[i], sent.Data[i]) << i;
}

TEST_F(TransmitTest, ExtendedRemoteFrameComesBackWithTheAdaptersBytes) {
    const CANMessage back = SendAndReceiveBack(Message(1, 0x1F, 1, {}));
    // The record was sent with IDE 1 and RTR 1 but returns with 4 and 2, so sent and received
    // records cannot be compared directly on these two fields.
    EXPECT_EQ(back.IDE, 4) << "received records carry the frame format byte untranslated";
    EXPECT_EQ(back.RTR, 2);
    EXPECT_EQ(back.ID, 0x1Fu);
    EXPECT_EQ(back.DLC, 0);
}

TEST_F(TransmitTest, WithoutLoopbackTheMessageOnlyGoesOntoTheBus) {
    Emulator().SetLoopback(false);
    const CANMessage sent = Message(1, 0x18DAF110, 0, {0x02, 0x10, 0x03});
    ASSERT_EQ(TQR7300_CAN_SetCANSendMessage(&sent), TQR7300_CAN_OK);
    CANMessage nothing{};
    EXPECT_EQ(TQR7300_CAN_Receive_Wait(&nothing, 100), TQR7300_CAN_NEGATIVE);
    // With no echo to read, the model's list of frames from the host is the evidence that the
    // message went out.
    const auto frames = Emulator().WithModel([](const AdapterModel& model) { return model.RecentHostFrames(); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].extended);
    EXPECT_EQ(frames[0].id, 0x18DAF110u);
    EXPECT_EQ(frames[0].dlc, 3);
    EXPECT_EQ(frames[0].data[2], 0x03);
}

TEST_F(TransmitTest, TransmitStatusBytesMapToResults) {
    // Statuses 0 to 3 come through unchanged, while 7, outside that range, is reported as 1.
    const std::pair<uint8_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 1}};
    const CANMessage sent = Message(0, 0x55, 0, {1});
    for (const auto& [status, result] : cases) {
        Emulator().SetTransmitStatus(status);
        EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(&sent), result) << "status " << int(status);
    }
}

TEST_F(TransmitTest, InvalidRecordsNeverReachTheAdapter) {
    CANMessage sent = Message(2, 0x55, 0, {1});
    EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(&sent), TQR7300_CAN_ERR_ARGUMENT);
    sent = Message(0, 0x55, 0, {1, 2, 3, 4, 5, 6, 7, 8});
    // Eight bytes fill the record, so the length is raised to 9 by hand to go one past the limit.
    sent.DLC = 9;
    EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(&sent), TQR7300_CAN_ERR_ARGUMENT);
    EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(nullptr), TQR7300_CAN_ERR_NULL);
    // The model counts requests from any call, so a valid request added earlier in this test would
    // break the zero.
    EXPECT_EQ(Emulator().WithModel([](const AdapterModel& model) { return model.Counters().requests; }), 0u);
}

}  // namespace
}  // namespace tqr7300::integration
