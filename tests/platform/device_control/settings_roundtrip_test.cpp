// A value set is the value read back, listed or not, and a setter changes
// its own setting only.
#include "device_test_support.h"

#include <algorithm>

namespace devctl_test {
namespace {

// The value a probe reads now: setters of several values pass their other
// values on unchanged.
int32_t Current(const std::string& probe) {
    for (const Probe& p : SettingProbes()) {
        if (p.name == probe) return p.read();
    }
    // The function returns a value, so it cannot use a fatal assertion. ADD_FAILURE marks the test
    // as failed and the 0 merely lets it go on.
    ADD_FAILURE() << "no probe " << probe;
    return 0;
}

// One row of the table: a setting, a way to set it alone, and the values to try. The setter's own
// result is passed on, and 1 means that the value was accepted.
struct RoundTrip {
    const char* probe;  // the setting, as SettingProbes names it
    std::function<int32_t(int32_t)> set;
    std::vector<int32_t> values;  // listed values first, then others
};

// Built once, on first use. The lambdas call Current when they run and not when the table is
// built, so the other arguments are what the device holds at that moment. The gpo values stay
// within 0 to 0xFF because the device keeps one byte of them; a larger mask would not read back as
// given and has its own test.
const std::vector<RoundTrip>& RoundTrips() {
    static const std::vector<RoundTrip> table = {
        {"wwan", [](int32_t v) { return SetWWANControl(v, Current("wwan.wakeup")); }, {0, 1, 2, -1}},
        {"wwan.wakeup", [](int32_t v) { return SetWWANControl(Current("wwan"), v); }, {0, 1, 7}},
        {"wifi", SetWiFiControl, {0, 1, 5, -1}},
        {"gps", SetGPSControl, {0, 1, 9}},
        {"watchdog", SetWatchdogControl, {1, 0, 3}},
        {"watchdog.timeout", SetWatchdogTimer, {3, 255, 2, 1000, -7}},
        {"mdo2", SetMDOControl, {1, 0, 4}},
        {"sim", SetSIMCardSelect, {1, 0, -1, 5}},
        {"poe", SetPOEPowerControl, {1, 0, 3}},
        {"startup.shutdown", SetStartupShutdownOption, {3, 1, 2, 0, 4, -1}},
        {"power.type", SetPowerType, {3, 2, 1, 0, 9}},
        {"power.off.time",
         [](int32_t v) {
             // Only the first argument is new. The other three are read and written back, so a
             // probe that returned the wrong one of them would show up as a changed neighbour.
             return SetDelayTimeOption(v, Current("delay.off"), Current("power.on.time"), Current("delay.on"));
         },
         {6, 7, 1, 8, -1}},
        {"delay.off",
         [](int32_t v) {
             return SetDelayTimeOption(Current("power.off.time"), v, Current("power.on.time"), Current("delay.on"));
         },
         {1, 0, 2}},
        {"power.on.time",
         [](int32_t v) {
             return SetDelayTimeOption(Current("power.off.time"), Current("delay.off"), v, Current("delay.on"));
         },
         {5, 7, 8}},
        {"delay.on",
         [](int32_t v) {
             return SetDelayTimeOption(Current("power.off.time"), Current("delay.off"), Current("power.on.time"), v);
         },
         {1, 0, -3}},
        {"alarm.hour",
         [](int32_t v) { return SetAlarmTimer(v, Current("alarm.minute"), Current("alarm.second")); },
         {23, 7, 99, -1}},
        {"alarm.minute",
         [](int32_t v) { return SetAlarmTimer(Current("alarm.hour"), v, Current("alarm.second")); },
         {59, 5, 60}},
        {"alarm.second",
         [](int32_t v) { return SetAlarmTimer(Current("alarm.hour"), Current("alarm.minute"), v); },
         {59, 1, 1000}},
        {"rtc", SetRTCControl, {1, 0, 2}},
        {"ibutton", SetiButtonControl, {0, 1, 2}},
        {"rfid", SetRFIDControl, {0, 1, -1}},
        {"server.port", SetServerPort, {8080, 0, 65535, 70000, -1}},
        {"tracker", SetTrackerControl, {1, 0, -1}},
        {"tracker.mode", SetTrackerMode, {1, 0, 2}},
        {"tracker.delay", SetTrackerDelayTime, {60, 120, 180, 300, 420, 600, 90}},
        {"tracker.response", SetTrackerResponseTime, {43200, 3600, 1, 59}},
        {"tracker.threshtap",
         [](int32_t v) { return SetTrackerThreshtap(static_cast<uint8_t>(v)); },
         {128, 192, 255, 100, 0}},
        {"tracker.angle", [](int32_t v) { return SetTrackerAngle(static_cast<uint8_t>(v)); }, {165, 196, 222, 200}},
        {"sms", SetSMSControl, {1, 0, -1}},
        {"sms.coding", SetSMSCodingType, {1, 0, 5, -1}},
        {"gpo", [](int32_t v) { return SetGPOControl(v, 1); }, {5, 15, 0, 0xA0, 0xFF}},
    };
    return table;
}

// Gives the position of a probe in SettingProbes. ReadAllProbes returns its values in the same
// order, so the index fits both lists.
size_t ProbeIndex(const std::string& name) {
    const auto& probes = SettingProbes();
    const auto it = std::find_if(probes.begin(), probes.end(), [&](const Probe& p) { return p.name == name; });
    EXPECT_NE(it, probes.end()) << name;
    return static_cast<size_t>(it - probes.begin());
}

class SettingsRoundTripTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ConnectDevice();
    }
};

TEST_F(SettingsRoundTripTest, EachValueSetIsReadBackAndNothingElseChanges) {
    for (const RoundTrip& row : RoundTrips()) {
        const size_t own = ProbeIndex(row.probe);
        for (int32_t value : row.values) {
            SCOPED_TRACE(std::string(row.probe) + " = " + std::to_string(value));
            // The snapshot is taken again for each value, since the value set just before is by
            // now part of the device's state.
            std::vector<int32_t> before = ReadAllProbes();
            ASSERT_EQ(row.set(value), 1);
            std::vector<int32_t> after = ReadAllProbes();
            EXPECT_EQ(after[own], value);
            for (size_t i = 0; i < before.size(); ++i) {
                // Every other probe is compared with its value from just before the call. This
                // catches a setter that writes a neighbouring setting, even if its own value reads
                // back well.
                if (i != own) {
                    EXPECT_EQ(after[i], before[i]) << "changed: " << SettingProbes()[i].name;
                }
            }
        }
    }
}

// The arguments of each call differ from one another, so a swapped pair cannot go unnoticed. With
// 6, 1, 5, 0 a setter that took both times first would give an onTime of 1 and a delayOff of 5.
TEST_F(SettingsRoundTripTest, SettersOfSeveralValuesKeepTheirArgumentOrder) {
    ASSERT_EQ(SetWWANControl(0, 1), 1);
    // The variables start at -1, which is none of the expected values, so a getter that reports
    // success without writing fails the checks.
    int32_t wwan = -1, wakeup = -1;
    ASSERT_EQ(GetWWANStatus(&wwan, &wakeup), 1);
    EXPECT_EQ(wwan, 0);
    EXPECT_EQ(wakeup, 1);

    // The setter takes each time before its switch; the getter gives both
    // times first.
    ASSERT_EQ(SetDelayTimeOption(6, 1, 5, 0), 1);
    int32_t offTime = -1, onTime = -1, delayOff = -1, delayOn = -1;
    ASSERT_EQ(GetDelayTimeOption(&offTime, &onTime, &delayOff, &delayOn), 1);
    EXPECT_EQ(offTime, 6);
    EXPECT_EQ(onTime, 5);
    EXPECT_EQ(delayOff, 1);
    EXPECT_EQ(delayOn, 0);

    ASSERT_EQ(SetAlarmTimer(7, 5, 59), 1);
    int32_t h = -1, m = -1, s = -1;
    ASSERT_EQ(GetAlarmTimer(&h, &m, &s), 1);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(s, 59);
}

TEST_F(SettingsRoundTripTest, MdoControlSetsTheSecondOutputOnly) {
    int32_t first = -1, second = -1;
    ASSERT_EQ(GetMDOStatus(&first, &second), 1);
    // The next GetMDOStatus overwrites first, so its old value has to be kept aside for the
    // comparison.
    const int32_t firstBefore = first;
    ASSERT_EQ(SetMDOControl(1), 1);
    ASSERT_EQ(GetMDOStatus(&first, &second), 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, firstBefore);
}

TEST_F(SettingsRoundTripTest, GpoControlKeepsOneByteAndRefusesOtherModes) {
    // 0x1A5 does not fit in a byte; the call is accepted and the low eight bits, 0xA5, are kept.
    ASSERT_EQ(SetGPOControl(0x1A5, 1), 1);
    uint8_t mask = 0;
    ASSERT_EQ(GetGPOStatus(&mask), 1);
    EXPECT_EQ(mask, 0xA5);
    // The second argument has to be 1. With 0 or 2 the call returns 0 and the mask must stay at
    // 0xA5 and not become 3.
    EXPECT_EQ(SetGPOControl(3, 0), 0);
    EXPECT_EQ(SetGPOControl(3, 2), 0);
    ASSERT_EQ(GetGPOStatus(&mask), 1);
    EXPECT_EQ(mask, 0xA5);
}

// The setter takes no value and can only clear, so this setting has no row in RoundTrips. The
// status has to be 1 beforehand, or the clearing would prove nothing.
TEST_F(SettingsRoundTripTest, ClearingTheLowVoltageFlagResetsTheStatus) {
    int32_t status = -1;
    ASSERT_EQ(GetLowVoltageStatus(&status), 1);
    EXPECT_EQ(status, 1);  // this unit has been in low-voltage mode once
    ASSERT_EQ(SetLowVoltageFlag(), 1);
    ASSERT_EQ(GetLowVoltageStatus(&status), 1);
    EXPECT_EQ(status, 0);
}

// These readings are constants of the simulated unit, so a change to one of them there has to be
// made here as well.
TEST_F(SettingsRoundTripTest, FixedIdentityReadings) {
    int32_t v = -1;
    ASSERT_EQ(GetMCUVersion(&v), 1);
    EXPECT_EQ(v, 12);
    ASSERT_EQ(GetIgnitionStatus(&v), 1);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(GetNVRStatus(&v), 1);
    EXPECT_EQ(v, 1);
}

// The setters take the length without the closing zero, 15 for the first text. EXPECT_STREQ needs
// a terminated string, so each getter has to write the zero itself. The number given to a getter
// must not exceed the 128 bytes of text.
TEST_F(SettingsRoundTripTest, TextSettingsRoundTrip) {
    char text[128];
    ASSERT_EQ(Set3GAPN("apn.example.com", 15), 1);
    ASSERT_EQ(Get3GAPN(text, 65), 1);
    EXPECT_STREQ(text, "apn.example.com");

    ASSERT_EQ(Set3GDNS(0, "10.0.0.1", 8), 1);
    ASSERT_EQ(Set3GDNS(1, "300.1.2.3", 9), 1);  // not an address, echoed as given
    // Both entries are read only after both were written, so a second write that landed on entry 0
    // would show.
    ASSERT_EQ(Get3GDNS(0, text, 17), 1);
    EXPECT_STREQ(text, "10.0.0.1");
    ASSERT_EQ(Get3GDNS(1, text, 17), 1);
    EXPECT_STREQ(text, "300.1.2.3");

    ASSERT_EQ(SetServerIP("192.168.1.20", 12), 1);
    ASSERT_EQ(Get3GServerIP(text, 17), 1);
    EXPECT_STREQ(text, "192.168.1.20");

    // An empty name of length 0 is a valid setting. The buffer still holds the server address at
    // this point, so the getter must write an empty string and not just leave the buffer as it is.
    ASSERT_EQ(SetMachineName("", 0), 1);
    ASSERT_EQ(GetMachineName(text, 16), 1);
    EXPECT_STREQ(text, "");

    ASSERT_EQ(SetSMSContent_ASCII("Alarm!", 6), 1);
    ASSERT_EQ(GetSMSContent_ASCII(text, 128), 1);
    EXPECT_STREQ(text, "Alarm!");
}

}  // namespace
}  // namespace devctl_test
