// Buffer-based functions: keys, card and phone records, texts and UTF-16
// texts stay inside the sizes the caller gives, and null pointers fail.
#include "device_test_support.h"

#include <array>
#include <cstring>

namespace devctl_test {
namespace {

// Buffers are filled with this value before a call. A byte that still holds it afterwards was not
// written, which is how the tests notice both overruns and writes by a call that failed. Plain
// char may be signed, so char buffers are cast to uint8_t before comparing.
constexpr uint8_t kGuard = 0xCD;

class BuffersTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ConnectDevice();
    }
};

TEST_F(BuffersTest, IButtonKeysFillExactlyCountRecords) {
    // Fifty keys of eight bytes plus four guard bytes, at indexes 400 to 403.
    uint8_t table[50 * 8 + 4];
    std::memset(table, kGuard, sizeof table);
    ASSERT_EQ(GetiButtonKey(0, table, 50), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table[400 + i], kGuard);
    // The factory keys carry a valid family code; empty slots are zero.
    EXPECT_EQ(table[0], 0x01);
    EXPECT_EQ(table[49 * 8], 0x00);

    const uint8_t key[8] = {0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x9F};
    ASSERT_EQ(SetiButtonKey(49, key, 1), 1);
    uint8_t one[9];
    std::memset(one, kGuard, sizeof one);
    // The first argument picks the record in the device's table, not a place in the buffer: key 49
    // lands at the start of `one`, while the read of the whole table below puts it at offset 392.
    ASSERT_EQ(GetiButtonKey(49, one, 1), 1);
    EXPECT_EQ(std::memcmp(one, key, 8), 0);
    EXPECT_EQ(one[8], kGuard);

    ASSERT_EQ(GetiButtonKey(0, table, 50), 1);
    EXPECT_EQ(std::memcmp(table + 49 * 8, key, 8), 0);
}

TEST_F(BuffersTest, SeveralIButtonKeysAtOnce) {
    uint8_t keys[16];
    // Sixteen different bytes, so swapped or shifted records could not compare equal.
    for (int i = 0; i < 16; ++i) keys[i] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(SetiButtonKey(10, keys, 2), 1);
    uint8_t read[16] = {};
    ASSERT_EQ(GetiButtonKey(10, read, 2), 1);
    EXPECT_EQ(std::memcmp(read, keys, 16), 0);
}

TEST_F(BuffersTest, IButtonRangesOutsideTheTableFailUntouched) {
    uint8_t buffer[16];
    struct Range {
        int32_t first, count;
    };
    // The start, the count and their sum each have a limit: 49 is a valid start, but 49 + 2 goes
    // past the 50 slots. Counts of zero and below fail too.
    for (const Range r : {Range{-1, 1}, Range{50, 1}, Range{49, 2}, Range{0, 51}, Range{0, 0}, Range{5, -3}}) {
        SCOPED_TRACE(std::to_string(r.first) + "/" + std::to_string(r.count));
        std::memset(buffer, kGuard, sizeof buffer);
        EXPECT_EQ(GetiButtonKey(r.first, buffer, r.count), 0);
        EXPECT_EQ(buffer[0], kGuard);
        EXPECT_EQ(SetiButtonKey(r.first, buffer, r.count), 0);
    }
}

TEST_F(BuffersTest, RfidRecordsAreThirteenBytesEachZeroTerminated) {
    char card[16] = {};
    std::strcpy(card, "0123456789");
    ASSERT_EQ(SetRFIDKey(2, card, 1), 1);
    std::memset(card, 0, sizeof card);
    std::strcpy(card, "ABCDEFGHIJKL");  // twelve: the most a record holds
    ASSERT_EQ(SetRFIDKey(9, card, 1), 1);

    char table[130 + 3];
    std::memset(table, kGuard, sizeof table);
    // Ten records of 13 bytes fill 130 bytes exactly, and the three after them must keep the
    // guard. Record 2 starts at offset 26 and record 9 at 117.
    ASSERT_EQ(GetRFIDKey(0, table, 10), 1);
    EXPECT_STREQ(table + 2 * 13, "0123456789");
    EXPECT_EQ(table[2 * 13 + 12], 0);  // zero-filled to the record's end
    EXPECT_STREQ(table + 9 * 13, "ABCDEFGHIJKL");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<uint8_t>(table[130 + i]), kGuard);

    // All 13 bytes are used and no zero is left, so the record is refused.
    const char unterminated[13] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2', '3'};
    EXPECT_EQ(SetRFIDKey(3, unterminated, 1), 0);
    // `card` still holds text that was accepted for record 9, so only the index can make these two
    // calls fail.
    EXPECT_EQ(SetRFIDKey(10, card, 1), 0);
    EXPECT_EQ(SetRFIDKey(-1, card, 1), 0);
}

TEST_F(BuffersTest, PhoneNumbersAreTwentyByteRecords) {
    char record[20] = {};
    // The last byte stays zero from the initialiser and ends the text. `full` below has twenty
    // digits and no room for that zero, so it is refused.
    std::memset(record, '5', 19);  // nineteen digits: the most a record holds
    ASSERT_EQ(SetPhoneNumber(9, record, 1), 1);
    char read[21];
    std::memset(read, kGuard, sizeof read);
    ASSERT_EQ(GetPhoneNumber(9, read, 1), 1);
    EXPECT_EQ(std::string(read), std::string(19, '5'));
    EXPECT_EQ(static_cast<uint8_t>(read[20]), kGuard);

    char full[20];
    std::memset(full, '7', sizeof full);
    EXPECT_EQ(SetPhoneNumber(0, full, 1), 0);
    EXPECT_EQ(SetPhoneNumber(-1, record, 1), 0);
    EXPECT_EQ(GetPhoneNumber(10, read, 1), 0);

    char all[200];
    ASSERT_EQ(GetPhoneNumber(0, all, 10), 1);
    EXPECT_STREQ(all + 9 * 20, std::string(19, '5').c_str());
}

TEST_F(BuffersTest, TheImeiIsFifteenLuhnDigitsAndNeedsRoomForThem) {
    char imei[32];
    std::memset(imei, kGuard, sizeof imei);
    ASSERT_EQ(GetIMEI(imei, 32), 1);
    ASSERT_EQ(std::strlen(imei), 15u);
    int sum = 0;
    // The Luhn check runs from the last digit to the left. Every second digit is doubled, and 9 is
    // taken off when the result has two digits: 8 becomes 16 and counts as 7. The total must be a
    // multiple of 10.
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(imei[i] >= '0' && imei[i] <= '9');
        int digit = imei[14 - i] - '0';
        if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
        sum += digit;
    }
    EXPECT_EQ(sum % 10, 0);
    EXPECT_EQ(imei[31], 0);  // zero-filled to the capacity

    char exact[17];
    std::memset(exact, kGuard, sizeof exact);
    // 16 is the smallest capacity that works: fifteen digits and the closing zero. With 15 the
    // digits alone would fit, yet the call fails and writes nothing.
    EXPECT_EQ(GetIMEI(exact, 16), 1);
    EXPECT_EQ(static_cast<uint8_t>(exact[16]), kGuard);

    char tight[15];
    std::memset(tight, kGuard, sizeof tight);
    EXPECT_EQ(GetIMEI(tight, 15), 0);
    EXPECT_EQ(static_cast<uint8_t>(tight[0]), kGuard);
    EXPECT_EQ(GetIMEI(tight, 0), 0);
    EXPECT_EQ(GetIMEI(tight, -5), 0);
}

// Puts a setter and its getter behind one signature so that a single loop can test every text
// field. The DNS functions take an extra index, which the lambdas in the table fix. `maxLength`
// does not count the closing zero.
struct TextField {
    const char* name;
    std::function<int32_t(const char*, int32_t)> set;
    std::function<int32_t(char*, int32_t)> get;
    int32_t maxLength;
};

TEST_F(BuffersTest, TextFieldsTakeUpToTheirMaximumAndFitTheCallersBuffer) {
    const std::vector<TextField> fields = {
        {"APN", Set3GAPN, Get3GAPN, 64},
        {"DNS1", [](const char* t, int32_t n) { return Set3GDNS(0, t, n); },
         [](char* b, int32_t c) { return Get3GDNS(0, b, c); }, 16},
        {"DNS2", [](const char* t, int32_t n) { return Set3GDNS(1, t, n); },
         [](char* b, int32_t c) { return Get3GDNS(1, b, c); }, 16},
        {"server", SetServerIP, Get3GServerIP, 16},
        {"machine name", SetMachineName, GetMachineName, 15},
        {"SMS", SetSMSContent_ASCII, GetSMSContent_ASCII, 127},
    };
    for (const TextField& f : fields) {
        SCOPED_TRACE(f.name);
        const std::string longest(static_cast<size_t>(f.maxLength), 'x');
        ASSERT_EQ(f.set(longest.c_str(), f.maxLength), 1);
        // Two bytes more than the text: one for the closing zero, one as the guard. For a maximum
        // of 15 that is 17 bytes, of which the getter is told about 16.
        std::vector<char> buffer(static_cast<size_t>(f.maxLength) + 2, static_cast<char>(kGuard));
        ASSERT_EQ(f.get(buffer.data(), f.maxLength + 1), 1);
        EXPECT_EQ(std::string(buffer.data()), longest);
        EXPECT_EQ(static_cast<uint8_t>(buffer.back()), kGuard);

        // Too small a buffer fails and is left alone.
        std::fill(buffer.begin(), buffer.end(), static_cast<char>(kGuard));
        // A capacity equal to the text's length leaves no room for the closing zero. The longest
        // text is still stored here, so the getter cannot succeed by having less to copy.
        EXPECT_EQ(f.get(buffer.data(), f.maxLength), 0);
        EXPECT_EQ(static_cast<uint8_t>(buffer[0]), kGuard);

        // One character too many fails and keeps the old value.
        const std::string tooLong(static_cast<size_t>(f.maxLength) + 1, 'y');
        EXPECT_EQ(f.set(tooLong.c_str(), f.maxLength + 1), 0);
        ASSERT_EQ(f.get(buffer.data(), f.maxLength + 1), 1);
        EXPECT_EQ(std::string(buffer.data()), longest);

        // The text ends at its length or its first zero, whichever comes first.
        ASSERT_EQ(f.set("abcdef", 3), 1);
        ASSERT_EQ(f.get(buffer.data(), f.maxLength + 1), 1);
        EXPECT_STREQ(buffer.data(), "abc");
        ASSERT_EQ(f.set("ab\0cdef", 7), 1);
        ASSERT_EQ(f.get(buffer.data(), f.maxLength + 1), 1);
        EXPECT_STREQ(buffer.data(), "ab");
        EXPECT_EQ(f.set("abc", -1), 0);
    }
    // Only indexes 0 and 1 name a DNS server; the values on either side of them fail.
    char dns[17];
    EXPECT_EQ(Get3GDNS(2, dns, 17), 0);
    EXPECT_EQ(Set3GDNS(-1, "1.1.1.1", 7), 0);
}

TEST_F(BuffersTest, Utf16SmsCountsUnits) {
    // The degree sign is outside ASCII but takes a single UTF-16 unit, so 63 of them make 63
    // units.
    std::u16string longest(63, u'\u00B0');
    ASSERT_EQ(SetSMSContent_Unicode(longest.c_str(), 63), 1);
    TQR7300_UTF16 read[65];
    std::fill(std::begin(read), std::end(read), u'#');
    // The capacity is in units, not bytes: 63 for the text and one for the zero. That leaves
    // read[64] as the guard.
    ASSERT_EQ(GetSMSContent_Unicode(read, 64), 1);
    EXPECT_EQ(std::u16string(read), longest);
    EXPECT_EQ(read[64], u'#');

    EXPECT_EQ(GetSMSContent_Unicode(read, 63), 0);
    const std::u16string tooLong(64, u'a');
    EXPECT_EQ(SetSMSContent_Unicode(tooLong.c_str(), 64), 0);

    // The length cuts the text after three units, so only the number and the degree sign are
    // stored.
    ASSERT_EQ(SetSMSContent_Unicode(u"30\u00B0 tilt", 3), 1);
    ASSERT_EQ(GetSMSContent_Unicode(read, 64), 1);
    EXPECT_EQ(std::u16string(read), u"30\u00B0");
}

TEST_F(BuffersTest, NullPointersFailWithoutHarm) {
    int32_t v = 0;
    EXPECT_EQ(Get_DLL_Version(nullptr, &v), 0);
    // A single null among valid pointers is enough to make the call fail, as here and in the next
    // line.
    EXPECT_EQ(GetWWANStatus(&v, nullptr), 0);
    EXPECT_EQ(GetDelayTimeOption(&v, &v, &v, nullptr), 0);
    EXPECT_EQ(GetAlarmTimer(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(GetSupplyVoltage(nullptr), 0);
    EXPECT_EQ(GetGPIStatus(nullptr), 0);
    EXPECT_EQ(GetGsensorData(0, nullptr, 1), 0);
    EXPECT_EQ(SetGsensorData(45, nullptr, 1), 0);
    EXPECT_EQ(GetiButtonKey(0, nullptr, 1), 0);
    EXPECT_EQ(SetiButtonKey(0, nullptr, 1), 0);
    EXPECT_EQ(GetRFIDKey(0, nullptr, 10), 0);
    EXPECT_EQ(SetRFIDKey(0, nullptr, 1), 0);
    EXPECT_EQ(Get3GAPN(nullptr, 65), 0);
    EXPECT_EQ(Set3GAPN(nullptr, 5), 0);
    // A length of 0 does not excuse the null pointer: it is an error, not an empty text.
    EXPECT_EQ(Set3GDNS(0, nullptr, 0), 0);
    EXPECT_EQ(GetPhoneNumber(0, nullptr, 1), 0);
    EXPECT_EQ(SetPhoneNumber(0, nullptr, 1), 0);
    EXPECT_EQ(GetIMEI(nullptr, 32), 0);
    EXPECT_EQ(GetSMSContent_Unicode(nullptr, 64), 0);
    EXPECT_EQ(SetSMSContent_Unicode(nullptr, 3), 0);
    // And the settings are as they were.
    char apn[65];
    // The refused Set3GAPN call above must not have cleared or shortened the stored name.
    ASSERT_EQ(Get3GAPN(apn, 65), 1);
    EXPECT_STREQ(apn, "internet");
}

}  // namespace
}  // namespace devctl_test
