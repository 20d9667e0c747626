// Connection gating over all 90 functions, their exported names, and that
// each one logs and can be forced under its own name.
#include "device_test_support.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <set>

namespace devctl_test {
namespace {

// The name must match the exported symbol letter for letter, since the tests use it as a dlsym
// key, as a forcing key and as the expected name in the log.
struct Entry {
    const char* name;
    std::function<int32_t()> call;
};

// One call of each function with valid arguments.
const std::vector<Entry>& AllFunctions() {
    // These variables are static, so the lambdas can use them without capturing anything and the
    // pointers stay good for as long as the table lives. They are scratch space that many entries
    // overwrite; no test reads a result from them.
    static int32_t a, b, c, d;
    static uint8_t byte;
    // Large enough for the longest reads in the table: fifty iButton records of 8 bytes take 400
    // bytes, and ten RFID records of 13 characters take 130.
    static uint8_t bytes[512];
    static char text[512];
    static TQR7300_UTF16 wide[128];
    static const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The fixed sizes matter for card and phone: the literal is shorter than the array and the
    // language fills the rest with zeros, so each is a whole record and not just a string.
    static const char card[16] = "0123456789";
    static const char phone[20] = "+15550100002";
    static const TQR7300_UTF16 sms[] = u"hello";
    // Built on the first call and shared afterwards. The order counts for tests that walk the
    // table, because Connect and Disconnect stand near the top and change what the entries after
    // them return; such tests skip one of them or reconnect.
    static const std::vector<Entry> entries = {
        {"Get_DLL_Version", [] { return Get_DLL_Version(&a, &b); }},
        {"Connect", [] { return Connect(); }},
        {"Disconnect", [] { return Disconnect(); }},
        {"SetFlashUpdate", [] { return SetFlashUpdate(); }},
        {"RegisterCallBackFunction", [] { return RegisterCallBackFunction([] {}); }},
        {"GetMCUVersion", [] { return GetMCUVersion(&a); }},
        {"GetIgnitionStatus", [] { return GetIgnitionStatus(&a); }},
        {"GetSupplyVoltage", [] { return GetSupplyVoltage(&a); }},
        {"GetInputFrequency", [] { return GetInputFrequency(&a); }},
        {"GetInputVoltage", [] { return GetInputVoltage(&a); }},
        {"GetWWANStatus", [] { return GetWWANStatus(&a, &b); }},
        {"SetWWANControl", [] { return SetWWANControl(1, 0); }},
        {"GetWiFiStatus", [] { return GetWiFiStatus(&a); }},
        {"SetWiFiControl", [] { return SetWiFiControl(0); }},
        {"GetGPSStatus", [] { return GetGPSStatus(&a); }},
        {"SetGPSControl", [] { return SetGPSControl(0); }},
        {"GetWatchdogConfig", [] { return GetWatchdogConfig(&a, &b); }},
        {"SetWatchdogControl", [] { return SetWatchdogControl(1); }},
        {"SetWatchdogTimer", [] { return SetWatchdogTimer(30); }},
        {"GetMDOStatus", [] { return GetMDOStatus(&a, &b); }},
        {"SetMDOControl", [] { return SetMDOControl(1); }},
        {"GetMDIStatus", [] { return GetMDIStatus(&a, &b); }},
        {"GetNVRStatus", [] { return GetNVRStatus(&a); }},
        {"SetCANPowerControl", [] { return SetCANPowerControl(1); }},
        {"GetSIMCardStatus", [] { return GetSIMCardStatus(&a); }},
        {"SetSIMCardSelect", [] { return SetSIMCardSelect(1); }},
        {"GetPOEPowerStatus", [] { return GetPOEPowerStatus(&a); }},
        {"SetPOEPowerControl", [] { return SetPOEPowerControl(1); }},
        {"GetBackupBatteryVoltage", [] { return GetBackupBatteryVoltage(&a); }},
        {"GetBackupBatteryTemperature", [] { return GetBackupBatteryTemperature(&a); }},
        {"GetBackupBatteryStatus", [] { return GetBackupBatteryStatus(&a); }},
        {"GetStartupShutdownOption", [] { return GetStartupShutdownOption(&a); }},
        {"SetStartupShutdownOption", [] { return SetStartupShutdownOption(2); }},
        {"GetPowerType", [] { return GetPowerType(&a); }},
        {"SetPowerType", [] { return SetPowerType(3); }},
        {"GetDelayTimeOption", [] { return GetDelayTimeOption(&a, &b, &c, &d); }},
        {"SetDelayTimeOption", [] { return SetDelayTimeOption(6, 1, 5, 0); }},
        {"GetAlarmTimer", [] { return GetAlarmTimer(&a, &b, &c); }},
        {"SetAlarmTimer", [] { return SetAlarmTimer(7, 5, 59); }},
        {"GetRTCStatus", [] { return GetRTCStatus(&a); }},
        {"SetRTCControl", [] { return SetRTCControl(1); }},
        {"SetRTCTimer", [] { return SetRTCTimer(12, 30, 0); }},
        {"GetLowVoltageStatus", [] { return GetLowVoltageStatus(&a); }},
        {"SetLowVoltageFlag", [] { return SetLowVoltageFlag(); }},
        {"GetGsensorData", [] { return GetGsensorData(29, bytes, 29); }},
        {"SetGsensorData", [] { return SetGsensorData(45, key, 1); }},
        {"GetiButtonStatus", [] { return GetiButtonStatus(&a); }},
        {"SetiButtonControl", [] { return SetiButtonControl(0); }},
        {"GetiButtonKey", [] { return GetiButtonKey(0, bytes, 50); }},
        {"SetiButtonKey", [] { return SetiButtonKey(3, key, 1); }},
        {"GetRFIDStatus", [] { return GetRFIDStatus(&a); }},
        {"SetRFIDControl", [] { return SetRFIDControl(0); }},
        {"GetRFIDKey", [] { return GetRFIDKey(0, text, 10); }},
        {"SetRFIDKey", [] { return SetRFIDKey(2, card, 1); }},
        {"Get3GAPN", [] { return Get3GAPN(text, 65); }},
        {"Set3GAPN", [] { return Set3GAPN("apn.example", 11); }},
        {"Get3GDNS", [] { return Get3GDNS(1, text, 17); }},
        {"Set3GDNS", [] { return Set3GDNS(0, "10.0.0.1", 8); }},
        {"Get3GServerIP", [] { return Get3GServerIP(text, 17); }},
        {"SetServerIP", [] { return SetServerIP("192.168.1.20", 12); }},
        {"Get3GServerPort", [] { return Get3GServerPort(&a); }},
        {"SetServerPort", [] { return SetServerPort(8080); }},
        {"GetMachineName", [] { return GetMachineName(text, 16); }},
        {"SetMachineName", [] { return SetMachineName("Truck 7", 7); }},
        {"GetPhoneNumber", [] { return GetPhoneNumber(0, text, 1); }},
        {"SetPhoneNumber", [] { return SetPhoneNumber(1, phone, 1); }},
        {"GetIMEI", [] { return GetIMEI(text, 32); }},
        {"GetTrackerStatus", [] { return GetTrackerStatus(&a); }},
        {"SetTrackerControl", [] { return SetTrackerControl(1); }},
        {"GetTrackerMode", [] { return GetTrackerMode(&a); }},
        {"SetTrackerMode", [] { return SetTrackerMode(1); }},
        {"GetTrackerDelayTime", [] { return GetTrackerDelayTime(&a); }},
        {"SetTrackerDelayTime", [] { return SetTrackerDelayTime(300); }},
        {"GetTrackerResponseTime", [] { return GetTrackerResponseTime(&a); }},
        {"SetTrackerResponseTime", [] { return SetTrackerResponseTime(43200); }},
        {"GetTrackerThreshtap", [] { return GetTrackerThreshtap(&a); }},
        {"SetTrackerThreshtap", [] { return SetTrackerThreshtap(255); }},
        {"GetTrackerAngle", [] { return GetTrackerAngle(&a); }},
        {"SetTrackerAngle", [] { return SetTrackerAngle(222); }},
        {"GetSMSStatus", [] { return GetSMSStatus(&a); }},
        {"SetSMSControl", [] { return SetSMSControl(1); }},
        {"GetSMSCodingType", [] { return GetSMSCodingType(&a); }},
        {"SetSMSCodingType", [] { return SetSMSCodingType(1); }},
        {"GetSMSContent_ASCII", [] { return GetSMSContent_ASCII(text, 128); }},
        {"SetSMSContent_ASCII", [] { return SetSMSContent_ASCII("Stop", 4); }},
        {"GetSMSContent_Unicode", [] { return GetSMSContent_Unicode(wide, 64); }},
        {"SetSMSContent_Unicode", [] { return SetSMSContent_Unicode(sms, 5); }},
        {"GetGPIStatus", [] { return GetGPIStatus(&byte); }},
        {"GetGPOStatus", [] { return GetGPOStatus(&byte); }},
        {"SetGPOControl", [] { return SetGPOControl(5, 1); }},
    };
    return entries;
}

// The functions that work without a connection.
bool WorksUnconnected(const std::string& name) {
    // Connect belongs here because it returns 1 without a session, but it also opens one. The
    // gating tests therefore skip it before they ask this function for the expected result.
    return name == "Get_DLL_Version" || name == "RegisterCallBackFunction" || name == "Connect";
}

using ConnectionTest = DeviceTest;

// Both sizes are needed. With 91 entries of which two share a name, the set would still hold 90
// names and only the second check would fail.
TEST_F(ConnectionTest, TheTableCoversNinetyDistinctFunctions) {
    std::set<std::string> names;
    for (const Entry& e : AllFunctions()) names.insert(e.name);
    EXPECT_EQ(names.size(), 90u);
    EXPECT_EQ(AllFunctions().size(), 90u);
}

TEST_F(ConnectionTest, EveryFunctionIsExportedUnderItsPlainName) {
    for (const Entry& e : AllFunctions()) {
        // RTLD_DEFAULT searches the objects already loaded into the process. A function compiled
        // with C++ linkage would be exported under a mangled name, so the lookup by plain name
        // would give null even though the test program links.
        EXPECT_NE(dlsym(RTLD_DEFAULT, e.name), nullptr) << e.name;
    }
}

TEST_F(ConnectionTest, BeforeConnectOnlyVersionCallbackAndConnectWork) {
    for (const Entry& e : AllFunctions()) {
        // Calling Connect here would open a session, and the entries after it would return 1 where
        // 0 is expected.
        if (std::string(e.name) == "Connect") continue;
        // Disconnect is among those that must return 0, as there is no session to end.
        EXPECT_EQ(e.call(), WorksUnconnected(e.name) ? 1 : 0) << e.name;
    }
    // No call in the loop may have opened a session as a side effect.
    EXPECT_EQ(TQR7300Test_IsConnected(), 0);
}

TEST_F(ConnectionTest, AfterConnectEveryFunctionSucceeds) {
    // The table's own Connect entry then runs on an open session, so this test also needs a second
    // Connect to return 1.
    ConnectDevice();
    for (const Entry& e : AllFunctions()) {
        // Disconnect comes early in the table, so running it would make nearly all later entries
        // fail for lack of a session.
        if (std::string(e.name) == "Disconnect") continue;
        EXPECT_EQ(e.call(), 1) << e.name;
    }
    EXPECT_EQ(TQR7300Test_IsConnected(), 1);
}

TEST_F(ConnectionTest, AfterDisconnectCallsFailAgain) {
    ConnectDevice();
    // Ends a session that really existed, unlike the test before Connect, so a flag left over from
    // the first session would show up as a call that still succeeds.
    ASSERT_EQ(Disconnect(), 1);
    EXPECT_EQ(TQR7300Test_IsConnected(), 0);
    for (const Entry& e : AllFunctions()) {
        const std::string name = e.name;
        // Skipped for the same reason as before the first Connect: it would reopen the session
        // halfway through the loop.
        if (name == "Connect") continue;
        EXPECT_EQ(e.call(), WorksUnconnected(name) ? 1 : 0) << name;
    }
}

TEST_F(ConnectionTest, ConnectTwiceKeepsTheSessionAndItsSettings) {
    ConnectDevice();
    // WiFi is 1 in the factory settings and this change is not saved. If the second Connect loaded
    // settings again, the read below would give 1 and not 0.
    ASSERT_EQ(SetWiFiControl(0), 1);
    EXPECT_EQ(Connect(), 1);
    int32_t wifi = -1;
    ASSERT_EQ(GetWiFiStatus(&wifi), 1);
    EXPECT_EQ(wifi, 0);
}

TEST_F(ConnectionTest, VersionIsGivenWithoutAConnection) {
    // Both start at 0, which differs from the expected 1 and 8, so a call that returned 1 without
    // writing its out values would be caught.
    int32_t major = 0, minor = 0;
    ASSERT_EQ(Get_DLL_Version(&major, &minor), 1);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 8);
}

TEST_F(ConnectionTest, EachFunctionLogsUnderItsOwnName) {
    ConnectDevice();
    for (const Entry& e : AllFunctions()) {
        // Clearing before each call lets the count of exactly 1 show two things: the function logs
        // itself, and it does not log a second public function that it may use inside.
        TQR7300Test_ClearLog();
        e.call();
        TQR7300TestCall call;
        ASSERT_EQ(TQR7300Test_GetCallCount(), 1) << e.name;
        ASSERT_EQ(TQR7300Test_GetCall(0, &call), 1);
        // Compares the text of the names, so a function that logs under a neighbour's name fails
        // here even though its count is right.
        EXPECT_STREQ(call.function, e.name);
        // Restores the session for the remaining entries. The extra Connect record does no harm,
        // because the next round clears the log first.
        if (std::string(e.name) == "Disconnect") ConnectDevice();
    }
}

// No session is opened, so a result of 42 also shows that a forcing is looked up before the
// connection check. That value differs from the 1 and 0 these functions return elsewhere in these
// tests, so it can't be mistaken for the device's own answer.
TEST_F(ConnectionTest, EachFunctionCanBeForcedByName) {
    for (const Entry& e : AllFunctions()) {
        // The forcings are left standing as the loop goes on, those for Connect and Disconnect
        // included. The Reset in TearDown removes them.
        ASSERT_EQ(TQR7300Test_ForceResult(e.name, 42), 1) << e.name;
        EXPECT_EQ(e.call(), 42) << e.name;
    }
}

}  // namespace
}  // namespace devctl_test
