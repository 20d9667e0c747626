// The simulated control units: which messages, how often, plausible values,
// and only what the filter banks accept.
#include "model_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tqr7300::can_adapter {
namespace {

using testing::DecodeChunk;
using testing::RunFor;

struct Report {
    uint32_t id;
    bool extended;
    uint8_t dlc;
    std::vector<uint8_t> data;
};

// Expects each chunk to hold one complete report frame, so replies must be removed beforehand. The
// checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
std::vector<Report> Reports(const std::vector<LineChunk>& chunks) {
    std::vector<Report> reports;
    for (const LineChunk& chunk : chunks) {
        can::DecodedFrame frame;
        EXPECT_TRUE(DecodeChunk(chunk, frame));
        EXPECT_EQ(frame.command, can::kCommandReport);
        const uint8_t* data = frame.Data();
        Report report;
        // The identifier travels lowest byte first: 00 EE FE 18 gives 0x18FEEE00.
        report.id = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
        report.extended = data[4] == can::kFrameFormatExtended;
        report.dlc = data[6];
        // DataLength() counts the report header as well, so what lies between the header and that
        // end is the message's own data.
        report.data.assign(data + can::kReportHeaderLength, data + frame.DataLength());
        reports.push_back(report);
    }
    return reports;
}

TEST(VehicleTraffic, EachUnitSendsAtItsPeriod) {
    AdapterModel model(AdapterSettings{}, 0);
    const auto reports = Reports(RunFor(model, 0, 2 * kMicrosPerSecond, 500));
    std::map<uint32_t, int> counts;
    for (const Report& report : reports) ++counts[report.id];
    for (const PeriodicMessage& entry : VehicleTraffic::Schedule()) {
        // Counts the sendings at firstAt, firstAt + period and so on within two seconds. For
        // example, a first sending at 10 ms and a period of 100 ms give 1990 / 100 = 19, plus the
        // first one, 20. The tolerance of 1 covers a message at the edge of the window.
        const int expected = static_cast<int>((2 * kMicrosPerSecond - entry.firstAt) / entry.period) + 1;
        EXPECT_NEAR(counts[entry.id], expected, 1) << entry.name;
    }
    // The lookups above have already added an entry for every scheduled identifier, so a larger
    // count here means that an unscheduled one was reported.
    EXPECT_EQ(counts.size(), VehicleTraffic::Schedule().size());
}

TEST(VehicleTraffic, FramesCarryTheirFormatLengthAndRisingAliveCounters) {
    AdapterModel model(AdapterSettings{}, 0);
    const auto reports = Reports(RunFor(model, 0, 3 * kMicrosPerSecond, 500));
    std::map<uint32_t, int> lastCounter;
    for (const Report& report : reports) {
        const PeriodicMessage* entry = nullptr;
        for (const PeriodicMessage& candidate : VehicleTraffic::Schedule()) {
            if (candidate.id == report.id) entry = &candidate;
        }
        ASSERT_NE(entry, nullptr) << std::hex << report.id;
        EXPECT_EQ(report.extended, entry->extended);
        EXPECT_EQ(report.dlc, entry->dlc);
        ASSERT_EQ(report.data.size(), entry->dlc);
        if (report.id == 0x1A0) continue;  // the wheel speeds fill all eight bytes
        const int counter = report.data.back();
        if (lastCounter.count(report.id)) {
            // The counter is one byte and wraps, so 255 is followed by 0. The first report of an
            // identifier has nothing to compare with and only sets the starting value.
            EXPECT_EQ(counter, (lastCounter[report.id] + 1) % 256) << entry->name;
        }
        lastCounter[report.id] = counter;
    }
}

TEST(VehicleTraffic, ValuesFollowTheDriveCycle) {
    VehicleTraffic traffic(7);
    // Standing at the start, cruising after 25 s.
    const BusMessage idle = traffic.Produce(0, Millis(1000));
    const BusMessage cruising = traffic.Produce(0, Millis(25000));
    // The engine speed is in quarter turns, low byte first: 80 0C is 3200, which makes 800 rpm.
    const double idleRpm = (idle.data[0] | idle.data[1] << 8) / 4.0;
    const double cruiseRpm = (cruising.data[0] | cruising.data[1] << 8) / 4.0;
    EXPECT_NEAR(idleRpm, 800, 50);
    EXPECT_GT(cruiseRpm, 1500);
    EXPECT_LT(cruiseRpm, 4500);
    const BusMessage wheels = traffic.Produce(1, Millis(25000));
    // Wheel speed is in hundredths, so 88 13 is 5000 and means 50.0. It is compared with the drive
    // cycle at the same moment, 25 s.
    const double frontLeft = (wheels.data[0] | wheels.data[1] << 8) / 100.0;
    EXPECT_NEAR(frontLeft, DriveCycleSpeed(25.0), 1.0);
    // Coolant warms up.
    const int coldCoolant = traffic.Produce(3, Millis(1000)).data[0] - 40;
    const int warmCoolant = traffic.Produce(3, Millis(600000)).data[0] - 40;
    EXPECT_NEAR(coldCoolant, 20, 3);
    EXPECT_NEAR(warmCoolant, 90, 3);
}

TEST(VehicleTraffic, OnlyAcceptedMessagesAreReported) {
    AdapterModel model(AdapterSettings{}, 0);
    // Bank 2, 32-bit list of standard 0x0C0 and extended 0x18FEEE00.
    const uint32_t engine = 0x0C0u << 21;
    // An extended identifier starts at bit 3, and bit 2 marks the extended format: 0x18FEEE00
    // becomes 0xC7F77004.
    const uint32_t temperatures = 0x18FEEE00u << 3 | 0x4;
    auto wire = [](uint32_t word) {
        // The word goes out upper half first, each half low byte first, so 0xC7F77004 is sent as
        // F7 C7 04 70.
        return std::vector<uint8_t>{uint8_t(word >> 16), uint8_t(word >> 24), uint8_t(word), uint8_t(word >> 8)};
    };
    Bytes payload = {6, 3, 2, 2};
    for (uint8_t byte : wire(engine)) payload.push_back(byte);
    for (uint8_t byte : wire(temperatures)) payload.push_back(byte);
    payload.push_back(can::kFilterFlagActivation | can::kFilterFlagScale | can::kFilterFlagMode);
    const Bytes request = can::EncodeFrame(payload);
    model.ReceiveFromHost(request.data(), request.size(), 0);
    auto chunks = RunFor(model, 0, 2 * kMicrosPerSecond, 500);
    ASSERT_FALSE(chunks.empty());
    chunks.erase(chunks.begin());  // the acknowledgement
    std::map<uint32_t, int> counts;
    for (const Report& report : Reports(chunks)) ++counts[report.id];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[0x0C0], 90);
    EXPECT_GE(counts[0x18FEEE00], 1);
    // Shows that the other messages were still produced and then dropped by the filter, not that
    // the traffic had stopped.
    EXPECT_GT(model.Counters().filteredOut, 100u);
}

}  // namespace
}  // namespace tqr7300::can_adapter
