/*
 * Converts CAN frames to and from compact text, alone or inside a time-stamped log line. A log
 * line is cut into views by SplitLogLine, its frame field goes to ParseFrame, and the part before
 * the '#' goes on to ParseId. A refusal at any of these steps comes back as nullopt with a
 * message, which ClassifyLogLine turns into a kind of line. The functions share no state, but the
 * views point into the caller's text, which must outlive them.
 */
#include "frame_text.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace tqr7300::tool {
namespace {

// The parsers look at views into the text: a log of a million lines is read
// twice by replay, and only a refusal builds a string (its message).
using Text = std::string_view;

constexpr size_t kMaxDataBytes = 8;
// At most 999,999,999,999 seconds (31,000 years): in microseconds that is
// well inside 64 bits.
constexpr size_t kMaxSecondsDigits = 12;
// Finer stamps than microseconds are accepted up to this length and then cut down.
constexpr size_t kMaxFractionDigits = 9;
// The error flag of a candump log's identifier (CAN_ERR_FLAG).
constexpr uint32_t kErrorFrameFlag = 0x20000000;

// Returns -1 for anything else, so callers must test the sign before they shift the result into a
// number.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A null error means the caller wants no message; the result is nullopt either way.
template <typename T>
std::optional<T> Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return std::nullopt;
}

// The text between quotes, each byte that is not printable ASCII written as
// \xHH (a tab as \t, a carriage return as \r): a log line's control
// characters must not reach the user's terminal from a message.
std::string Quoted(Text text) {
    std::string quoted = "\"";
    for (char c : text) {
        // A plain char may be signed, and a negative value would give a wrong index into kDigits.
        // As an unsigned byte 0xE9 splits into 14 and 9 and is written \xE9.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += c;
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\r') {
            quoted += "\\r";
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            quoted += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
        }
    }
    return quoted + "\"";
}

// True for an empty text as well, so ParseDecimal tests for that itself.
bool AllDigits(Text text) {
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// The limit on digits, leading zeros included, is what keeps the sum from overflowing; callers
// must pass one that fits 64 bits. A refused text leaves value untouched.
bool ParseDecimal(Text text, size_t maxDigits, int64_t& value) {
    if (text.empty() || text.size() > maxDigits || !AllDigits(text)) return false;
    value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return true;
}

std::optional<ParsedId> ParseId(Text text, std::string* error) {
    if (text.empty()) return Fail<ParsedId>(error, "no identifier");
    // Must come before the loop: eight digits of four bits each just fill the 32-bit value, and a
    // ninth would push the first one out.
    if (text.size() > kExtendedIdDigits)
        return Fail<ParsedId>(error, "identifier " + Quoted(text) + " has more than 8 digits");
    ParsedId id;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return Fail<ParsedId>(error, "identifier " + Quoted(text) + " is not hexadecimal");
        id.value = id.value << 4 | static_cast<uint32_t>(digit);
    }
    // The number of digits written decides, not the value: "123" is standard and "00000123"
    // extended, though both are 0x123.
    id.extended = text.size() > kStandardIdDigits;
    // Three digits can reach FFF, so 800 to FFF need this test.
    if (!id.extended && id.value > kCanStandardIdMax) {
        return Fail<ParsedId>(error, "standard identifier " + Quoted(text) + " is above 7FF");
    }
    if (id.extended && id.value > kCanExtendedIdMax) {
        return Fail<ParsedId>(error, "extended identifier " + Quoted(text) + " is above 1FFFFFFF");
    }
    return id;
}

std::optional<CANMessage> ParseFrame(Text text, std::string* error) {
    const size_t hash = text.find('#');
    if (hash == Text::npos) return Fail<CANMessage>(error, "frame " + Quoted(text) + " has no '#' (ID#DATA)");
    auto refuse = [&](const std::string& why) { return Fail<CANMessage>(error, "frame " + Quoted(text) + ": " + why); };
    // Collected apart so that refuse can put the whole frame in front of it, as in: frame
    // "12G#00": identifier "12G" is not hexadecimal.
    std::string idError;
    const auto id = ParseId(text.substr(0, hash), error ? &idError : nullptr);
    if (!id) return refuse(idError);

    CANMessage message{};
    message.ID = id->value;
    message.IDE = id->extended ? 1 : 0;
    const Text data = text.substr(hash + 1);
    if (!data.empty() && (data[0] == 'R' || data[0] == 'r')) {
        message.RTR = 1;
        // A bare R leaves DLC at 0 from the initialisation above.
        if (data.size() == 1) return message;
        if (data.size() == 2 && data[1] >= '0' && data[1] <= '8') {
            message.DLC = static_cast<uint16_t>(data[1] - '0');
            return message;
        }
        return refuse("a remote frame is R or R0..R8");
    }
    // The search stopped at the first '#', so a second one is the first character of data. Caught
    // here, it gets its own message instead of the one about digit pairs.
    if (!data.empty() && data[0] == '#') return refuse("CAN FD frames (##) are not supported by the adapter");
    size_t count = 0;
    // Each branch moves i itself, by 1 for a dot and by 2 for a byte. "11.2233" takes i through 0,
    // 2, 3, 5 and 7 and leaves count at 3.
    for (size_t i = 0; i < data.size();) {
        // With count above 0, i is at least 2, so the look back at data[i - 1] stays inside the
        // text.
        if (data[i] == '.') {
            // Only between two bytes: after a byte, before another.
            if (count == 0 || data[i - 1] == '.' || i + 1 >= data.size() || data[i + 1] == '.') {
                return refuse("a dot may only stand between two data bytes");
            }
            ++i;
            continue;
        }
        if (i + 1 >= data.size() || HexDigit(data[i]) < 0 || HexDigit(data[i + 1]) < 0) {
            return refuse("data must be pairs of hexadecimal digits");
        }
        // Reached with a valid pair in hand, so exactly eight bytes pass and a ninth is refused
        // before it is written past the limit.
        if (count == kMaxDataBytes) return refuse("more than 8 data bytes");
        message.Data[count++] = static_cast<uint8_t>(HexDigit(data[i]) << 4 | HexDigit(data[i + 1]));
        i += 2;
    }
    message.DLC = static_cast<uint16_t>(count);
    return message;
}

// python-can's log writer ends a line with R (received) or T (sent).
bool IsDirectionFlag(Text field) {
    return field == "R" || field == "T" || field == "r" || field == "t";
}

// The time stamp and the fields after it: "(seconds.fraction) interface frame [R|T]".
struct LogFields {
    int64_t microseconds = 0;
    Text interfaceName;
    Text frame;
};

std::optional<LogFields> SplitLogLine(Text line, std::string* error) {
    if (line.empty() || line[0] != '(') return Fail<LogFields>(error, "does not start with a (time stamp)");
    const size_t close = line.find(')');
    // Finds the first dot in the whole line. In "(123) tqr0 1#11.22" that is the one in the data,
    // which lies behind the bracket and shows that the stamp has no fraction.
    const size_t dot = line.find('.');
    if (close == Text::npos || dot == Text::npos || dot > close) {
        return Fail<LogFields>(error, "time stamp is not (seconds.fraction)");
    }
    int64_t seconds = 0;
    int64_t fraction = 0;
    const Text secondsText = line.substr(1, dot - 1);
    const Text fractionText = line.substr(dot + 1, close - dot - 1);
    // Picks out the one case that deserves its own message: digits throughout, but too many of
    // them.
    if (secondsText.size() > kMaxSecondsDigits && AllDigits(secondsText)) {
        return Fail<LogFields>(error, "time stamp has more than 12 digits of seconds");
    }
    if (!ParseDecimal(secondsText, kMaxSecondsDigits, seconds) ||
        !ParseDecimal(fractionText, kMaxFractionDigits, fraction)) {
        return Fail<LogFields>(error, "time stamp is not (seconds.fraction)");
    }
    // Brings the fraction to six digits; at most one of the two loops runs. "5" becomes 500000,
    // and "123456789" is cut, not rounded, to 123456.
    for (size_t digits = fractionText.size(); digits < 6; ++digits) fraction *= 10;
    for (size_t digits = fractionText.size(); digits > 6; --digits) fraction /= 10;

    // The interface, the frame, and at most python-can's direction flag.
    Text fields[3];
    size_t count = 0;
    size_t i = close + 1;
    while (i < line.size() && count < 3) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Nothing is stored when the line ended in blanks and no field followed.
        if (i > start) fields[count++] = line.substr(start, i - start);
    }
    if (count < 2) return Fail<LogFields>(error, "needs an interface name and a frame after the time stamp");
    while (i < line.size() && IsBlank(line[i])) ++i;
    // Text left after a third field means a fourth one, which is refused even behind a valid
    // direction flag.
    if (count == 3 && (!IsDirectionFlag(fields[2]) || i < line.size())) {
        // The field is a view into line, so the distance between the pointers is its offset, and
        // the message can quote everything from there to the end.
        const size_t trailing = static_cast<size_t>(fields[2].data() - line.data());
        return Fail<LogFields>(error, "trailing text " + Quoted(line.substr(trailing)) + " after the frame");
    }
    return LogFields{seconds * 1000000 + fraction, fields[0], fields[1]};
}

// An extended identifier with the error flag: "20000080#0000000000000000".
bool IsErrorFrameText(Text frame) {
    // The '#' at index 8 guarantees eight characters before it, so frame[i] below stays in range.
    if (frame.find('#') != kExtendedIdDigits) return false;
    uint32_t id = 0;
    for (size_t i = 0; i < kExtendedIdDigits; ++i) {
        const int digit = HexDigit(frame[i]);
        if (digit < 0) return false;
        id = id << 4 | static_cast<uint32_t>(digit);
    }
    // The flag must be set and no bit above it: 20000080 passes, while A0000080 does not and is
    // left for ParseFrame to refuse.
    return (id & kErrorFrameFlag) != 0 && (id & ~(kErrorFrameFlag | kCanExtendedIdMax)) == 0;
}

}  // namespace

std::string InterfaceName(size_t number) {
    return "tqr" + std::to_string(number);
}

std::optional<ParsedId> ParseIdText(const std::string& text, std::string* error) {
    return ParseId(text, error);
}

std::optional<CANMessage> ParseFrameText(const std::string& text, std::string* error) {
    return ParseFrame(text, error);
}

std::string FormatFrameText(const CANMessage& message) {
    char text[64];
    const bool extended = message.IDE != 0;
    // The padding keeps the kind of identifier readable: 0x80 is written 080 when standard and
    // 00000080 when extended, and ParseId tells them apart by length. The longest result, 8
    // digits, '#' and 16 data digits, fits the buffer easily.
    int length = std::snprintf(text, sizeof(text), extended ? "%08" PRIX32 "#" : "%03" PRIX32 "#", message.ID);
    if (message.RTR != 0) {
        text[length++] = 'R';
        // Lengths of 0 or above 8 are left out, as ParseFrame takes one digit up to 8 at most.
        if (message.DLC > 0 && message.DLC <= kMaxDataBytes) text[length++] = static_cast<char>('0' + message.DLC);
        return std::string(text, static_cast<size_t>(length));
    }
    const size_t count = message.DLC < kMaxDataBytes ? message.DLC : kMaxDataBytes;
    for (size_t i = 0; i < count; ++i) {
        length += std::snprintf(text + length, sizeof(text) - static_cast<size_t>(length), "%02X", message.Data[i]);
    }
    return std::string(text, static_cast<size_t>(length));
}

std::string FormatLogLine(int64_t microseconds, const std::string& interfaceName, const CANMessage& message) {
    char stamp[48];
    // The remainder is padded to six digits: 1700000000000042 gives (1700000000.000042), where an
    // unpadded 42 would read back as 420000 microseconds.
    std::snprintf(stamp, sizeof(stamp), "(%" PRId64 ".%06" PRId64 ") ", microseconds / 1000000, microseconds % 1000000);
    return stamp + interfaceName + " " + FormatFrameText(message);
}

std::optional<LogRecord> ParseLogLine(const std::string& line, std::string* error) {
    const auto fields = SplitLogLine(line, error);
    if (!fields) return std::nullopt;
    const auto message = ParseFrame(fields->frame, error);
    if (!message) return std::nullopt;
    // Copies the interface name out of line, so the record does not depend on it afterwards.
    return LogRecord{fields->microseconds, std::string(fields->interfaceName), *message};
}

LogLineKind ClassifyLogLine(const std::string& line, LogRecord& record, std::string* error) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return LogLineKind::kBlankOrComment;
    const auto fields = SplitLogLine(line, error);
    if (!fields) return LogLineKind::kBad;
    // Must come before ParseFrame, which would refuse such an identifier as above 1FFFFFFF and
    // turn a line to skip into a bad one.
    if (IsErrorFrameText(fields->frame)) return LogLineKind::kErrorFrame;
    const auto message = ParseFrame(fields->frame, error);
    if (!message) return LogLineKind::kBad;
    // Filled once nothing can fail any more, so for every other kind of line record keeps its old
    // contents.
    record.microseconds = fields->microseconds;
    record.interfaceName.assign(fields->interfaceName);
    record.message = *message;
    return LogLineKind::kFrame;
}

}  // namespace tqr7300::tool
