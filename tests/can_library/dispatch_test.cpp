// The receiver thread's routing: replies into their slots, reports into the
// store, everything else ignored.
#include "library_fixture.h"
#include "library_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace tqr7300::test {
namespace {

using can::ReplySlotKind;

// Checks what the receiver thread does with incoming frames by queueing bytes on the fake port and
// looking at what they leave behind. A test queues its frames with a sentinel report after them,
// then takes records through the library's receive call until the sentinel appears. By then the
// earlier frames have been dealt with, so the reply slots can be polled with a zero wait and no
// sleep is needed. The slots are state shared with the library, which is why SetUp connects first
// and clears them afterwards. The parameterised suites send one table row per test along this same
// path.
class DispatchTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Connect();
        // As a request's own reset would leave them.
        for (can::ReplySlot& slot : can::State().slots) {
            // The tests take a signalled event as proof that a frame woke the slot, so anything
            // left from connecting must be gone before the first frame is queued.
            slot.status = 0;
            slot.value = 0;
            port::UnsignalEvent(slot.event);
        }
    }

    static can::ReplySlot& Slot(ReplySlotKind kind) { return can::State().Slot(kind); }

    // A report queued after `frames` comes out of the store only once the
    // receiver has dealt with everything before it.
    void QueueThenSentinel(const Bytes& frames) {
        // The receiver may start on the frames before the sentinel is queued. That does no harm,
        // since only the order in the byte stream counts.
        fake_.QueueInput(frames);
        fake_.QueueInput(ReportFrame(ReportData(kSentinelId, 0, 0, 0, {})));
    }
    // Takes records until the sentinel; returns those before it.
    std::vector<CANMessage> ReceivedBeforeSentinel() {
        std::vector<CANMessage> received;
        CANMessage message{};
        // The limit applies to each call, so a long run of records does not shorten the wait for
        // the sentinel.
        while (TQR7300_CAN_Receive_Wait(&message, 3000) == TQR7300_CAN_OK) {
            if (message.ID == kSentinelId) return received;
            received.push_back(message);
        }
        // ADD_FAILURE marks the test as failed without leaving the function, so the caller still
        // gets the records that did arrive.
        ADD_FAILURE() << "the sentinel report never came out";
        return received;
    }

    // Must differ from the identifier of any report under test, or the loop above would stop at
    // that report and drop it.
    static constexpr uint32_t kSentinelId = 0x5E17;
};

// One reply and the state it should leave. The payload is group, command, sub-code and data bytes,
// before Frame turns it into a wire frame.
struct ReplyCase {
    const char* name;
    Bytes payload;
    ReplySlotKind slot;
    int32_t status;
    int32_t value;  // checked for the error-code and transmit slots
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyDispatch : public DispatchTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyDispatch, FillsAndWakesItsSlotOnly) {
    const ReplyCase& c = GetParam();
    QueueThenSentinel(Frame(c.payload));
    // Called for its waiting alone; the records it returns are not needed here.
    ReceivedBeforeSentinel();
    can::ReplySlot& slot = Slot(c.slot);
    // A zero wait is enough because the sentinel has already come through. The assertion stops the
    // test here, as status and value say nothing if the slot was never filled.
    ASSERT_TRUE(port::WaitEvent(slot.event, 0));
    EXPECT_EQ(c.status, slot.status.load());
    // For the other slots the table's value column is just a filler 0 and is not compared.
    if (c.slot == ReplySlotKind::kErrorCode || c.slot == ReplySlotKind::kTransmit) {
        EXPECT_EQ(c.value, slot.value.load());
    }
    for (int other = 0; other < can::kReplySlotCount; ++other) {
        if (other == static_cast<int>(c.slot)) continue;
        EXPECT_FALSE(port::WaitEvent(can::State().slots[other].event, 0)) << "slot " << other << " woken";
    }
}

// A malformed reply still wakes its slot, but with status 0: speed with data 01 gives status 1,
// while 00, 02 or 01 01 give 0. The transmit slot differs in that data 02 counts as a reply, with
// status 1 and the byte itself kept as value 2. The lambda supplies the test names, which
// GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyDispatch,
    ::testing::Values(ReplyCase{"error_code", {6, 2, 1, 0x30}, ReplySlotKind::kErrorCode, 1, 0x30},
                      ReplyCase{"error_code_two_bytes", {6, 2, 1, 0x30, 0x00}, ReplySlotKind::kErrorCode, 0, 0},
                      ReplyCase{"speed_positive", {6, 3, 1, 0x01}, ReplySlotKind::kSpeed, 1, 0},
                      ReplyCase{"speed_zero", {6, 3, 1, 0x00}, ReplySlotKind::kSpeed, 0, 0},
                      ReplyCase{"speed_two", {6, 3, 1, 0x02}, ReplySlotKind::kSpeed, 0, 0},
                      ReplyCase{"speed_two_bytes", {6, 3, 1, 0x01, 0x01}, ReplySlotKind::kSpeed, 0, 0},
                      ReplyCase{"filter_positive", {6, 3, 2, 0x01}, ReplySlotKind::kFilter, 1, 0},
                      ReplyCase{"filter_no_data", {6, 3, 2}, ReplySlotKind::kFilter, 0, 0},
                      ReplyCase{"transmit_pending", {6, 3, 3, 0x02}, ReplySlotKind::kTransmit, 1, 2},
                      ReplyCase{"transmit_two_bytes", {6, 3, 3, 0x01, 0x01}, ReplySlotKind::kTransmit, 0, 0},
                      ReplyCase{"stop_positive", {6, 3, 4, 0x01}, ReplySlotKind::kStopTransmit, 1, 0},
                      ReplyCase{"clear_fifo_zero", {6, 3, 5, 0x00}, ReplySlotKind::kClearFifo, 0, 0}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

struct IgnoredCase {
    const char* name;
    Bytes payload;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredFrames : public DispatchTest, public ::testing::WithParamInterface<IgnoredCase> {};

// Looks at both outlets: no record may come out ahead of the sentinel, and no slot may be woken or
// have its status changed from the 0 set in SetUp.
TEST_P(IgnoredFrames, WakeNobodyAndStoreNothing) {
    QueueThenSentinel(Frame(GetParam().payload));
    EXPECT_TRUE(ReceivedBeforeSentinel().empty());
    for (int slot = 0; slot < can::kReplySlotCount; ++slot) {
        EXPECT_FALSE(port::WaitEvent(can::State().slots[slot].event, 0)) << "slot " << slot << " woken";
        EXPECT_EQ(0, can::State().slots[slot].status.load());
    }
}

// The last two rows sit just outside the accepted report lengths. Identifier, format, type and DLC
// take 7 bytes and message data at most 8, so 6 is one byte short and 16 is one too many.
INSTANTIATE_TEST_SUITE_P(
    Frames, IgnoredFrames,
    ::testing::Values(IgnoredCase{"acknowledgement_sub_code_6", {6, 3, 6, 0x01}},
                      IgnoredCase{"acknowledgement_sub_code_0", {6, 3, 0, 0x01}},
                      IgnoredCase{"query_sub_code_2", {6, 2, 2, 0x30}}, IgnoredCase{"group_5_reply", {5, 3, 1, 0x01}},
                      IgnoredCase{"group_5_report", {5, 4, 1, 0x23, 0x01, 0, 0, 0, 0, 1, 0x55}},
                      IgnoredCase{"report_sub_code_2", {6, 4, 2, 0x23, 0x01, 0, 0, 0, 0, 1, 0x55}},
                      IgnoredCase{"unknown_command", {6, 7, 1, 0x01}},
                      IgnoredCase{"report_6_data_bytes", {6, 4, 1, 0x23, 0x01, 0, 0, 0, 0}},
                      IgnoredCase{"report_16_data_bytes",
                                  {6, 4, 1, 0x23, 0x01, 0, 0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 9}}),
    [](const ::testing::TestParamInfo<IgnoredCase>& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, BadFramesChangeNothing) {
    Bytes badChecksum = Frame({6, 3, 1, 0x01});
    // The closing F2 is the last byte, so this flips one bit in the byte before it and leaves both
    // frame marks in place.
    badChecksum[badChecksum.size() - 2] ^= 0x01;
    QueueThenSentinel(badChecksum);
    // That the sentinel still arrives also shows that the receiver picks up the next frame after a
    // bad one.
    EXPECT_TRUE(ReceivedBeforeSentinel().empty());
    EXPECT_FALSE(port::WaitEvent(Slot(ReplySlotKind::kSpeed).event, 0));
}

struct ReportCase {
    const char* name;
    Bytes reportData;
    uint32_t id;
    uint16_t ide;
    uint16_t rtr;
    uint16_t dlc;
    Bytes data;  // all 8 bytes of Data
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportDecoding : public DispatchTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportDecoding, BecomesOneStoredRecord) {
    const ReportCase& c = GetParam();
    QueueThenSentinel(ReportFrame(c.reportData));
    const std::vector<CANMessage> received = ReceivedBeforeSentinel();
    // Must be an assertion, because received[0] below does not exist when nothing was stored.
    ASSERT_EQ(1u, received.size());
    const CANMessage& m = received[0];
    EXPECT_EQ(c.id, m.ID);
    EXPECT_EQ(c.ide, m.IDE);
    EXPECT_EQ(c.rtr, m.RTR);
    EXPECT_EQ(c.dlc, m.DLC);
    // Comparing all 8 bytes also checks that those beyond the received data are zero.
    EXPECT_EQ(c.data, Bytes(m.Data, m.Data + 8));
}

// The F2 in example_7ff has the value of the closing mark, so that row also shows that a data byte
// equal to a mark gets through escaping unchanged.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportDecoding,
    ::testing::Values(
        ReportCase{
            "example_7ff", ReportData(0x7FF, 0, 0, 2, {0x11, 0xF2}), 0x7FF, 0, 0, 2, {0x11, 0xF2, 0, 0, 0, 0, 0, 0}},
        // 7 data bytes: no message data; DLC as the adapter sent it.
        ReportCase{"seven_bytes", ReportData(0x123, 0, 0, 5, {}), 0x123, 0, 0, 5, Bytes(8, 0)},
        // 15 data bytes: 8 message data bytes; DLC is not compared with them.
        ReportCase{"fifteen_bytes",
                   ReportData(0x1ABCDEF0, 0x04, 0, 3, {1, 2, 3, 4, 5, 6, 7, 8}),
                   0x1ABCDEF0,
                   4,
                   0,
                   3,
                   {1, 2, 3, 4, 5, 6, 7, 8}},
        // Format and type bytes are kept untranslated.
        ReportCase{"extended_remote_raw", ReportData(0x18FF0001, 0x04, 0x02, 0, {}), 0x18FF0001, 4, 2, 0, Bytes(8, 0)},
        ReportCase{"all_identifier_bits",
                   ReportData(0xFFFFFFFF, 0xFF, 0xFF, 0xFF, {0xF0, 0xF3}),
                   0xFFFFFFFF,
                   0xFF,
                   0xFF,
                   0xFF,
                   {0xF0, 0xF3, 0, 0, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// A record received with the adapter's own bytes is refused if sent back.
TEST_F(DispatchTest, ReceivedRawRecordIsRefusedWhenSentBack) {
    QueueThenSentinel(ReportFrame(ReportData(0x100, 0x04, 0x02, 1, {0x42})));
    const std::vector<CANMessage> received = ReceivedBeforeSentinel();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ(TQR7300_CAN_ERR_ARGUMENT, TQR7300_CAN_SetCANSendMessage(&received[0]));
    // The fake keeps each frame written since it was made, so an empty list means that nothing at
    // all went out.
    EXPECT_TRUE(fake_.WrittenFrames().empty());
}

TEST_F(DispatchTest, RepliesAndReportsInterleavedKeepReportOrder) {
    Bytes stream;
    for (uint32_t n = 0; n < 20; ++n) {
        const Bytes report = ReportFrame(ReportData(n, 0, 0, 1, {static_cast<uint8_t>(n)}));
        stream.insert(stream.end(), report.begin(), report.end());
        // A stop reply follows each report, so reports and replies alternate through 40 frames.
        const Bytes reply = Frame({6, 3, 4, 0x01});
        stream.insert(stream.end(), reply.begin(), reply.end());
    }
    QueueThenSentinel(stream);
    const std::vector<CANMessage> received = ReceivedBeforeSentinel();
    ASSERT_EQ(20u, received.size());
    for (uint32_t n = 0; n < 20; ++n) EXPECT_EQ(n, received[n].ID);
    // The last stop reply lies between report 19 and the sentinel, so it has been handled by now.
    EXPECT_TRUE(port::WaitEvent(Slot(ReplySlotKind::kStopTransmit).event, 0));
}

}  // namespace
}  // namespace tqr7300::test
