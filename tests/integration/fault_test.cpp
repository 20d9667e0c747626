// What the library makes of each way the adapter can misbehave, and that it
// is back in step at the next request.
#include "case_names.h"
#include "emulated_adapter_fixture.h"

namespace tqr7300::integration {
namespace {

using can_adapter::FaultMode;
using can_adapter::FaultModeName;

// Makes the emulated adapter misbehave in one chosen way, checks the code the library returns,
// then repeats a request to show that the link has recovered. The parameterised suite puts the
// same speed request through six fault modes. The other fixtures cover refusals of different
// requests, an error reply of the wrong length, and a device that disappears and comes back.
struct FaultCase {
    FaultMode mode;
    int32_t result;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << FaultModeName(c.mode);
}

class FaultTest : public EmulatedAdapterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, SpeedRequestGetsTheFaultsResultAndTheNextOneWorks) {
    // The count of 1 limits the fault to the first request, so the second speed request below
    // meets a healthy adapter.
    Emulator().SetFault(GetParam().mode, 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TQR7300_CAN_SetCANSpeed(9), GetParam().result);
    if (GetParam().result == TQR7300_CAN_ERR_TIMEOUT) {
        EXPECT_GE(ElapsedMs(start), 1000) << "the library waits its full 1000 ms";
    }
    EXPECT_EQ(TQR7300_CAN_SetCANSpeed(10), TQR7300_CAN_OK);
}

// A reply that arrives but refuses or has the wrong length gives NEGATIVE, and garbage does not
// stop the request from succeeding. In the last three modes no valid reply completes, so each of
// them costs at least the full second of waiting.
INSTANTIATE_TEST_SUITE_P(EveryMode, FaultTest,
                         ::testing::Values(FaultCase{FaultMode::kNegative, TQR7300_CAN_NEGATIVE},
                                           FaultCase{FaultMode::kWrongLength, TQR7300_CAN_NEGATIVE},
                                           FaultCase{FaultMode::kGarbage, TQR7300_CAN_OK},
                                           FaultCase{FaultMode::kNoReply, TQR7300_CAN_ERR_TIMEOUT},
                                           FaultCase{FaultMode::kBadChecksum, TQR7300_CAN_ERR_TIMEOUT},
                                           FaultCase{FaultMode::kCutOff, TQR7300_CAN_ERR_TIMEOUT}),
                         tqr_test::PrintedCaseName{});

using FaultResultTest = EmulatedAdapterTest;

TEST_F(FaultResultTest, RefusedRequestsOfEachKindGiveZero) {
    // Without a count the fault stays on, and all five calls below meet it.
    Emulator().SetFault(FaultMode::kNegative);
    const CANFilter filter{0, 0, 0, 0, 0, 1};
    EXPECT_EQ(TQR7300_CAN_SetCANFilter(&filter), TQR7300_CAN_NEGATIVE);
    const CANMessage message = Message(0, 0x10, 0, {1});
    EXPECT_EQ(TQR7300_CAN_SetCANSendMessage(&message), TQR7300_CAN_NEGATIVE);
    EXPECT_EQ(TQR7300_CAN_SetCANStopTransmit(), TQR7300_CAN_NEGATIVE);
    EXPECT_EQ(TQR7300_CAN_SetCANClearReceiveFIFO(), TQR7300_CAN_NEGATIVE);
    // The refused error query answers "command error".
    int32_t errorCode = 0;
    // The call itself succeeds although the adapter refused: the refusal shows only in the value,
    // as 9.
    EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), TQR7300_CAN_OK);
    EXPECT_EQ(errorCode, 9);
}

// The value that must survive, 55, differs from the 4 that a good reply yields for error byte
// 0x30, so a stray write would show.
TEST_F(FaultResultTest, WrongLengthErrorReplyLeavesTheValueAlone) {
    Emulator().SetErrorByte(0x30);
    Emulator().SetFault(FaultMode::kWrongLength, 1);
    int32_t errorCode = 55;
    EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), TQR7300_CAN_NEGATIVE);
    EXPECT_EQ(errorCode, 55);
    EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), TQR7300_CAN_OK);
    EXPECT_EQ(errorCode, 4);
}

class HangUpTest : public EmulatedAdapterTest {
protected:
    HangUpTest() { options_.hangUpMs = 300; }
};

TEST_F(HangUpTest, ReconnectWorksOnceTheDeviceIsBack) {
    Emulator().SetFault(FaultMode::kHangUp, 1);
    EXPECT_EQ(TQR7300_CAN_SetCANSpeed(9), TQR7300_CAN_ERR_TIMEOUT);
    // Generation 2 is the device's second appearance. Connecting before it is there could fail, so
    // the test stops here if it does not return within 5 s.
    ASSERT_TRUE(Emulator().WaitForGeneration(2, 5000));
    ASSERT_EQ(TQR7300_CAN_Connect(), TQR7300_CAN_OK);
    EXPECT_EQ(TQR7300_CAN_SetCANSpeed(9), TQR7300_CAN_OK);
    int32_t errorCode = 0;
    EXPECT_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), TQR7300_CAN_OK);
    EXPECT_EQ(errorCode, 1);
}

TEST_F(HangUpTest, ConnectFailsWhileTheDeviceIsGone) {
    TQR7300_CAN_Disconnect();
    // With 0 the device stays away until Restore is called, so both calls in between find no port.
    Emulator().HangUp(0);
    EXPECT_EQ(TQR7300_CAN_Connect(), TQR7300_CAN_ERR_PORT);
    EXPECT_EQ(TQR7300_CAN_SetCANStopTransmit(), TQR7300_CAN_ERR_PORT);
    Emulator().Restore();
    ASSERT_TRUE(Emulator().WaitForGeneration(2, 5000));
    ASSERT_EQ(TQR7300_CAN_Connect(), TQR7300_CAN_OK);
    EXPECT_EQ(TQR7300_CAN_SetCANStopTransmit(), TQR7300_CAN_OK);
}

}  // namespace
}  // namespace tqr7300::integration
