// Tracker, WWAN, server and SMS settings (the "Tracker" page).
#include "TQR7300.h"
#include "device_identity.h"
#include "setting_access.h"
#include "text_fields.h"

#include <algorithm>
#include <cstddef>
#include <string>

using namespace tqr7300::devsim;

namespace {

// Pick the text setting a call works on; nullptr for an index out of range.
using TextField = std::string* (*)(DeviceSettings&, int32_t index);

// Logged bytes of an input text: up to its length or first zero, and no
// more than the log keeps.
size_t LoggedLength(const char* text, int32_t length) {
    // Returning here for zero or less also keeps a negative length from the cast to size_t below,
    // where -1 would become a huge count.
    if (text == nullptr || length <= 0) return 0;
    return BoundedLength(text, std::min<size_t>(static_cast<size_t>(length), TQR7300_TEST_MAX_DATA));
}

size_t LoggedLength(const TQR7300_UTF16* text, int32_t length) {
    if (text == nullptr || length <= 0) return 0;
    // The log limit counts bytes and this length counts two-byte UTF-16 units, so half the limit
    // applies: a limit of 64 bytes would log at most 32 units.
    return BoundedLength(text, std::min<size_t>(static_cast<size_t>(length), TQR7300_TEST_MAX_DATA / 2));
}

// Shared body of the text getters. Run hands the device to the lambda, which asks field for the
// string and copies it out. An index refused by field, or a copy refused by CopyOut, gives 0.
int32_t GetText(Call&& call, int32_t index, char* text, int32_t capacity, TextField field) {
    return call.OutBuffer(text, capacity).Arg(capacity).Run([&](SimulatedDevice& d) {
        const std::string* value = field(d.settings, index);
        return value != nullptr && CopyOut(*value, text, capacity) ? 1 : 0;
    });
}

// Shared body of the text setters. The logged prefix is measured apart from the stored text, so a
// text longer than the log keeps can still be stored whole. A text over maxLength is refused with
// 0, not cut, and the old value stays.
int32_t SetText(Call&& call, int32_t index, const char* text, int32_t length, size_t maxLength, TextField field) {
    return call.InText(text, LoggedLength(text, length)).Arg(length).Run([&](SimulatedDevice& d) {
        std::string* value = field(d.settings, index);
        // Both checks come before the first use: value is null for an unknown index, and a
        // negative length would turn into a huge size_t in the next line.
        if (value == nullptr || length < 0) return 0;
        const size_t n = BoundedLength(text, static_cast<size_t>(length));
        if (n > maxLength) return 0;
        value->assign(text, n);
        return 1;
    });
}

// Apn, ServerIp and MachineName each name a single setting, so they ignore the index and their
// callers pass 0.
std::string* Apn(DeviceSettings& s, int32_t) {
    return &s.apn;
}
std::string* ServerIp(DeviceSettings& s, int32_t) {
    return &s.serverIp;
}
std::string* MachineName(DeviceSettings& s, int32_t) {
    return &s.machineName;
}
// Returns null for an index outside the array, negative ones included, which GetText and SetText
// answer with 0. The sign is tested before the cast to size_t.
std::string* Dns(DeviceSettings& s, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(s.dns.size()) ? &s.dns[static_cast<size_t>(index)] : nullptr;
}

bool IsPhoneRange(int32_t first, int32_t count) {
    // The room left after first is compared with count, because first + count could overflow
    // int32_t. With 5 numbers, first = 3 would allow a count of 1 or 2, and 2147483647 would be
    // refused without overflow.
    return first >= 0 && first < TQR7300_PHONE_NUMBER_COUNT && count >= 1 &&
           count <= TQR7300_PHONE_NUMBER_COUNT - first;
}

std::ptrdiff_t PhoneRecordBytes(int32_t count) {
    // GetPhoneNumber needs this size before its range check has run, so count may be zero or
    // negative here and then gives 0 bytes.
    return count > 0 ? static_cast<std::ptrdiff_t>(count) * TQR7300_PHONE_RECORD_SIZE : 0;
}

}  // namespace

extern "C" {

TQR7300_API int32_t TQR7300_CALL Get3GAPN(char* text, int32_t capacity) {
    return GetText(Call("Get3GAPN"), 0, text, capacity, Apn);
}

TQR7300_API int32_t TQR7300_CALL Set3GAPN(const char* text, int32_t length) {
    return SetText(Call("Set3GAPN"), 0, text, length, TQR7300_APN_MAX_LENGTH, Apn);
}

TQR7300_API int32_t TQR7300_CALL Get3GDNS(int32_t dnsIndex, char* text, int32_t capacity) {
    // std::move lets the chained result bind to the Call&& parameter. The temporary Call lives
    // until the whole expression has ended, so it outlasts the work GetText does with it.
    return GetText(std::move(Call("Get3GDNS").Arg(dnsIndex)), dnsIndex, text, capacity, Dns);
}

TQR7300_API int32_t TQR7300_CALL Set3GDNS(int32_t dnsIndex, const char* text, int32_t length) {
    return SetText(std::move(Call("Set3GDNS").Arg(dnsIndex)), dnsIndex, text, length, TQR7300_ADDRESS_MAX_LENGTH, Dns);
}

TQR7300_API int32_t TQR7300_CALL Get3GServerIP(char* text, int32_t capacity) {
    return GetText(Call("Get3GServerIP"), 0, text, capacity, ServerIp);
}

TQR7300_API int32_t TQR7300_CALL SetServerIP(const char* text, int32_t length) {
    // Writes the same string that Get3GServerIP reads, although only the getter has 3G in its
    // name; the port functions below pair up likewise.
    return SetText(Call("SetServerIP"), 0, text, length, TQR7300_ADDRESS_MAX_LENGTH, ServerIp);
}

TQR7300_API int32_t TQR7300_CALL Get3GServerPort(int32_t* port) {
    return GetSetting("Get3GServerPort", port, &DeviceSettings::serverPort);
}

TQR7300_API int32_t TQR7300_CALL SetServerPort(int32_t port) {
    return SetSetting("SetServerPort", port, &DeviceSettings::serverPort);
}

TQR7300_API int32_t TQR7300_CALL GetMachineName(char* text, int32_t capacity) {
    return GetText(Call("GetMachineName"), 0, text, capacity, MachineName);
}

TQR7300_API int32_t TQR7300_CALL SetMachineName(const char* text, int32_t length) {
    return SetText(Call("SetMachineName"), 0, text, length, TQR7300_MACHINE_NAME_MAX_LENGTH, MachineName);
}

TQR7300_API int32_t TQR7300_CALL GetPhoneNumber(int32_t first, char* records, int32_t count) {
    return Call("GetPhoneNumber")
        .Arg(first)
        .OutBuffer(records, PhoneRecordBytes(count))
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!IsPhoneRange(first, count)) return 0;
            for (int32_t i = 0; i < count; ++i) {
                // Records are packed at a fixed stride: first = 1 with count = 2 puts number 1 at
                // offset 0 and number 2 at offset TQR7300_PHONE_RECORD_SIZE.
                CopyOut(d.settings.phoneNumbers[static_cast<size_t>(first + i)],
                        records + static_cast<size_t>(i) * TQR7300_PHONE_RECORD_SIZE, TQR7300_PHONE_RECORD_SIZE);
            }
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL SetPhoneNumber(int32_t first, const char* records, int32_t count) {
    // The range is checked before the log text is built, because that step is given the caller's
    // records and count; a bad count must not drive it.
    const bool valid = IsPhoneRange(first, count);
    const std::string logged = valid ? TextRecordsForLog(records, count, TQR7300_PHONE_RECORD_SIZE) : std::string();
    return Call("SetPhoneNumber")
        .Arg(first)
        .InText(records != nullptr ? logged.data() : nullptr, logged.size())
        .Arg(count)
        .Run([&](SimulatedDevice& d) {
            if (!valid) return 0;
            // All records are read before any is stored, so a failed read leaves every phone
            // number as it was.
            const auto texts = ReadTextRecords(records, count, TQR7300_PHONE_RECORD_SIZE);
            if (!texts) return 0;
            for (int32_t i = 0; i < count; ++i) {
                d.settings.phoneNumbers[static_cast<size_t>(first + i)] = (*texts)[static_cast<size_t>(i)];
            }
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL GetIMEI(char* text, int32_t capacity) {
    return Call("GetIMEI").OutBuffer(text, capacity).Arg(capacity).Run([&](SimulatedDevice&) {
        return CopyOut(kImei, text, capacity) ? 1 : 0;
    });
}

TQR7300_API int32_t TQR7300_CALL GetTrackerStatus(int32_t* state) {
    return GetSetting("GetTrackerStatus", state, &DeviceSettings::tracker);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerControl(int32_t state) {
    return SetSetting("SetTrackerControl", state, &DeviceSettings::tracker);
}

TQR7300_API int32_t TQR7300_CALL GetTrackerMode(int32_t* mode) {
    return GetSetting("GetTrackerMode", mode, &DeviceSettings::trackerMode);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerMode(int32_t mode) {
    return SetSetting("SetTrackerMode", mode, &DeviceSettings::trackerMode);
}

TQR7300_API int32_t TQR7300_CALL GetTrackerDelayTime(int32_t* seconds) {
    return GetSetting("GetTrackerDelayTime", seconds, &DeviceSettings::trackerDelaySeconds);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerDelayTime(int32_t seconds) {
    return SetSetting("SetTrackerDelayTime", seconds, &DeviceSettings::trackerDelaySeconds);
}

TQR7300_API int32_t TQR7300_CALL GetTrackerResponseTime(int32_t* seconds) {
    return GetSetting("GetTrackerResponseTime", seconds, &DeviceSettings::trackerResponseSeconds);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerResponseTime(int32_t seconds) {
    return SetSetting("SetTrackerResponseTime", seconds, &DeviceSettings::trackerResponseSeconds);
}

TQR7300_API int32_t TQR7300_CALL GetTrackerThreshtap(int32_t* code) {
    return GetSetting("GetTrackerThreshtap", code, &DeviceSettings::trackerThreshtap);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerThreshtap(uint8_t code) {
    // The 8-bit code widens to the int32_t field, so this setter stores 0 to 255 and the getter
    // returns it as an int32_t.
    return SetSetting("SetTrackerThreshtap", code, &DeviceSettings::trackerThreshtap);
}

TQR7300_API int32_t TQR7300_CALL GetTrackerAngle(int32_t* code) {
    return GetSetting("GetTrackerAngle", code, &DeviceSettings::trackerAngle);
}

TQR7300_API int32_t TQR7300_CALL SetTrackerAngle(uint8_t code) {
    return SetSetting("SetTrackerAngle", code, &DeviceSettings::trackerAngle);
}

TQR7300_API int32_t TQR7300_CALL GetSMSStatus(int32_t* state) {
    return GetSetting("GetSMSStatus", state, &DeviceSettings::sms);
}

TQR7300_API int32_t TQR7300_CALL SetSMSControl(int32_t state) {
    return SetSetting("SetSMSControl", state, &DeviceSettings::sms);
}

TQR7300_API int32_t TQR7300_CALL GetSMSCodingType(int32_t* codingType) {
    return GetSetting("GetSMSCodingType", codingType, &DeviceSettings::smsCodingType);
}

TQR7300_API int32_t TQR7300_CALL SetSMSCodingType(int32_t codingType) {
    // Only the type changes: the ASCII and Unicode contents are separate fields, and neither is
    // converted or cleared here.
    return SetSetting("SetSMSCodingType", codingType, &DeviceSettings::smsCodingType);
}

TQR7300_API int32_t TQR7300_CALL GetSMSContent_ASCII(char* text, int32_t capacity) {
    return Call("GetSMSContent_ASCII").OutBuffer(text, capacity).Arg(capacity).Run([&](SimulatedDevice& d) {
        return CopyOut(d.settings.smsAscii, text, capacity) ? 1 : 0;
    });
}

TQR7300_API int32_t TQR7300_CALL SetSMSContent_ASCII(const char* text, int32_t length) {
    return Call("SetSMSContent_ASCII")
        .InText(text, LoggedLength(text, length))
        .Arg(length)
        .Run([&](SimulatedDevice& d) {
            if (length < 0) return 0;
            const size_t n = BoundedLength(text, static_cast<size_t>(length));
            if (n > TQR7300_SMS_ASCII_MAX_LENGTH) return 0;
            d.settings.smsAscii.assign(text, n);
            return 1;
        });
}

TQR7300_API int32_t TQR7300_CALL GetSMSContent_Unicode(TQR7300_UTF16* text, int32_t capacity) {
    // capacity counts UTF-16 units while OutBuffer is given bytes, so it is doubled: 70 units make
    // 140 bytes. Zero or less gives 0, so no negative size is passed on.
    const std::ptrdiff_t bytes = capacity > 0 ? static_cast<std::ptrdiff_t>(capacity) * 2 : 0;
    return Call("GetSMSContent_Unicode").OutBuffer(text, bytes).Arg(capacity).Run([&](SimulatedDevice& d) {
        return CopyOut(d.settings.smsUnicode, text, capacity) ? 1 : 0;
    });
}

TQR7300_API int32_t TQR7300_CALL SetSMSContent_Unicode(const TQR7300_UTF16* text, int32_t length) {
    return Call("SetSMSContent_Unicode")
        .InUtf16(text, LoggedLength(text, length))
        .Arg(length)
        .Run([&](SimulatedDevice& d) {
            if (length < 0) return 0;
            // n and the limit below count UTF-16 units, not bytes or characters; a character
            // outside the basic plane takes two of them.
            const size_t n = BoundedLength(text, static_cast<size_t>(length));
            if (n > TQR7300_SMS_UNICODE_MAX_LENGTH) return 0;
            d.settings.smsUnicode.assign(text, n);
            return 1;
        });
}

}  // extern "C"
