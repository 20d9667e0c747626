// The host's transmissions: onto the bus, back as reports in loopback mode,
// stopped by the stop request; and the FIFO clearing.
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace tqr7300::can_adapter {
namespace {

using testing::DecodeChunk;
using testing::Exchange;
using testing::Hex;
using testing::QuietSettings;
using testing::RunFor;
using testing::ToHex;

const char* const kSend123 = "F1 06 03 03 23 01 00 00 00 00 01 F0 01 40 F2";  // 0x123, one byte 0xF1
const char* const kTransmitted = "F1 06 03 03 01 5A F2";

AdapterSettings Loopback() {
    AdapterSettings settings = QuietSettings();
    settings.loopback = true;
    return settings;
}

const char* const kEcho123 = "F1 06 04 01 23 01 00 00 00 00 01 F0 01 98 F2";

// The line's frames after the host sends 0x123 at 1 ms: the transmit reply,
// then (in loopback) the echo.
std::vector<LineChunk> SendAtOneMs(const AdapterSettings& settings) {
    AdapterModel model(settings, 0);
    const Bytes request = Hex(kSend123);
    model.ReceiveFromHost(request.data(), request.size(), Millis(1));
    return RunFor(model, Millis(1), Millis(20));
}

TEST(Transmit, LoopbackReportsTheMessageAfterItsTimeOnTheBus) {
    const auto chunks = SendAtOneMs(Loopback());
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(ToHex(chunks[0].bytes), kTransmitted);
    EXPECT_EQ(ToHex(chunks[1].bytes), kEcho123);
    BusMessage frame;
    frame.id = 0x123;
    frame.dlc = 1;
    EXPECT_GE(chunks[1].start, Millis(1) + BusTime(frame, BitRateForSpeedCode(kPowerUpSpeedCode)));
}

// With instant media the reply and the echo leave at the moment the request
// came, back to back, instead of after the reply's time on the line and the
// frame's time on the bus.
TEST(Transmit, InstantMediaEchoesAtOnce) {
    AdapterSettings settings = Loopback();
    settings.instantMedia = true;
    const auto chunks = SendAtOneMs(settings);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(ToHex(chunks[0].bytes), kTransmitted);
    EXPECT_EQ(ToHex(chunks[1].bytes), kEcho123);
    EXPECT_EQ(chunks[0].start, Millis(1));
    EXPECT_EQ(chunks[1].start, Millis(1));
}

TEST(Transmit, LoopbackOfAnExtendedRemoteFrame) {
    AdapterModel model(Loopback(), 0);
    const Bytes line = Exchange(model, Hex("F1 06 03 03 1F 00 00 00 04 02 00 64 F2"), Millis(1));
    EXPECT_EQ(ToHex(line), std::string(kTransmitted) + " F1 06 04 01 1F 00 00 00 04 02 00 AE F2");
}

TEST(Transmit, IdentifierBitsBeyondTheFrameFormatNeverReachTheBus) {
    AdapterModel model(Loopback(), 0);
    const Bytes line = Exchange(model, Hex("F1 06 03 03 FF FF FF FF 04 00 00 02 F2"), Millis(1));
    EXPECT_EQ(ToHex(line), std::string(kTransmitted) + " F1 06 04 01 FF FF FF 1F 04 00 00 72 F2");
}

TEST(Transmit, WithoutLoopbackTheMessageGoesOnlyOntoTheBus) {
    AdapterModel model(QuietSettings(), 0);
    EXPECT_EQ(ToHex(Exchange(model, Hex(kSend123), Millis(1))), kTransmitted);
    ASSERT_EQ(model.RecentHostFrames().size(), 1u);
    const BusMessage& sent = model.RecentHostFrames().back();
    EXPECT_EQ(sent.id, 0x123u);
    EXPECT_FALSE(sent.extended);
    EXPECT_EQ(sent.dlc, 1);
    EXPECT_EQ(sent.data[0], 0xF1);
    EXPECT_EQ(model.Counters().hostFrames, 1u);
}

TEST(Transmit, MalformedMessagesFailWithStatusZero) {
    const Bytes failed = can::EncodeFrame({6, 3, 3, 0});
    const std::vector<Bytes> requests = {
        can::EncodeFrame({6, 3, 3, 0x23, 1, 0, 0, 0x01, 0, 0}),                          // frame format 1
        can::EncodeFrame({6, 3, 3, 0x23, 1, 0, 0, 0, 0x01, 0}),                          // frame type 1
        can::EncodeFrame({6, 3, 3, 0x23, 1, 0, 0, 0, 0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9}),  // DLC 9
        can::EncodeFrame({6, 3, 3, 0x23, 1, 0, 0, 0, 0, 2, 0xAA}),                       // fewer bytes than DLC
        can::EncodeFrame({6, 3, 3, 0x23, 1, 0, 0, 0, 0}),                                // header cut short
    };
    AdapterModel model(Loopback(), 0);
    Micros at = Millis(1);
    for (const Bytes& request : requests) {
        EXPECT_EQ(Exchange(model, request, at), failed) << ToHex(request);
        at += Millis(50);
    }
    EXPECT_EQ(model.Counters().hostFrames, 0u);
}

TEST(Transmit, StatusByteIsSettable) {
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "F1 06 03 03 00 00 F2"}, {2, "F1 06 03 03 02 B4 F2"}, {3, "F1 06 03 03 03 EE F2"}};
    for (const auto& [status, reply] : cases) {
        AdapterModel model(Loopback(), 0);
        model.SetTransmitStatus(status);
        const Bytes line = Exchange(model, Hex(kSend123), Millis(1));
        const bool onBus = status == 2;
        EXPECT_EQ(ToHex(Bytes(line.begin(), line.begin() + std::min<size_t>(line.size(), 7))), reply);
        EXPECT_EQ(model.Counters().hostFrames, onBus ? 1u : 0u) << "status " << int(status);
    }
}

TEST(Transmit, FourthWaitingMessageFindsTheMailboxesFull) {
    AdapterModel model(QuietSettings(), 0);
    Bytes burst;
    for (int i = 0; i < 4; ++i) {
        const Bytes one = Hex(kSend123);
        burst.insert(burst.end(), one.begin(), one.end());
    }
    EXPECT_EQ(ToHex(Exchange(model, burst, Millis(1))),
              std::string(kTransmitted) + " " + kTransmitted + " " + kTransmitted + " F1 06 03 03 03 EE F2");
}

TEST(Transmit, StopRequestDropsWhatHasNotReachedTheBus) {
    AdapterSettings settings = Loopback();
    settings.speedCode = 0;  // 12.5 kbit/s: each frame holds the bus for milliseconds
    AdapterModel model(settings, 0);
    Bytes burst;
    for (int i = 0; i < 3; ++i) {
        const Bytes one = Hex(kSend123);
        burst.insert(burst.end(), one.begin(), one.end());
    }
    model.ReceiveFromHost(burst.data(), burst.size(), Millis(1));
    // By 4 ms the three replies are out and the first frame holds the bus until 6.2 ms.
    model.TakeOutput(Millis(4));
    EXPECT_EQ(ToHex(Exchange(model, Hex("F1 06 03 04 01 CC F2"), Millis(4), Millis(100))),
              "F1 06 03 04 01 CC F2 F1 06 04 01 23 01 00 00 00 00 01 F0 01 98 F2");
    EXPECT_EQ(model.Counters().transmitsAborted, 2u);
    EXPECT_EQ(model.Counters().hostFrames, 1u);
}

TEST(ClearFifo, DropsTheReportsWaitingForTheLine) {
    AdapterModel model(AdapterSettings{}, 0);
    model.HoldLine(true, 0);
    model.TakeOutput(Millis(500));  // the backlog fills up behind the held line
    model.HoldLine(false, Millis(500));
    const auto chunks = [&] {
        const Bytes clear = Hex("F1 06 03 05 01 1A F2");
        model.ReceiveFromHost(clear.data(), clear.size(), Millis(500));
        return model.TakeChunks(Millis(500) + 5000);
    }();
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(ToHex(chunks.front().bytes), "F1 06 03 05 01 1A F2");
    EXPECT_EQ(model.Counters().reportsCleared, kReportBacklog);
    for (size_t i = 1; i < chunks.size(); ++i) EXPECT_GE(chunks[i].start, chunks.front().start);
}

}  // namespace
}  // namespace tqr7300::can_adapter
