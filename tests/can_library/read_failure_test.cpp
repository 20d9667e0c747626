// A port whose reads keep failing (an adapter pulled out in the middle of a
// frame) must not make the time-critical receiver spin.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "library_fixture.h"

namespace tqr7300::test {
namespace {

TEST_F(LibraryTest, FailingReadsBackOffAndDisconnectStillEndsTheReceiver) {
    fake_.FailReads(true);
    Connect();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t before = fake_.ReadCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const uint64_t reads = fake_.ReadCalls() - before;
    // Backing off 1 ms per failure allows at most about 250 reads here;
    // retrying at once would make millions.
    EXPECT_GT(reads, 0u);
    EXPECT_LT(reads, 500u);

    TQR7300_CAN_Disconnect();
    const uint64_t afterDisconnect = fake_.ReadCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(afterDisconnect, fake_.ReadCalls());

    // The device is back: the next Connect works.
    fake_.FailReads(false);
    Connect();
    int32_t code = 0;
    fake_.SetResponder(AnswerWith({0x30}));
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_GetCANErrorCode(&code));
    EXPECT_EQ(4, code);
}

}  // namespace
}  // namespace tqr7300::test
