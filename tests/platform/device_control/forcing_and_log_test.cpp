// Forced answers and the call log of the test-control interface.
#include "device_test_support.h"

#include <cstring>

namespace devctl_test {
namespace {

class ForcingTest : public DeviceTest {
protected:
    // The base must run first, because it disconnects and resets; a session opened before it would
    // be lost. The log tests use the plain fixture instead, as they need to control when Connect
    // is logged.
    void SetUp() override {
        DeviceTest::SetUp();
        ConnectDevice();
    }
};

TEST_F(ForcingTest, AForcedFailureLeavesOutValuesAndOtherFunctionsAlone) {
    ASSERT_EQ(TQR7300Test_ForceResult("GetWiFiStatus", 0), 1);
    // 77 is a value the device would not give here, so finding it unchanged shows that the failed
    // call wrote nothing.
    int32_t wifi = 77;
    EXPECT_EQ(GetWiFiStatus(&wifi), 0);
    EXPECT_EQ(wifi, 77);
    int32_t gps = -1;
    EXPECT_EQ(GetGPSStatus(&gps), 1);
    EXPECT_EQ(gps, 1);
    ASSERT_EQ(TQR7300Test_ClearForcing("GetWiFiStatus"), 1);
    // Once the forcing is gone the same call reaches the device and reads the factory value 1, so
    // the forced failure left no trace in the settings.
    EXPECT_EQ(GetWiFiStatus(&wifi), 1);
    EXPECT_EQ(wifi, 1);
}

TEST_F(ForcingTest, ForcedOutValuesAnswerEvenWithoutAConnection) {
    ASSERT_EQ(Disconnect(), 1);
    const int32_t values[] = {1, 7};
    // Forcing out values alone also sets the result to 1. Without a session the plain call would
    // return 0, so the forcing must be consulted before the connection check.
    ASSERT_EQ(TQR7300Test_ForceOutValues("GetWWANStatus", values, 2), 1);
    int32_t wwan = -1, wakeup = -1;
    EXPECT_EQ(GetWWANStatus(&wwan, &wakeup), 1);
    EXPECT_EQ(wwan, 1);
    EXPECT_EQ(wakeup, 7);
}

TEST_F(ForcingTest, OutValuesAreWrittenWithAFailureToo) {
    // A page must not show out values after a failure; this lets a test
    // prove it does not.
    const int32_t version = 99;
    // Force sets everything in one call: the result, then the integer out values with their count,
    // then the out bytes with their size, and last a number of calls.
    ASSERT_EQ(TQR7300Test_Force("GetMCUVersion", 0, &version, 1, nullptr, 0, 0), 1);
    int32_t v = 0;
    EXPECT_EQ(GetMCUVersion(&v), 0);
    EXPECT_EQ(v, 99);
}

TEST_F(ForcingTest, AForcedSetterChangesNothing) {
    ASSERT_EQ(TQR7300Test_ForceResult("SetGPSControl", 1), 1);
    // The forced 1 looks like success to the caller, but the request for 0 never reaches the
    // device, so the read below still gives the factory value 1.
    EXPECT_EQ(SetGPSControl(0), 1);
    // A null name is accepted here, while ForceResult refuses one with 0.
    ASSERT_EQ(TQR7300Test_ClearForcing(nullptr), 1);
    int32_t gps = -1;
    ASSERT_EQ(GetGPSStatus(&gps), 1);
    EXPECT_EQ(gps, 1);
}

TEST_F(ForcingTest, QueuedForcingsAnswerInOrderThenTheStandingOneThenTheDevice) {
    const uint8_t devId = 0x11;
    // The last argument is the number of calls a forcing answers. Here the first call gets 1 and
    // the byte 0x11, the second and third get 0, and the fourth finds the queue empty and reads
    // 0xE5 from the device.
    ASSERT_EQ(TQR7300Test_Force("GetGsensorData", 1, nullptr, 0, &devId, 1, 1), 1);
    ASSERT_EQ(TQR7300Test_Force("GetGsensorData", 0, nullptr, 0, nullptr, 0, 2), 1);
    uint8_t buffer[128] = {};
    EXPECT_EQ(GetGsensorData(0, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(GetGsensorData(29, buffer, 29), 0);
    EXPECT_EQ(GetGsensorData(29, buffer, 29), 0);
    EXPECT_EQ(GetGsensorData(0, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 0xE5);  // the device again

    // Set before the one-call forcing below on purpose: the queued one still answers first, and
    // only then does the standing -4 apply, as often as the function is called.
    ASSERT_EQ(TQR7300Test_ForceResult("GetGsensorData", -4), 1);
    ASSERT_EQ(TQR7300Test_Force("GetGsensorData", 1, nullptr, 0, nullptr, 0, 1), 1);
    EXPECT_EQ(GetGsensorData(0, buffer, 1), 1);
    EXPECT_EQ(GetGsensorData(0, buffer, 1), -4);
    EXPECT_EQ(GetGsensorData(0, buffer, 1), -4);
}

TEST_F(ForcingTest, ForcedBytesNeverPassTheCallersBuffer) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
    // Sixteen bytes are forced, but a request for one key has room for 8. The ninth byte of the
    // buffer keeps its 0x55 to show that the copy stopped at the record.
    ASSERT_EQ(TQR7300Test_ForceOutBytes("GetiButtonKey", bytes, 16), 1);
    uint8_t key[9];
    std::memset(key, 0x55, sizeof key);
    EXPECT_EQ(GetiButtonKey(4, key, 1), 1);
    EXPECT_EQ(key[0], 0xA0);
    EXPECT_EQ(key[7], 0xA7);
    EXPECT_EQ(key[8], 0x55);

    const char thirteen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Twenty-six letters meet a size of 17, so A to Q are written and no terminating zero is
    // added. That is why the result is read with an explicit length, and why ip has one more
    // element to act as a guard.
    ASSERT_EQ(TQR7300Test_ForceOutBytes("Get3GServerIP", thirteen, 26), 1);
    char ip[18];
    std::memset(ip, 0, sizeof ip);
    EXPECT_EQ(Get3GServerIP(ip, 17), 1);
    EXPECT_EQ(std::string(ip, 17), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(ip[17], 0);

    const TQR7300_UTF16 units[] = u"abcdef";
    // The forced size is in bytes, while the size given to GetSMSContent_Unicode is in 16-bit
    // units. The source has 7 units or 14 bytes; a size of 3 lets a, b and c through and leaves
    // the fourth unit as x.
    ASSERT_EQ(TQR7300Test_ForceOutBytes("GetSMSContent_Unicode", units, sizeof units), 1);
    TQR7300_UTF16 sms[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(GetSMSContent_Unicode(sms, 3), 1);
    EXPECT_EQ(std::u16string(sms, 4), u"abcx");
}

TEST_F(ForcingTest, ByteOutValuesTakeTheLowEightBits) {
    // 0x1A5 needs nine bits. Cut to one byte it loses the 0x100 and leaves 0xA5.
    const int32_t mask = 0x1A5;
    ASSERT_EQ(TQR7300Test_ForceOutValues("GetGPIStatus", &mask, 1), 1);
    uint8_t gpi = 0;
    EXPECT_EQ(GetGPIStatus(&gpi), 1);
    EXPECT_EQ(gpi, 0xA5);
}

TEST_F(ForcingTest, UnknownNamesAndBadArgumentsAreRefused) {
    EXPECT_EQ(TQR7300Test_ForceResult("GetWarpDrive", 1), 0);
    EXPECT_EQ(TQR7300Test_ForceResult(nullptr, 1), 0);
    // A null pointer with a count of 2 would leave nothing to copy from, so the whole forcing is
    // refused.
    EXPECT_EQ(TQR7300Test_ForceOutValues("GetWiFiStatus", nullptr, 2), 0);
    EXPECT_EQ(TQR7300Test_ClearForcing("GetWarpDrive"), 0);
}

TEST_F(ForcingTest, ResetClearsForcings) {
    ASSERT_EQ(TQR7300Test_ForceResult("GetWiFiStatus", 0), 1);
    // Reset drops the forcing but keeps the session: the getter below returns 1 with no new
    // Connect.
    ASSERT_EQ(TQR7300Test_Reset(), 1);
    int32_t wifi = -1;
    EXPECT_EQ(GetWiFiStatus(&wifi), 1);
}

using CallLogTest = DeviceTest;

TEST_F(CallLogTest, CallsAreLoggedInOrderWithTheirArguments) {
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The degree sign lies outside ASCII, so the log has to show it as an escape. The text is 3
    // units long, which is the length passed below.
    const TQR7300_UTF16 angle[] = u"30\u00B0";
    const char card[16] = "0123456789";
    uint8_t reg[128];
    int32_t a = 0, b = 0;
    SetWiFiControl(1);  // before Connect: logged, and failed
    ConnectDevice();
    SetDelayTimeOption(6, 1, 5, 0);
    Set3GAPN("internet", 8);
    SetiButtonKey(49, key, 1);
    SetSMSContent_Unicode(angle, 3);
    // Out buffers are not logged, so this record has only the register and the count.
    // GetWWANStatus, which has nothing but out values, is logged with empty brackets.
    GetGsensorData(45, reg, 1);
    SetTrackerThreshtap(255);
    GetWWANStatus(&a, &b);
    Set3GDNS(0, "192.168.1.20", 12);
    SetRFIDKey(2, card, 1);
    // The length is 9: eight printable characters, two of them quotes, and one control byte. The
    // log escapes the quotes and writes the control byte in hex.
    SetSMSContent_ASCII("say \"hi\"\x01", 9);
    SetGPOControl(5, 1);

    // Byte arrays appear in braces as hex, 16-bit text has a u in front, and a failed call looks
    // the same as one that worked, since the text does not give the result.
    const std::vector<std::string> expected = {
        "SetWiFiControl(1)",
        "Connect()",
        "SetDelayTimeOption(6, 1, 5, 0)",
        "Set3GAPN(\"internet\", 8)",
        "SetiButtonKey(49, {01 02 03 04 05 06 07 08}, 1)",
        "SetSMSContent_Unicode(u\"30\\u00B0\", 3)",
        "GetGsensorData(45, 1)",
        "SetTrackerThreshtap(255)",
        "GetWWANStatus()",
        "Set3GDNS(0, \"192.168.1.20\", 12)",
        "SetRFIDKey(2, \"0123456789\", 1)",
        "SetSMSContent_ASCII(\"say \\\"hi\\\"\\x01\", 9)",
        "SetGPOControl(5, 1)",
    };
    EXPECT_EQ(LoggedCalls(), expected);
}

TEST_F(CallLogTest, RecordsCarryResultTimeSequenceAndData) {
    SetGPSControl(0);
    ConnectDevice();
    // Moving the clock between calls gives the later records a time of their own. This function
    // and the forcing below are not logged themselves: the count further down is 4, for the four
    // device functions.
    TQR7300Test_AdvanceTime(250);
    const uint8_t value = 0x0A;
    SetGsensorData(45, &value, 1);
    TQR7300Test_ForceResult("GetGPSStatus", 3);
    int32_t gps = 0;
    GetGPSStatus(&gps);

    TQR7300TestCall first, set, forced;
    ASSERT_EQ(TQR7300Test_GetCallCount(), 4);
    ASSERT_EQ(TQR7300Test_GetCall(0, &first), 1);
    ASSERT_EQ(TQR7300Test_GetCall(2, &set), 1);
    ASSERT_EQ(TQR7300Test_GetCall(3, &forced), 1);
    // Index 4 is one past the last record. A negative index and a null record are also answered
    // with 0.
    EXPECT_EQ(TQR7300Test_GetCall(4, &forced), 0);
    EXPECT_EQ(TQR7300Test_GetCall(-1, &forced), 0);
    EXPECT_EQ(TQR7300Test_GetCall(0, nullptr), 0);

    EXPECT_STREQ(first.function, "SetGPSControl");
    EXPECT_EQ(first.result, 0);
    EXPECT_EQ(first.timeMs, kStartMs);
    ASSERT_EQ(first.argCount, 1);
    EXPECT_EQ(first.args[0], 0);

    EXPECT_STREQ(set.function, "SetGsensorData");
    EXPECT_EQ(set.result, 1);
    EXPECT_EQ(set.forced, 0);
    EXPECT_EQ(set.timeMs, kStartMs + 250);
    // Connect took the number in between, so the record at index 2 is two above the first.
    EXPECT_EQ(set.sequence, first.sequence + 2);
    // Only the integers 45 and 1 count as arguments. The pointer is kept apart as data, and its
    // index of 1 says that it stood between them in the call.
    ASSERT_EQ(set.argCount, 2);
    EXPECT_EQ(set.args[0], 45);
    EXPECT_EQ(set.args[1], 1);
    EXPECT_EQ(set.dataKind, TQR7300_TEST_DATA_BYTES);
    EXPECT_EQ(set.dataArgIndex, 1);
    ASSERT_EQ(set.dataSize, 1);
    EXPECT_EQ(set.data[0], 0x0A);

    EXPECT_EQ(forced.result, 3);
    EXPECT_EQ(forced.forced, 1);
    // The only parameter is an out value, so a forced getter has no arguments to record, just as a
    // plain one has none.
    EXPECT_EQ(forced.argCount, 0);
}

TEST_F(CallLogTest, CountingAndClearing) {
    ConnectDevice();
    int32_t v;
    GetWiFiStatus(&v);
    GetWiFiStatus(&v);
    GetGPSStatus(&v);
    EXPECT_EQ(TQR7300Test_CountCalls("GetWiFiStatus"), 2);
    EXPECT_EQ(TQR7300Test_CountCalls("GetGPSStatus"), 1);
    EXPECT_EQ(TQR7300Test_CountCalls("SetGPSControl"), 0);
    TQR7300TestCall call;
    // The newest record has the highest index, as the log runs from oldest to newest.
    ASSERT_EQ(TQR7300Test_GetCall(TQR7300Test_GetCallCount() - 1, &call), 1);
    const int64_t lastSequence = call.sequence;
    ASSERT_EQ(TQR7300Test_ClearLog(), 1);
    EXPECT_EQ(TQR7300Test_GetCallCount(), 0);
    GetGPSStatus(&v);
    ASSERT_EQ(TQR7300Test_GetCall(0, &call), 1);
    EXPECT_EQ(call.sequence, lastSequence + 1);  // numbering goes on across clearing
}

TEST_F(CallLogTest, FormatCallRespectsTheBuffer) {
    ConnectDevice();
    char small[5];
    EXPECT_EQ(TQR7300Test_FormatCall(0, small, sizeof small), 0);
    // "Connect()" has 9 characters and needs a tenth for the terminating zero, so this is the
    // smallest size that works.
    char exact[10];
    EXPECT_EQ(TQR7300Test_FormatCall(0, exact, sizeof exact), 1);
    EXPECT_STREQ(exact, "Connect()");
    EXPECT_EQ(TQR7300Test_FormatCall(1, exact, sizeof exact), 0);
}

TEST_F(CallLogTest, SimulationTimeFreezesAdvancesAndRunsAgain) {
    EXPECT_EQ(TQR7300Test_GetTime(), kStartMs);
    TQR7300Test_AdvanceTime(1500);
    EXPECT_EQ(TQR7300Test_GetTime(), kStartMs + 1500);
    TQR7300Test_UseRealTime();
    // The real clock goes on from the simulated time and may have ticked already, so only a lower
    // bound can be checked.
    EXPECT_GE(TQR7300Test_GetTime(), kStartMs + 1500);
    // Freezing may also set the time back, here from above a million to 5.
    TQR7300Test_FreezeTime(5);
    EXPECT_EQ(TQR7300Test_GetTime(), 5);
}

}  // namespace
}  // namespace devctl_test
