// The frame reader on a scripted port: resynchronisation, malformed frames,
// checksum mismatches, oversize bodies, and its trace lines.
#include "frame_reader.h"

#include "fake_serial_port.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

namespace tqr7300::test {
namespace {

class FrameReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = fake_.Open("COM3");
        StartTraceCapture();
    }
    void TearDown() override { StopTraceCapture(); }

    int Read(const Bytes& input) {
        fake_.QueueInput(input);
        return can::ReadFrame(fake_, handle_, running_, buffer_, frame_);
    }

    FakeSerialPort fake_;
    port::SerialHandle handle_ = port::kInvalidSerialHandle;
    std::atomic<bool> running_{true};
    can::LineBuffer buffer_;
    can::DecodedFrame frame_;
};

struct ReaderCase {
    const char* name;
    Bytes input;
    int result;
    const char* trace;
    Bytes payload;  // decoded bytes (checksum included) when the frame is accepted
};
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameReaderCases : public FrameReaderTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(FrameReaderCases, ResultAndTrace) {
    const ReaderCase& c = GetParam();
    EXPECT_EQ(c.result, Read(c.input));
    EXPECT_EQ(c.trace, CapturedTrace());
    if (c.result == can::kFrameDecoded) {
        EXPECT_EQ(c.payload, Bytes(frame_.bytes, frame_.bytes + frame_.length));
        EXPECT_EQ(c.payload[0], frame_.group);
        EXPECT_EQ(c.payload[1], frame_.command);
        EXPECT_EQ(c.payload[2], frame_.subCode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameReaderCases,
    ::testing::Values(
        ReaderCase{"bytes_before_start_ignored",
                   {0x00, 0x55, 0xF2, 0xF0, 0xF1, 0x06, 0x02, 0x01, 0x30, 0xB2, 0xF2},
                   can::kFrameDecoded,
                   " CRC:b2(b2)\r\nDecoding=>  06 02 01 30 b2",
                   {0x06, 0x02, 0x01, 0x30, 0xB2}},
        ReaderCase{"second_start_restarts_the_frame",
                   {0xF1, 0x06, 0xF1, 0x06, 0x02, 0x01, 0x30, 0xB2, 0xF2},
                   can::kFrameDecoded,
                   " CRC:b2(b2)\r\nDecoding=>  06 02 01 30 b2",
                   {0x06, 0x02, 0x01, 0x30, 0xB2}},
        ReaderCase{"escaped_data_and_report",
                   {0xF1, 0x06, 0x04, 0x01, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF0, 0x02, 0xBA, 0xF2},
                   can::kFrameDecoded,
                   " CRC:ba(ba)\r\nDecoding=>  06 04 01 ff 07 00 00 00 00 02 11 f2 ba",
                   {0x06, 0x04, 0x01, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF2, 0xBA}},
        ReaderCase{"escaped_checksum",
                   {0xF1, 0x06, 0x03, 0x01, 0x50, 0xF0, 0x00, 0xF2},
                   can::kFrameDecoded,
                   " CRC:f0(f0)\r\nDecoding=>  06 03 01 50 f0",
                   {0x06, 0x03, 0x01, 0x50, 0xF0}},
        ReaderCase{"bad_escape_pair", {0xF1, 0x06, 0x02, 0xF0, 0x05, 0x62, 0xF2}, can::kFrameMalformed, "", {}},
        ReaderCase{"lone_escape_at_end", {0xF1, 0x06, 0x02, 0x01, 0xF0, 0xF2}, can::kFrameMalformed, "", {}},
        ReaderCase{"empty_body", {0xF1, 0xF2}, can::kFrameMalformed, "", {}},
        ReaderCase{"one_byte_body", {0xF1, 0xAA, 0xF2}, can::kFrameMalformed, "", {}},
        // Two bytes with a matching checksum: checked and traced, then too short.
        ReaderCase{"two_byte_body_good_checksum", {0xF1, 0x06, 0x86, 0xF2}, can::kFrameMalformed, " CRC:86(86)", {}},
        ReaderCase{"two_byte_body_bad_checksum", {0xF1, 0x06, 0x00, 0xF2}, can::kFrameBadChecksum, " CRC:86(00)", {}},
        ReaderCase{
            "checksum_mismatch", {0xF1, 0x06, 0x02, 0x01, 0x63, 0xF2}, can::kFrameBadChecksum, " CRC:62(63)", {}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(FrameReaderChecks, TwoByteCaseUsesTheRightChecksum) {
    const uint8_t group = 0x06;
    ASSERT_EQ(0x86, can::Crc8(&group, 1));
}

TEST_F(FrameReaderTest, FourBytePayloadHasNoData) {
    ASSERT_EQ(can::kFrameDecoded, Read({0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}));
    EXPECT_EQ(6, frame_.group);
    EXPECT_EQ(2, frame_.command);
    EXPECT_EQ(1, frame_.subCode);
    EXPECT_EQ(0u, frame_.DataLength());
}

TEST_F(FrameReaderTest, ThreeBytePayloadHasNoDataAndTheChecksumAsSubCode) {
    // Payload 06 03, checksum 0x5C: the sub-code is the checksum byte itself.
    const Bytes payload = {0x06, 0x03};
    const uint8_t crc = can::Crc8(payload.data(), payload.size());
    ASSERT_EQ(can::kFrameDecoded, Read({0xF1, 0x06, 0x03, crc, 0xF2}));
    EXPECT_EQ(crc, frame_.subCode);
    EXPECT_EQ(0u, frame_.DataLength());
}

TEST_F(FrameReaderTest, ReportDataComesOutUnescaped) {
    ASSERT_EQ(can::kFrameDecoded,
              Read({0xF1, 0x06, 0x04, 0x01, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF0, 0x02, 0xBA, 0xF2}));
    EXPECT_EQ(Bytes({0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF2}),
              Bytes(frame_.Data(), frame_.Data() + frame_.DataLength()));
}

// The 1025th body byte overflows at once: the reader does not wait for F2
// and leaves what follows in the port.
TEST_F(FrameReaderTest, OversizeBodyIsRefusedAtItsByte1025) {
    Bytes input = {0xF1};
    input.insert(input.end(), 1025, 0x11);
    input.insert(input.end(), {0x22, 0x33, 0xF2});
    EXPECT_EQ(can::kFrameTooLong, Read(input));
    EXPECT_EQ("\r\n   RecvBuffer is not enough\r\n", CapturedTrace());
    EXPECT_EQ(3u, fake_.PendingInput());
}

TEST_F(FrameReaderTest, BodyOf1024BytesIsStillCollected) {
    Bytes input = {0xF1};
    input.insert(input.end(), 1024, 0x11);
    input.push_back(0xF2);
    // Collected and decoded: its checksum cannot match, but it is no overflow.
    EXPECT_EQ(can::kFrameBadChecksum, Read(input));
    EXPECT_EQ(0u, CapturedTrace().find(" CRC:"));
}

// A silent line: the reader sleeps in one wait on the line, reads nothing,
// and returns nothing once its wait is interrupted (the receiver's stop).
TEST_F(FrameReaderTest, NothingWaitingSleepsUntilInterrupted) {
    std::thread stop([this] {
        fake_.AwaitReaderPolls(1);
        running_ = false;
        fake_.InterruptWaits(handle_);
    });
    EXPECT_EQ(can::kFrameNothing, can::ReadFrame(fake_, handle_, running_, buffer_, frame_));
    stop.join();
    EXPECT_EQ(0u, fake_.ReadCalls());
    EXPECT_EQ(1u, fake_.WaitCalls());
}

TEST_F(FrameReaderTest, LoweredRunFlagStopsBeforeReading) {
    running_ = false;
    EXPECT_EQ(can::kFrameNothing, Read({0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}));
    EXPECT_EQ(6u, fake_.PendingInput());
}

constexpr uint64_t kEmptyReadsBeforeLowering = 3;

// A frame has no time limit: the reader waits for its end until the run flag
// is lowered, and the unfinished frame is then lost.
TEST_F(FrameReaderTest, UnfinishedFrameWaitsForTheRunFlag) {
    // The flag is lowered only once the reader has waited through several
    // empty reads after the cut-off frame: one that gave up on the first
    // would never make them.
    bool waitedThroughEmptyReads = false;
    std::thread lower([this, &waitedThroughEmptyReads] {
        waitedThroughEmptyReads = fake_.AwaitEmptyReads(kEmptyReadsBeforeLowering);
        running_ = false;
    });
    EXPECT_EQ(can::kFrameNothing, Read({0xF1, 0x06, 0x02}));
    lower.join();
    EXPECT_TRUE(waitedThroughEmptyReads) << "the reader gave up on the unfinished frame";
    EXPECT_EQ(0u, fake_.PendingInput());
    EXPECT_EQ("", CapturedTrace());

    // The next call hunts for a new start byte: the leftover end byte of the
    // cut-off frame does not complete anything.
    running_ = true;
    EXPECT_EQ(can::kFrameDecoded, Read({0x01, 0x62, 0xF2, 0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}));
}

}  // namespace
}  // namespace tqr7300::test
