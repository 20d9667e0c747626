// Reports never come faster than the bus and the 115200-baud line allow.
#include "model_test_support.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

using testing::DecodeChunk;
using testing::QuietSettings;
using testing::RunFor;

AdapterSettings QuietAt(uint8_t speedCode) {
    AdapterSettings settings = QuietSettings();
    settings.speedCode = speedCode;
    return settings;
}

uint32_t FloodSequence(const can::DecodedFrame& frame) {
    const uint8_t* data = frame.Data() + can::kReportHeaderLength;
    return data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
}

TEST(Pacing, FastBusFloodIsBoundByTheLine) {
    AdapterModel model(QuietAt(15), 0);  // 1 Mbit/s: the line is the bottleneck
    constexpr uint32_t kCount = 200;
    model.StartFlood(kCount, true, 0);
    const auto chunks = RunFor(model, 0, kMicrosPerSecond);
    ASSERT_EQ(chunks.size(), kCount);
    Micros longest = 0;
    for (size_t i = 0; i < chunks.size(); ++i) {
        can::DecodedFrame frame;
        ASSERT_TRUE(DecodeChunk(chunks[i], frame));
        EXPECT_EQ(FloodSequence(frame), i) << "in order, none lost";
        const Micros wire = LineTime(chunks[i].bytes.size());
        longest = std::max(longest, wire);
        if (i + 1 < chunks.size()) {
            EXPECT_GE(chunks[i + 1].start - chunks[i].start, wire) << "report " << i;
        }
    }
    // As fast as the line allows: no idle gaps beyond the 100 µs driving step.
    EXPECT_LE(chunks.back().start - chunks.front().start, Micros(kCount) * (longest + 100));
    EXPECT_FALSE(model.FloodActive());
}

TEST(Pacing, SlowBusFloodIsBoundByTheBitRate) {
    AdapterModel model(QuietAt(0), 0);  // 12.5 kbit/s: 10.8 ms per 8-byte frame
    model.StartFlood(20, true, 0);
    const auto chunks = RunFor(model, 0, kMicrosPerSecond);
    ASSERT_EQ(chunks.size(), 20u);
    BusMessage frame;
    frame.dlc = 8;
    const Micros busTime = BusTime(frame, 12500);
    EXPECT_GE(chunks.front().start, busTime) << "a report follows the end of its frame on the bus";
    for (size_t i = 0; i + 1 < chunks.size(); ++i) EXPECT_GE(chunks[i + 1].start - chunks[i].start, busTime);
}

TEST(Pacing, OverloadedSlowBusCarriesNoMoreThanItsBitRate) {
    AdapterSettings settings;
    settings.speedCode = 0;  // the vehicle's traffic wants more than 12.5 kbit/s
    AdapterModel model(settings, 0);
    RunFor(model, 0, 2 * kMicrosPerSecond, 500);
    const uint64_t frames = model.Counters().busFrames;
    ASSERT_GT(frames, 50u);
    // Even the shortest frame here (standard, 4 data bytes) needs 95 bits.
    EXPECT_LE(frames * 95, 2u * 12500 + 160);
}

TEST(Pacing, UnpacedFloodIgnoresTheLineRate) {
    AdapterModel model(QuietAt(15), 0);
    model.StartFlood(100, false, Millis(1));
    const auto chunks = model.TakeChunks(Millis(1));
    ASSERT_EQ(chunks.size(), 100u);
    EXPECT_EQ(chunks.front().start, chunks.back().start);
}

TEST(Pacing, HeldLineStallsTheSendersWithoutCatchingUpLater) {
    AdapterModel model(AdapterSettings{}, 0);
    model.HoldLine(true, 0);
    EXPECT_TRUE(RunFor(model, 0, kMicrosPerSecond, 1000).empty());
    model.HoldLine(false, kMicrosPerSecond);
    const auto chunks = RunFor(model, kMicrosPerSecond, kMicrosPerSecond + Millis(100));
    // The backlog plus what 100 ms of normal traffic bring (engine and wheels
    // every 20 ms, body every 100 ms), not a second's worth.
    EXPECT_GE(chunks.size(), kReportBacklog);
    EXPECT_LE(chunks.size(), kReportBacklog + 6 + 6 + 2 + 1);
}

TEST(Pacing, ReplyGoesAheadOfWaitingReports) {
    AdapterModel model(QuietAt(15), 0);
    model.StartFlood(50, true, 0);
    model.TakeChunks(Millis(5));
    const Bytes query = can::EncodeFrame({6, 2, 1});
    model.ReceiveFromHost(query.data(), query.size(), Millis(5));
    const auto chunks = model.TakeChunks(Millis(10));
    ASSERT_FALSE(chunks.empty());
    can::DecodedFrame first;
    ASSERT_TRUE(DecodeChunk(chunks.front(), first));
    EXPECT_EQ(first.command, 2) << "the reply waits only for the report already on the line";
}

}  // namespace
}  // namespace tqr7300::can_adapter
