/*
 * Prepares the simulated device for tests of the Tracker page and reads back what the page did
 * with it. A test starts the program, optionally stores or forces the device's answers, shows the
 * page until its first read is over, clicks a button and then examines the call log and the
 * progress history. The log is shared by all these steps, so the staging helpers clear it when
 * they finish, and a test sees just the calls that came afterwards.
 */
#include "tracker_test_fixture.h"

#include <cstring>

namespace device_test {

// The index is the read step and pairs with kTrackerBoxesInStepOrder and kTrackerProgress: step 6
// calls GetPhoneNumber, fills IDC_EDIT_PHONE_NUMBER and stands at 37. Get3GDNS appears twice
// because steps 1 and 2 fill the two DNS boxes.
const std::array<const char*, 17> kTrackerGetters = {"Get3GAPN",
                                                     "Get3GDNS",
                                                     "Get3GDNS",
                                                     "Get3GServerIP",
                                                     "Get3GServerPort",
                                                     "GetMachineName",
                                                     "GetPhoneNumber",
                                                     "GetTrackerStatus",
                                                     "GetTrackerMode",
                                                     "GetTrackerDelayTime",
                                                     "GetTrackerResponseTime",
                                                     "GetTrackerThreshtap",
                                                     "GetTrackerAngle",
                                                     "GetSMSStatus",
                                                     "GetSMSCodingType",
                                                     "GetSMSContent_ASCII",
                                                     "GetIMEI"};

// One entry shorter than the getters, since the last read step, the IMEI, has no setter; entries 0
// to 15 follow the same order.
const std::array<const char*, 16> kTrackerSetters = {"Set3GAPN",
                                                     "Set3GDNS",
                                                     "Set3GDNS",
                                                     "SetServerIP",
                                                     "SetServerPort",
                                                     "SetMachineName",
                                                     "SetPhoneNumber",
                                                     "SetTrackerControl",
                                                     "SetTrackerMode",
                                                     "SetTrackerDelayTime",
                                                     "SetTrackerResponseTime",
                                                     "SetTrackerThreshtap",
                                                     "SetTrackerAngle",
                                                     "SetSMSControl",
                                                     "SetSMSCodingType",
                                                     "SetSMSContent_ASCII"};

// The degree sign is spelled as its two UTF-8 bytes, so the result doesn't depend on the source
// file's encoding.
std::string Degrees(int angle) {
    return std::to_string(angle) + "\xC2\xB0";
}

void TrackerPageTest::StartAppAndSettle() {
    StartApp();
    FinishStartupAndClearLog();
    h.ClearMessageBoxes();
}

void TrackerPageTest::ShowTrackerAndFinishFirstRead() {
    SelectTab(kTabTracker);
    // 10 + 16 * 100 + 100 = 1710 ms: the last read falls at 1610 ms, and one more tick is needed
    // before the timer stops.
    h.AdvanceTime(kFirstReadDoneMs);
    // A failed ASSERT leaves this helper only, not the calling test, and the clearing below is
    // then skipped.
    ASSERT_FALSE(RefreshTimerArmed());
    TQR7300Test_ClearLog();
    h.ClearPauses();
    h.ClearMessageBoxes();
}

bool TrackerPageTest::RefreshTimerArmed() const {
    for (const auto& timer : h.Timers()) {
        // Other pages may use timer number 1 too, so the page has to match as well.
        if (timer.templateId == kTrackerPageId && timer.timerId == 1) return true;
    }
    return false;
}

void TrackerPageTest::ClickGet() {
    ASSERT_TRUE(Tracker().Click(Tracker::IDC_BUTTON_GET));
}

void TrackerPageTest::ClickSet() {
    ASSERT_TRUE(Tracker().Click(Tracker::IDC_BUTTON_SET));
}

// The size excludes the string's closing zero; a test that wants a terminator in the buffer has to
// put it into `bytes`.
void TrackerPageTest::ForceOutText(const char* function, const std::string& bytes, std::int32_t calls) {
    ASSERT_EQ(TQR7300Test_Force(function, 1, nullptr, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()), calls),
              1)
        << function;
}

void TrackerPageTest::ForceOutUtf16(const char* function, const std::u16string& units, std::int32_t calls) {
    ASSERT_EQ(
        TQR7300Test_Force(function, 1, nullptr, 0, units.data(), static_cast<std::int32_t>(units.size() * 2), calls), 1)
        << function;
}

void TrackerPageTest::StoreSampleSettings() {
    // Length in bytes without the closing zero, as the text setters are given it here.
    auto set = [](const char* text) { return static_cast<std::int32_t>(std::strlen(text)); };
    ASSERT_EQ(Set3GAPN(kSampleApn, set(kSampleApn)), 1);
    ASSERT_EQ(Set3GDNS(0, kSampleDns1, set(kSampleDns1)), 1);
    ASSERT_EQ(Set3GDNS(1, kSampleDns2, set(kSampleDns2)), 1);
    ASSERT_EQ(SetServerIP(kSampleServerIp, set(kSampleServerIp)), 1);
    ASSERT_EQ(SetServerPort(kSampleServerPort), 1);
    ASSERT_EQ(SetMachineName(kSampleMachineName, set(kSampleMachineName)), 1);
    char record[TQR7300_PHONE_RECORD_SIZE] = {};
    // The record starts zeroed and the copy stops one byte short, so it stays terminated whatever
    // the number's length.
    std::strncpy(record, kSamplePhoneNumber, sizeof record - 1);
    ASSERT_EQ(SetPhoneNumber(0, record, 1), 1);
    ASSERT_EQ(SetTrackerControl(1), 1);
    ASSERT_EQ(SetTrackerMode(1), 1);
    ASSERT_EQ(SetTrackerDelayTime(300), 1);
    ASSERT_EQ(SetTrackerResponseTime(3600), 1);
    ASSERT_EQ(SetTrackerThreshtap(192), 1);
    ASSERT_EQ(SetTrackerAngle(196), 1);
    ASSERT_EQ(SetSMSControl(1), 1);
    ASSERT_EQ(SetSMSCodingType(1), 1);
    // The length passed below counts UTF-16 units, not bytes: 13 for this text, whose UTF-8 form
    // takes 15 bytes.
    const std::u16string sms = kSampleSmsUnicode;
    ASSERT_EQ(SetSMSContent_Unicode(sms.c_str(), static_cast<std::int32_t>(sms.size())), 1);
    // Keeps these setter calls from being taken for calls of the page.
    TQR7300Test_ClearLog();
}

std::array<int, 4> AddressOf(const dlgkit::headless::DialogView& page, int id) {
    const dlgkit::headless::IpFields fields = page.IpAddress(id);
    std::array<int, 4> address{};
    // A blank field becomes -1 so that it can't be confused with a typed 0.
    for (int i = 0; i < 4; ++i) address[i] = fields.blank[i] ? -1 : fields.field[i];
    return address;
}

std::vector<int> ProgressPositionsSince(const dlgkit::headless::DialogView& page, int id, std::int64_t since) {
    std::vector<int> positions;
    for (const auto& record : page.ProgressHistory(id)) {
        if (record.time >= since) positions.push_back(record.pos);
    }
    return positions;
}

// Uses the same filter and order as ProgressPositionsSince, so entry i of both belongs to the same
// record while the history is unchanged.
std::vector<std::int64_t> ProgressTimesSince(const dlgkit::headless::DialogView& page, int id, std::int64_t since) {
    std::vector<std::int64_t> times;
    for (const auto& record : page.ProgressHistory(id)) {
        if (record.time >= since) times.push_back(record.time);
    }
    return times;
}

namespace {

// The n-th logged call of `function`; false when there is none.
bool FindLoggedCall(const char* function, int n, TQR7300TestCall* call) {
    const std::int32_t count = TQR7300Test_GetCallCount();
    for (std::int32_t i = 0; i < count; ++i) {
        // `n` drops only when the name matches, because && stops earlier otherwise: with n = 1 the
        // first match lowers it to 0 and the second returns. `call` is overwritten along the way,
        // so its content means nothing after a false result.
        if (TQR7300Test_GetCall(i, call) == 1 && std::strcmp(call->function, function) == 0 && n-- == 0) return true;
    }
    return false;
}

}  // namespace

std::u16string LoggedUtf16Data(const char* function, int n) {
    TQR7300TestCall call{};
    if (!FindLoggedCall(function, n, &call)) {
        // ASSERT macros can't be used in a function that returns a value, so the failure is
        // recorded and an empty text returned.
        ADD_FAILURE() << "no call " << n << " of " << function;
        return {};
    }
    EXPECT_EQ(call.dataKind, TQR7300_TEST_DATA_UTF16);
    // dataSize counts bytes, so 26 bytes give 13 units.
    std::u16string units(static_cast<std::size_t>(call.dataSize) / 2, u'\0');
    std::memcpy(units.data(), call.data, units.size() * 2);
    return units;
}

std::string LoggedTextData(const char* function, int n) {
    TQR7300TestCall call{};
    if (!FindLoggedCall(function, n, &call)) {
        ADD_FAILURE() << "no call " << n << " of " << function;
        return {};
    }
    EXPECT_EQ(call.dataKind, TQR7300_TEST_DATA_TEXT);
    // The explicit length keeps zero bytes inside the data instead of ending the text at the first
    // one.
    return std::string(reinterpret_cast<const char*>(call.data), static_cast<std::size_t>(call.dataSize));
}

}  // namespace device_test
