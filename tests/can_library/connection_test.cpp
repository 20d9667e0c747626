// Connect and Disconnect: the port names tried, the port set-up, the trace
// lines, one receiver thread per connection, and the version query.
#include "library_fixture.h"
#include "library_state.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace tqr7300::test {
namespace {

const char kFirstName[] = "COM3";
const char kSecondName[] = "\\\\.\\COM3";

// The optional last line: present where the platform let the thread's
// priority be raised.
const std::regex kConnectTrace(
    "clearReceiveVector\r\n"
    "Current capacity of ReceiveVector = (\\d+)\\.\r\n"
    "COM port input buffer 2048 bytes, output buffer 512 bytes\\.\r\n"
    "(Current thread priority is 0x[0-9a-f]+\r\n)?");

// The receiver threads seen by the port once one of them waits on the line.
// A receiver sleeps in that wait while the line is silent, so a second one
// left over would not show here again; it shows among the live readers.
std::set<std::thread::id> ReaderThreadsSeen(FakeSerialPort& fake) {
    EXPECT_TRUE(fake.AwaitReaderPolls(1)) << "no receiver waited on the port";
    return fake.ReaderThreads();
}

size_t StoreCapacity() {
    can::LibraryState& state = can::State();
    port::MutexGuard guard(state.storeLock.get());
    return state.store.Capacity();
}

TEST_F(LibraryTest, ConnectSetsUpThePortAndTraces) {
    const size_t expectedCapacity = std::max<size_t>(1000, StoreCapacity());  // 1000 in a fresh process
    Connect();
    std::smatch match;
    const std::string trace = CapturedTrace();
    ASSERT_TRUE(std::regex_match(trace, match, kConnectTrace)) << trace;
    EXPECT_EQ(std::to_string(expectedCapacity), match[1].str());

    EXPECT_EQ(std::vector<std::string>{kFirstName}, fake_.OpenAttempts());
    EXPECT_EQ(2048u, fake_.LastInputQueueSize());
    EXPECT_EQ(512u, fake_.LastOutputQueueSize());
    EXPECT_EQ(1, fake_.ConfigureLineCalls());
    const port::SerialTimeouts timeouts = fake_.LastTimeouts();
    EXPECT_EQ(500u, timeouts.readInterval);
    EXPECT_EQ(100u, timeouts.readTotalMultiplier);
    EXPECT_EQ(500u, timeouts.readTotalConstant);
    EXPECT_EQ(0u, timeouts.writeTotalMultiplier);
    EXPECT_EQ(1500u, timeouts.writeTotalConstant);
    EXPECT_EQ(std::vector<uint32_t>{port::kPurgeTxClear | port::kPurgeRxClear}, fake_.Purges());
}

TEST_F(LibraryTest, QueueSizeFailureOnlyDropsItsTraceLine) {
    fake_.FailQueueSizes(true);
    Connect();
    EXPECT_EQ(std::string::npos, CapturedTrace().find("COM port input buffer"));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
}

TEST_F(LibraryTest, DisconnectPurgesClosesAndClears) {
    Connect();
    ClearTrace();
    TQR7300_CAN_Disconnect();
    EXPECT_EQ("clearReceiveVector\r\n", CapturedTrace());
    const std::vector<uint32_t> purges = fake_.Purges();
    ASSERT_EQ(2u, purges.size());
    EXPECT_EQ(
        static_cast<uint32_t>(port::kPurgeTxAbort | port::kPurgeRxAbort | port::kPurgeTxClear | port::kPurgeRxClear),
        purges[1]);
    EXPECT_EQ(1u, fake_.ClosedHandles().size());
    EXPECT_FALSE(can::State().PortOpen());
}

TEST_F(LibraryTest, DisconnectWithoutConnectOnlyClears) {
    TQR7300_CAN_Disconnect();
    TQR7300_CAN_Disconnect();
    EXPECT_EQ("clearReceiveVector\r\nclearReceiveVector\r\n", CapturedTrace());
    EXPECT_TRUE(fake_.Purges().empty());
    EXPECT_TRUE(fake_.ClosedHandles().empty());
}

TEST_F(LibraryTest, ConnectFallsBackToTheDeviceNamespaceName) {
    fake_.RefuseName(kFirstName);
    Connect();
    EXPECT_EQ((std::vector<std::string>{kFirstName, kSecondName}), fake_.OpenAttempts());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(3));
}

TEST_F(LibraryTest, ConnectFailsWhenNeitherNameOpens) {
    fake_.RefuseName(kFirstName);
    fake_.RefuseName(kSecondName);
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Connect());
    EXPECT_EQ((std::vector<std::string>{kFirstName, kSecondName}), fake_.OpenAttempts());
    EXPECT_EQ("clearReceiveVector\r\nCurrent capacity of ReceiveVector = " + std::to_string(StoreCapacity()) + ".\r\n",
              CapturedTrace());
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_SetCANStopTransmit());
    CANMessage message{};
    EXPECT_EQ(TQR7300_CAN_NEGATIVE, TQR7300_CAN_Receive_block(&message));
    EXPECT_TRUE(fake_.WrittenFrames().empty());
}

// A failed Connect leaves a working connection closed, and a later one works.
TEST_F(LibraryTest, FailedReconnectLeavesNotConnectedAndRetryWorks) {
    Connect();
    fake_.RefuseName(kFirstName);
    fake_.RefuseName(kSecondName);
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Connect());
    EXPECT_EQ(1u, fake_.ClosedHandles().size());
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_SetCANStopTransmit());

    FakeSerialPort healthy;
    port::InstallSerialPortForTesting(&healthy);
    healthy.SetResponder(AnswerWith({0x01}));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
    TQR7300_CAN_Disconnect();
    EXPECT_EQ(0, healthy.CallsOnClosedHandles());
    port::InstallSerialPortForTesting(&fake_);
}

TEST_F(LibraryTest, ConnectTwiceLeavesOneReceiverThread) {
    Connect();
    ASSERT_EQ(1u, ReaderThreadsSeen(fake_).size());
    // The first receiver sleeps in its wait from now on; whatever waits on
    // the port next is a receiver of the second connection.
    fake_.ForgetReaderThreads();

    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    // The first port was closed before the second was opened.
    EXPECT_EQ(1u, fake_.ClosedHandles().size());
    // The first receiver has exited by the time Connect returns; the second
    // may already be running.
    EXPECT_GE(1u, fake_.LiveReaderThreads().size());
    const std::set<std::thread::id> second = ReaderThreadsSeen(fake_);
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(second, fake_.LiveReaderThreads());
    // The first thread had ended: nothing touched its port after it closed.
    EXPECT_EQ(0, fake_.CallsOnClosedHandles());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
}

TEST_F(LibraryTest, DisconnectEndsTheReceiverThread) {
    Connect();
    ASSERT_TRUE(fake_.AwaitReaderPolls(1)) << "no receiver polled the port";
    ASSERT_EQ(1u, fake_.LiveReaderThreads().size());
    TQR7300_CAN_Disconnect();
    // Joined, not just told to stop: it has exited when Disconnect returns.
    EXPECT_TRUE(fake_.LiveReaderThreads().empty());
    EXPECT_EQ(0, fake_.CallsOnClosedHandles());
}

TEST(Version, IsOnePointEight) {
    int32_t major = 0;
    int32_t minor = 0;
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    EXPECT_EQ(1, major);
    EXPECT_EQ(8, minor);
}

TEST(Version, NullPointerWritesNeither) {
    int32_t major = -5;
    int32_t minor = -5;
    TQR7300_CAN_Get_DLL_Version(&major, nullptr);
    TQR7300_CAN_Get_DLL_Version(nullptr, &minor);
    TQR7300_CAN_Get_DLL_Version(nullptr, nullptr);
    EXPECT_EQ(-5, major);
    EXPECT_EQ(-5, minor);
}

}  // namespace
}  // namespace tqr7300::test
