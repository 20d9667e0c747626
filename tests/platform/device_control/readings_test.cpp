// Readings vary with the simulation time, plausibly and deterministically.
#include "device_test_support.h"

#include <cstring>
#include <set>

namespace devctl_test {
namespace {

// One reading of each input at one moment. A field added here must also be filled in Take and
// compared in Same, or the frozen-clock test will not notice when it drifts.
struct Sample {
    int32_t supply, input, frequency, battery, celsius, charge, mdi1, mdi2;
    uint8_t gpi;
    int16_t x, y, z;
};

// Each axis takes two bytes, low byte first, so axis 1 is built from data[2] and data[3]. The cast
// gives the sign back: bytes 0xF8 0xFF make 0xFFF8, which is -8 and not 65528.
int16_t Axis(const uint8_t* data, int axis) {
    return static_cast<int16_t>(data[axis * 2] | (data[axis * 2 + 1] << 8));
}

// The checks here are EXPECT and not ASSERT, because a fatal assertion returns without a value and
// so only compiles in a void function. The value-initialised sample keeps a field at zero if its
// getter fails without writing.
Sample Take() {
    Sample s{};
    EXPECT_EQ(GetSupplyVoltage(&s.supply), 1);
    EXPECT_EQ(GetInputVoltage(&s.input), 1);
    EXPECT_EQ(GetInputFrequency(&s.frequency), 1);
    EXPECT_EQ(GetBackupBatteryVoltage(&s.battery), 1);
    EXPECT_EQ(GetBackupBatteryTemperature(&s.celsius), 1);
    EXPECT_EQ(GetBackupBatteryStatus(&s.charge), 1);
    EXPECT_EQ(GetMDIStatus(&s.mdi1, &s.mdi2), 1);
    EXPECT_EQ(GetGPIStatus(&s.gpi), 1);
    uint8_t data[6] = {};
    // Six bytes from 0x32 on cover registers 0x32 to 0x37, two for each of the three axes.
    EXPECT_EQ(GetGsensorData(0x32, data, 6), 1);
    s.x = Axis(data, 0);
    s.y = Axis(data, 1);
    s.z = Axis(data, 2);
    return s;
}

bool Same(const Sample& a, const Sample& b) {
    return a.supply == b.supply && a.input == b.input && a.frequency == b.frequency && a.battery == b.battery &&
           a.celsius == b.celsius && a.charge == b.charge && a.mdi1 == b.mdi1 && a.mdi2 == b.mdi2 && a.gpi == b.gpi &&
           a.x == b.x && a.y == b.y && a.z == b.z;
}

class ReadingsTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ConnectDevice();
    }
};

TEST_F(ReadingsTest, AFrozenClockGivesTheSameReadingsAndTheSameTimeGivesThemAgain) {
    const Sample first = Take();
    // The clock does not move between the two samples, so a reading that counted calls or looked
    // at the real time would differ here.
    EXPECT_TRUE(Same(first, Take()));
    TQR7300Test_AdvanceTime(123456);
    EXPECT_FALSE(Same(first, Take()));
    // Going back to the starting time must bring the first sample back in full. Readings may
    // therefore depend on the simulated time only, not on how often or in which order they were
    // asked for.
    TQR7300Test_FreezeTime(kStartMs);
    EXPECT_TRUE(Same(first, Take()));
}

TEST_F(ReadingsTest, ReadingsStayPlausibleAndVaryOverTenMinutes) {
    // The sets collect distinct values. A reading stuck at one plausible number passes the range
    // checks in the loop, but leaves a set of size 1 and fails afterwards.
    std::set<int32_t> supplies, inputs, frequencies, batteries, temperatures;
    std::set<int> zs;
    std::set<uint8_t> gpis;
    int gpiChanges = 0, mdiChanges = 0;
    Sample previous = Take();
    // 2400 steps of 250 ms make 600 seconds, the ten minutes of the test's name.
    for (int step = 0; step < 2400; ++step) {
        TQR7300Test_AdvanceTime(250);
        const Sample s = Take();
        // ASSERT ends the test at the first implausible sample, where EXPECT could report the same
        // fault for thousands of steps.
        ASSERT_GE(s.supply, 12800);
        ASSERT_LE(s.supply, 14400);
        ASSERT_GE(s.input, 3000);
        ASSERT_LE(s.input, 3600);
        ASSERT_GE(s.frequency, 940);
        ASSERT_LE(s.frequency, 1060);
        ASSERT_GE(s.battery, 3900);
        ASSERT_LE(s.battery, 4200);
        ASSERT_GE(s.celsius, 20);
        ASSERT_LE(s.celsius, 40);
        ASSERT_TRUE(s.charge == 1 || s.charge == 2) << s.charge;
        ASSERT_TRUE(s.mdi1 == 0 || s.mdi1 == 1);
        ASSERT_TRUE(s.mdi2 == 0 || s.mdi2 == 1);
        // Only the low four bits may be set, so there are at most 16 different masks; the check
        // after the loop wants at least 8 of them.
        ASSERT_EQ(s.gpi & 0xF0, 0);
        // At rest: about +1 g (256 counts) on Z, little on X and Y.
        ASSERT_NEAR(s.x, 0, 20);
        ASSERT_NEAR(s.y, -8, 20);
        ASSERT_NEAR(s.z, 256, 20);
        supplies.insert(s.supply);
        inputs.insert(s.input);
        frequencies.insert(s.frequency);
        batteries.insert(s.battery);
        temperatures.insert(s.celsius);
        zs.insert(s.z);
        gpis.insert(s.gpi);
        gpiChanges += s.gpi != previous.gpi;
        // Each of the two inputs counts by itself, so one step can add 2 here, while the line
        // above adds at most 1 however many bits changed.
        mdiChanges += (s.mdi1 != previous.mdi1) + (s.mdi2 != previous.mdi2);
        previous = s;
    }
    EXPECT_GT(supplies.size(), 50u);
    EXPECT_GT(inputs.size(), 50u);
    EXPECT_GT(frequencies.size(), 20u);
    EXPECT_GT(batteries.size(), 20u);
    EXPECT_GT(temperatures.size(), 3u);
    EXPECT_GT(zs.size(), 5u);
    EXPECT_GE(gpis.size(), 8u);
    // Inputs change now and then: every few seconds, not every sample.
    EXPECT_GT(gpiChanges, 50);
    EXPECT_LT(gpiChanges, 1200);
    EXPECT_GT(mdiChanges, 20);
    EXPECT_LT(mdiChanges, 400);
}

TEST_F(ReadingsTest, GsensorRegistersHaveTheirResetValuesAndReadOnlyOnesIgnoreWrites) {
    uint8_t regs[TQR7300_GSENSOR_REGISTER_COUNT] = {};
    ASSERT_EQ(GetGsensorData(0, regs, 1), 1);
    EXPECT_EQ(regs[0], 0xE5);
    // Twenty-nine registers from 29 on reach 57, the last one. An index into regs is the register
    // number less 29, so 0x2C (44) is found at 15.
    ASSERT_EQ(GetGsensorData(29, regs, 29), 1);
    EXPECT_EQ(regs[0x2C - 29], 0x0A);  // BW_RATE
    EXPECT_EQ(regs[0x2D - 29], 0x08);  // POWER_CTL: measuring

    const uint8_t value = 0x0A;
    // Register 45 is 0x2D, the one just read as 0x08, so the value read back can only come from
    // this write.
    ASSERT_EQ(SetGsensorData(45, &value, 1), 1);
    uint8_t read = 0;
    ASSERT_EQ(GetGsensorData(45, &read, 1), 1);
    EXPECT_EQ(read, 0x0A);

    const uint8_t junk = 0x77;
    for (int32_t readOnly : {0x00, 0x2B, 0x30, 0x39}) {
        uint8_t before = 0, after = 0;
        ASSERT_EQ(GetGsensorData(readOnly, &before, 1), 1);
        // Writing a read-only register still returns 1; only the unchanged value shows that the
        // write was dropped.
        EXPECT_EQ(SetGsensorData(readOnly, &junk, 1), 1) << readOnly;
        ASSERT_EQ(GetGsensorData(readOnly, &after, 1), 1);
        EXPECT_EQ(after, before) << readOnly;
    }
    uint8_t z1 = 0;
    // This register holds the high byte of the measured Z, so the 0x77 must not stick. The
    // expected 1 needs a Z of 256 to 511 at the frozen starting time.
    ASSERT_EQ(SetGsensorData(0x37, &junk, 1), 1);
    ASSERT_EQ(GetGsensorData(0x37, &z1, 1), 1);
    EXPECT_EQ(z1, 0x01);  // +256 counts: high byte 1

    const uint8_t many[3] = {0x11, 0x22, 0x33};
    ASSERT_EQ(SetGsensorData(0x1E, many, 3), 1);  // OFSX, OFSY, OFSZ
    uint8_t offsets[3] = {};
    ASSERT_EQ(GetGsensorData(0x1E, offsets, 3), 1);
    EXPECT_EQ(offsets[0], 0x11);
    EXPECT_EQ(offsets[2], 0x33);
}

TEST_F(ReadingsTest, GsensorRangesOutsideTheRegisterFileFail) {
    uint8_t buffer[128];
    const uint8_t value = 1;
    struct Range {
        int32_t address, count;
    };
    // Valid registers are 0 to 57. Some ranges start outside, and others start inside but run
    // over: 29 + 30 and 57 + 2 both end one register too far. The huge count must be refused
    // before any byte is copied, as buffer has 128 bytes and value only one.
    for (const Range r : {Range{-1, 1}, Range{58, 1}, Range{256, 1}, Range{29, 30}, Range{0, 0}, Range{0, -1},
                          Range{57, 2}, Range{0, 0x7FFFFFFF}}) {
        SCOPED_TRACE(std::to_string(r.address) + "/" + std::to_string(r.count));
        std::memset(buffer, 0x5A, sizeof buffer);
        EXPECT_EQ(GetGsensorData(r.address, buffer, r.count), 0);
        // A refused read must leave the caller's buffer alone, so the fill byte is still there.
        EXPECT_EQ(buffer[0], 0x5A);
        EXPECT_EQ(SetGsensorData(r.address, &value, r.count), 0);
    }
    // The whole register file and its last register alone are still accepted, which pins the upper
    // limit from the inside.
    EXPECT_EQ(GetGsensorData(0, buffer, TQR7300_GSENSOR_REGISTER_COUNT), 1);
    EXPECT_EQ(GetGsensorData(57, buffer, 1), 1);
}

}  // namespace
}  // namespace devctl_test
