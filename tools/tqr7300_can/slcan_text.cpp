/*
 * Builds the lines for the client as strings, without shared state. Fields have a fixed width, and
 * a value too large for its field is cut, so the positions of the later fields never shift.
 */
#include "slcan_text.h"

#include "can_ids.h"

namespace tqr7300::tool {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr uint16_t kLargestLength = 8;

void AppendHex(std::string& text, uint32_t value, int digits) {
    // Works from the highest digit down: 0x123 with three digits is shifted by 8, 4 and 0.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text.push_back(kHexDigits[(value >> shift) & 0xF]);
}

// 0..99 as two decimal digits (anything outside is cut to its last two).
void AppendDecimalPair(std::string& text, int32_t value) {
    // Widened before the sign change because the smallest int32_t has no positive counterpart in
    // 32 bits. 108 gives "08".
    const auto positive = static_cast<uint32_t>(value < 0 ? -static_cast<int64_t>(value) : value) % 100;
    text.push_back(static_cast<char>('0' + positive / 10));
    text.push_back(static_cast<char>('0' + positive % 10));
}

}  // namespace

std::string FormatSlcanFrame(const CANMessage& message, std::optional<uint32_t> stampMs) {
    const bool extended = message.IDE != 0;
    const bool remote = message.RTR != 0;
    const uint16_t length = message.DLC > kLargestLength ? kLargestLength : message.DLC;
    std::string line;
    line.reserve(kSlcanStampedLineMax + 1);
    line.push_back(extended ? (remote ? 'R' : 'T') : (remote ? 'r' : 't'));
    if (extended) {
        AppendHex(line, message.ID & kCanExtendedIdMax, 8);
    } else {
        AppendHex(line, message.ID & kCanStandardIdMax, 3);
    }
    line.push_back(static_cast<char>('0' + length));
    if (!remote) {
        for (uint16_t i = 0; i < length; ++i) AppendHex(line, message.Data[i], 2);
    }
    // The largest wrapped stamp, 59999, is 0xEA5F and fits four digits.
    if (stampMs) AppendHex(line, *stampMs % kSlcanStampWrap, 4);
    line.push_back('\r');
    return line;
}

uint32_t SlcanStamp(uint64_t milliseconds) {
    // The remainder is taken in 64 bits, before narrowing: 61500 gives 1500. Narrowing first would
    // make the stamps jump after 2^32 milliseconds, which is no multiple of 60000.
    return static_cast<uint32_t>(milliseconds % kSlcanStampWrap);
}

std::string FormatSlcanFlags(uint8_t flags) {
    std::string text = "F";
    AppendHex(text, flags, 2);
    return text + "\r";
}

std::string FormatSlcanVersion(int32_t major, int32_t minor) {
    std::string text = "V";
    AppendDecimalPair(text, major);
    AppendDecimalPair(text, minor);
    return text + "\r";
}

std::string FormatSlcanFirmwareVersion(int32_t major, int32_t minor) {
    std::string text = "v";
    // Hexadecimal, unlike the decimal "V" answer: version 1.10 is "v010A" here and "V0110" there.
    AppendHex(text, static_cast<uint32_t>(major) & 0xFF, 2);
    AppendHex(text, static_cast<uint32_t>(minor) & 0xFF, 2);
    return text + "\r";
}

}  // namespace tqr7300::tool
