// Frame lengths on the bus and on the serial line.
#include "bus_timing.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

// Checks the timing arithmetic in three steps: speed code to bit rate, message to worst-case bit
// count, and bit or byte count to whole microseconds. This helper sets only the fields the tests
// vary; the rest of the message keeps its defaults.
BusMessage Frame(bool extended, bool remote, uint8_t dlc) {
    BusMessage message;
    message.extended = extended;
    message.remote = remote;
    message.dlc = dlc;
    return message;
}

TEST(BusTiming, SpeedCodesGiveTheirBitRates) {
    const uint32_t expected[] = {12500, 16000,  20000,  25000,  31250,  40000,  50000,  62500,
                                 80000, 100000, 125000, 200000, 250000, 400000, 500000, 1000000};
    for (uint32_t code = 0; code < 16; ++code) EXPECT_EQ(BitRateForSpeedCode(code), expected[code]) << code;
    // 16 is the first code past the table, and 0xFFFFFFFF is the largest argument. Both must give
    // 0 and not an entry from outside the table.
    EXPECT_EQ(BitRateForSpeedCode(16), 0u);
    EXPECT_EQ(BitRateForSpeedCode(0xFFFFFFFF), 0u);
}

TEST(BusTiming, WorstCaseFrameBits) {
    // Standard frame with 8 bytes: 98 stuffable bits, 24 stuff bits, 13 fixed.
    EXPECT_EQ(FrameBitsOnBus(Frame(false, false, 8)), 135u);
    // Without data, 34 stuffable bits take (34 - 1) / 4 = 8 stuff bits, and 13 fixed bits make 55.
    EXPECT_EQ(FrameBitsOnBus(Frame(false, false, 0)), 55u);
    EXPECT_EQ(FrameBitsOnBus(Frame(true, false, 8)), 160u);
    EXPECT_EQ(FrameBitsOnBus(Frame(true, false, 0)), 80u);
    EXPECT_EQ(FrameBitsOnBus(Frame(false, true, 8)), 55u) << "a remote frame carries no data";
}

TEST(BusTiming, TimesRoundUp) {
    EXPECT_EQ(BusTime(Frame(false, false, 8), 1000000), 135);
    EXPECT_EQ(BusTime(Frame(false, false, 8), 12500), 10800);
    EXPECT_EQ(BusTime(Frame(true, false, 8), 500000), 320);
    EXPECT_EQ(LineTime(1), 87);  // 86.8 µs per byte at 115200 baud
    // 21 bytes are 210 bits with start and stop bits, 1822.9 µs, rounded up once for the whole
    // run. Rounding each byte first would give 21 * 87 = 1827.
    EXPECT_EQ(LineTime(21), 1823);
    EXPECT_EQ(LineTime(0), 0);
}

}  // namespace
}  // namespace tqr7300::can_adapter
