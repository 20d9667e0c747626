// Request payloads that would not fit the request buffer are refused, never
// sent cut short; a received message lost because memory ran out is traced.
#include "frame_codec.h"
#include "library_fixture.h"
#include "library_state.h"
#include "request_cycle.h"

#include <gtest/gtest.h>

#include <string>

namespace tqr7300::test {
namespace {

using can::RequestPayload;

TEST(RequestPayload, TakesBytesUpToItsCapacityAndNoMore) {
    RequestPayload payload(can::kCommandSet, can::kSubTransmit);  // group, command, sub-code
    while (payload.Length() < RequestPayload::kCapacity) payload.Append(0x11);
    EXPECT_TRUE(payload.Fits());
    payload.Append(0x22);
    EXPECT_FALSE(payload.Fits());
    EXPECT_EQ(RequestPayload::kCapacity, payload.Length());
    EXPECT_EQ(0x11, payload.Bytes()[RequestPayload::kCapacity - 1]);
}

// The capacity is what fits even when every byte, checksum included, has to
// be escaped.
TEST(RequestPayload, FullPayloadOfEscapedBytesStillFitsTheFrameBuffer) {
    RequestPayload payload(can::kCommandSet, can::kSubTransmit);
    while (payload.Length() < RequestPayload::kCapacity) payload.Append(can::kEscapeByte);
    uint8_t frame[can::kRequestBufferSize];
    EXPECT_NE(0u, can::EncodeFrame(payload.Bytes(), payload.Length(), frame, sizeof(frame)));
}

class OversizedRequest : public can::Request {
public:
    can::ReplySlotKind Slot() const override { return can::ReplySlotKind::kTransmit; }
    RequestPayload BuildPayload() const override {
        RequestPayload payload(can::kCommandSet, can::kSubTransmit);
        for (size_t i = 0; i <= RequestPayload::kCapacity; ++i) payload.Append(static_cast<uint8_t>(i));
        return payload;
    }
    int32_t FormResult(const can::ReplySlot& slot, port::SerialHandle) const override { return slot.status.load(); }
};

TEST_F(LibraryTest, RequestThatDoesNotFitIsRefusedAndNothingIsSent) {
    Connect();
    EXPECT_EQ(TQR7300_CAN_ERR_ARGUMENT, can::RunRequest(OversizedRequest()));
    EXPECT_TRUE(fake_.WrittenFrames().empty());
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(2));
}

// Makes the store fail to grow past its capacity now, as when memory runs
// out, and lifts the limit again at the end.
class StoreThatCannotGrow {
public:
    StoreThatCannotGrow() {
        port::MutexGuard guard(can::State().storeLock.get());
        can::State().store.LimitCapacityForTesting(can::State().store.Capacity());
        capacity_ = can::State().store.Capacity();
    }
    ~StoreThatCannotGrow() {
        port::MutexGuard guard(can::State().storeLock.get());
        can::State().store.LimitCapacityForTesting(static_cast<size_t>(-1));
    }
    size_t Capacity() const { return capacity_; }

private:
    size_t capacity_ = 0;
};

TEST_F(LibraryTest, MessageDroppedForLackOfMemoryLeavesATraceLine) {
    Connect();
    StoreThatCannotGrow store;
    Bytes stream;
    for (size_t n = 0; n <= store.Capacity(); ++n) {
        const Bytes report = ReportFrame(ReportData(static_cast<uint32_t>(n), 0, 0, 0, {}));
        stream.insert(stream.end(), report.begin(), report.end());
    }
    fake_.QueueInput(stream);
    // The reply comes after every report: once it is in, all were handled,
    // and the receiver is still at work.
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(2));
    EXPECT_EQ(store.Capacity(), StoredRecords());

    const std::string trace = CapturedTrace();
    const std::string dropped = "ReceiveVector cannot grow: out of memory, received message dropped\r\n";
    const size_t first = trace.find(dropped);
    ASSERT_NE(std::string::npos, first) << "no trace of the lost message";
    EXPECT_EQ(std::string::npos, trace.find(dropped, first + 1)) << "one message lost, one line";

    // The oldest are kept; the one that came when the store was full is lost.
    CANMessage message{};
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_nonblock(&message));
    EXPECT_EQ(0u, message.ID);
}

}  // namespace
}  // namespace tqr7300::test
