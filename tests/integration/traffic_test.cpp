// Messages from the bus arrive in order and none is lost, at the line's rate
// and faster.
#include "emulated_adapter_fixture.h"

#include <map>
#include <vector>

namespace tqr7300::integration {
namespace {

using TrafficTest = EmulatedAdapterTest;

// Checks one flood record: identifier 0x100, 8 bytes, the sequence number
// and its complement.
void ExpectFloodRecord(const CANMessage& message, uint32_t sequence) {
    ASSERT_EQ(message.ID, can_adapter::kFloodId);
    ASSERT_EQ(message.DLC, 8);
    const uint32_t carried =
        message.Data[0] | message.Data[1] << 8 | message.Data[2] << 16 | static_cast<uint32_t>(message.Data[3]) << 24;
    ASSERT_EQ(carried, sequence);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(message.Data[4 + i], static_cast<uint8_t>(~message.Data[i]));
}

TEST_F(TrafficTest, FloodAtLineRateArrivesInOrder) {
    constexpr uint32_t kCount = 600;  // about 1.1 s at 115200 baud
    Emulator().StartFlood(kCount, true);
    for (uint32_t i = 0; i < kCount; ++i) {
        CANMessage message{};
        ASSERT_EQ(TQR7300_CAN_Receive_Wait(&message, 2000), TQR7300_CAN_OK) << "record " << i;
        ExpectFloodRecord(message, i);
        if (HasFatalFailure()) return;
    }
    CANMessage extra{};
    EXPECT_EQ(TQR7300_CAN_Receive_Wait(&extra, 100), TQR7300_CAN_NEGATIVE);
}

TEST_F(TrafficTest, UnpacedFloodIsAllHeldWhileNobodyReceives) {
    constexpr uint32_t kCount = 5000;
    Emulator().StartFlood(kCount, false);
    const auto start = std::chrono::steady_clock::now();
    while (Emulator().WithModel([](const AdapterModel& model) { return model.FloodActive(); }) &&
           ElapsedMs(start) < 20000) {
        usleep(20000);
    }
    // The receiver thread takes everything into the store, well past its
    // initial 1000 records; then the host drains it.
    for (uint32_t i = 0; i < kCount; ++i) {
        CANMessage message{};
        ASSERT_EQ(TQR7300_CAN_Receive_Wait(&message, 2000), TQR7300_CAN_OK) << "record " << i;
        ExpectFloodRecord(message, i);
        if (HasFatalFailure()) return;
    }
}

class VehicleTrafficTest : public EmulatedAdapterTest {
protected:
    VehicleTrafficTest() { options_.adapter.traffic = true; }
};

TEST_F(VehicleTrafficTest, AliveCountersAdvanceByOne) {
    std::map<uint32_t, std::vector<uint8_t>> counters;
    const auto start = std::chrono::steady_clock::now();
    while (ElapsedMs(start) < 1000) {
        CANMessage message{};
        if (TQR7300_CAN_Receive_Wait(&message, 100) != TQR7300_CAN_OK) continue;
        if (message.ID == 0x0C0) counters[message.ID].push_back(message.Data[7]);
        if (message.ID == 0x2A0) counters[message.ID].push_back(message.Data[3]);
    }
    // Every 20 ms and every 100 ms; fewer only if the machine is very busy.
    ASSERT_GE(counters[0x0C0].size(), 20u);
    ASSERT_GE(counters[0x2A0].size(), 4u);
    for (const auto& [id, values] : counters) {
        for (size_t i = 1; i < values.size(); ++i) {
            EXPECT_EQ(values[i], static_cast<uint8_t>(values[i - 1] + 1)) << std::hex << id << " at " << i;
        }
    }
}

}  // namespace
}  // namespace tqr7300::integration
