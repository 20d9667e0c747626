/*
 * Puts the device library into a known state before each test, clears up after it, and turns the
 * library's log and integer settings into vectors that a test can compare in one step. The
 * library's functions take no handle, so session, settings, forcings, clock and callback are
 * shared by all tests in the process, and SetUp and TearDown must reset them in a fixed order. The
 * probes read single values through the public getters, so comparing two snapshots shows a change
 * in a setting that the test did not mean to touch.
 */
#include "device_test_support.h"

#include <stdlib.h>
#include <unistd.h>

namespace devctl_test {

std::filesystem::path MakeTemporaryDirectory() {
    // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
    // writable buffer, and the string holds the final path afterwards. On failure the path
    // returned is empty, which SetUp checks for.
    std::string pattern = (std::filesystem::temp_directory_path() / "tqr7300-devctl-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void DeviceTest::SetUp() {
    stateDirectory_ = MakeTemporaryDirectory();
    ASSERT_FALSE(stateDirectory_.empty());
    // Set before anything else touches the library, so that no test loads or overwrites the
    // settings of the user who runs it.
    ASSERT_EQ(TQR7300Test_SetStateDirectory(stateDirectory_.c_str()), 1);
    // The result is not checked here or on the next line: Disconnect returns 0 without a session,
    // and registering null returns 0 as well.
    Disconnect();
    RegisterCallBackFunction(nullptr);
    // Comes after the two calls above because they are logged too; the log tests count records
    // from index 0 and need an empty log.
    ASSERT_EQ(TQR7300Test_Reset(), 1);
    ASSERT_EQ(TQR7300Test_FreezeTime(kStartMs), 1);
}

void DeviceTest::TearDown() {
    Disconnect();
    RegisterCallBackFunction(nullptr);
    // The callback is unregistered first, then pending notices get up to two seconds to finish, so
    // that none reaches into the next test or runs while the state directory is being deleted.
    TQR7300Test_WaitLowBatteryDelivered(2000);
    TQR7300Test_Reset();
    TQR7300Test_SetStateDirectory(nullptr);
    // With an error code remove_all reports trouble there instead of throwing, so a directory that
    // can't be removed does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(stateDirectory_, ignored);
}

std::filesystem::path DeviceTest::SettingsFile() const {
    char path[4096] = {};
    // EXPECT is used because ASSERT needs a function that returns void. On failure the zeroed
    // buffer gives an empty path.
    EXPECT_EQ(TQR7300Test_GetSettingsFilePath(path, sizeof path), 1);
    return path;
}

std::vector<std::string> LoggedCalls() {
    std::vector<std::string> calls;
    const int32_t count = TQR7300Test_GetCallCount();
    for (int32_t i = 0; i < count; ++i) {
        // A call whose text does not fit with its terminating zero makes FormatCall return 0,
        // which fails the test.
        char text[2048] = {};
        EXPECT_EQ(TQR7300Test_FormatCall(i, text, sizeof text), 1);
        calls.emplace_back(text);
    }
    return calls;
}

namespace {

template <typename Getter>
std::function<int32_t()> Nth(Getter getter, int index) {
    return [getter, index] {
        // Four slots suit the getter with the most values, GetDelayTimeOption. A slot the getter
        // leaves alone reads as -999. Index 1 with GetWWANStatus, for example, gives the second
        // out value, which is the "wwan.wakeup" probe.
        int32_t v[4] = {-999, -999, -999, -999};
        getter(v);
        return v[index];
    };
}

}  // namespace

const std::vector<Probe>& SettingProbes() {
    static const std::vector<Probe> probes = {
        {"wwan", Nth([](int32_t* v) { GetWWANStatus(&v[0], &v[1]); }, 0)},
        {"wwan.wakeup", Nth([](int32_t* v) { GetWWANStatus(&v[0], &v[1]); }, 1)},
        {"wifi", Nth([](int32_t* v) { GetWiFiStatus(v); }, 0)},
        {"gps", Nth([](int32_t* v) { GetGPSStatus(v); }, 0)},
        {"watchdog", Nth([](int32_t* v) { GetWatchdogConfig(&v[0], &v[1]); }, 0)},
        {"watchdog.timeout", Nth([](int32_t* v) { GetWatchdogConfig(&v[0], &v[1]); }, 1)},
        {"mdo1", Nth([](int32_t* v) { GetMDOStatus(&v[0], &v[1]); }, 0)},
        {"mdo2", Nth([](int32_t* v) { GetMDOStatus(&v[0], &v[1]); }, 1)},
        {"sim", Nth([](int32_t* v) { GetSIMCardStatus(v); }, 0)},
        {"poe", Nth([](int32_t* v) { GetPOEPowerStatus(v); }, 0)},
        {"startup.shutdown", Nth([](int32_t* v) { GetStartupShutdownOption(v); }, 0)},
        {"power.type", Nth([](int32_t* v) { GetPowerType(v); }, 0)},
        {"power.off.time", Nth([](int32_t* v) { GetDelayTimeOption(&v[0], &v[1], &v[2], &v[3]); }, 0)},
        {"power.on.time", Nth([](int32_t* v) { GetDelayTimeOption(&v[0], &v[1], &v[2], &v[3]); }, 1)},
        {"delay.off", Nth([](int32_t* v) { GetDelayTimeOption(&v[0], &v[1], &v[2], &v[3]); }, 2)},
        {"delay.on", Nth([](int32_t* v) { GetDelayTimeOption(&v[0], &v[1], &v[2], &v[3]); }, 3)},
        {"alarm.hour", Nth([](int32_t* v) { GetAlarmTimer(&v[0], &v[1], &v[2]); }, 0)},
        {"alarm.minute", Nth([](int32_t* v) { GetAlarmTimer(&v[0], &v[1], &v[2]); }, 1)},
        {"alarm.second", Nth([](int32_t* v) { GetAlarmTimer(&v[0], &v[1], &v[2]); }, 2)},
        {"rtc", Nth([](int32_t* v) { GetRTCStatus(v); }, 0)},
        {"low.voltage", Nth([](int32_t* v) { GetLowVoltageStatus(v); }, 0)},
        {"ibutton", Nth([](int32_t* v) { GetiButtonStatus(v); }, 0)},
        {"rfid", Nth([](int32_t* v) { GetRFIDStatus(v); }, 0)},
        {"server.port", Nth([](int32_t* v) { Get3GServerPort(v); }, 0)},
        {"tracker", Nth([](int32_t* v) { GetTrackerStatus(v); }, 0)},
        {"tracker.mode", Nth([](int32_t* v) { GetTrackerMode(v); }, 0)},
        {"tracker.delay", Nth([](int32_t* v) { GetTrackerDelayTime(v); }, 0)},
        {"tracker.response", Nth([](int32_t* v) { GetTrackerResponseTime(v); }, 0)},
        {"tracker.threshtap", Nth([](int32_t* v) { GetTrackerThreshtap(v); }, 0)},
        {"tracker.angle", Nth([](int32_t* v) { GetTrackerAngle(v); }, 0)},
        {"sms", Nth([](int32_t* v) { GetSMSStatus(v); }, 0)},
        {"sms.coding", Nth([](int32_t* v) { GetSMSCodingType(v); }, 0)},
        {"gpo",
         [] {
             // GetGPOStatus writes a single byte, so it can't go through Nth. The marker is 238 if
             // the call writes nothing.
             uint8_t mask = 0xEE;
             GetGPOStatus(&mask);
             return static_cast<int32_t>(mask);
         }},
    };
    return probes;
}

std::vector<int32_t> ReadAllProbes() {
    std::vector<int32_t> values;
    // The order is that of the table, so two snapshots can be compared position by position. Every
    // probe is a real call and is logged: a snapshot adds four GetDelayTimeOption records, one per
    // value.
    for (const Probe& probe : SettingProbes()) values.push_back(probe.read());
    return values;
}

}  // namespace devctl_test
