// A port whose reads keep failing (an adapter pulled out in the middle of a
// frame) must not make the time-critical receiver spin.
#include "library_fixture.h"
#include "library_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tqr7300::test {
namespace {

TEST_F(LibraryTest, FailingReadsBackOffAndDisconnectStillEndsTheReceiver) {
    fake_.FailReads(true);
    Connect();
    // The receiver rests a millisecond after each failed read; retrying at
    // once would make the gap a matter of microseconds.
    fake_.AwaitFailedCalls(PortOperation::kRead, 20);
    EXPECT_GE(fake_.ShortestGapBetweenFailures(PortOperation::kRead), std::chrono::milliseconds(1));

    // Disconnect ends the receiver: it never touches the port again.
    const port::SerialHandle first = can::State().portHandle.load();
    TQR7300_CAN_Disconnect();
    EXPECT_FALSE(can::State().running.load());
    EXPECT_EQ(nullptr, can::State().receiverThread);
    EXPECT_TRUE(fake_.LiveReaderThreads().empty()) << "the receiver outlived Disconnect";

    // The device is back: the next Connect works.
    fake_.FailReads(false);
    Connect();
    int32_t code = 0;
    fake_.SetResponder(AnswerWith({0x30}));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_GetCANErrorCode(&code));
    EXPECT_EQ(4, code);
    // Checked after the round trip above, long enough for a receiver that
    // survived its line to have shown.
    EXPECT_EQ(0u, fake_.CallsAfterClose(first));
}

}  // namespace
}  // namespace tqr7300::test
