#include "slcan_line.h"

#include <optional>

#include "can_ids.h"

namespace tqr7300::tool {
namespace {

constexpr size_t kStandardIdDigits = 3;
constexpr size_t kExtendedIdDigits = 8;
constexpr uint32_t kMaxDataLength = 8;

std::optional<uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    return std::nullopt;
}

// Exactly `text`, all hexadecimal digits (at most eight of them).
std::optional<uint32_t> HexValue(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        const auto digit = HexDigit(c);
        if (!digit) return std::nullopt;
        value = value << 4 | *digit;
    }
    return value;
}

SlcanRequest Malformed() {
    return {};
}

SlcanRequest Of(SlcanKind kind, uint32_t value = 0) {
    SlcanRequest request;
    request.kind = kind;
    request.value = value;
    return request;
}

// A command letter and one decimal digit, nothing more.
SlcanRequest WithDigit(SlcanKind kind, std::string_view line) {
    if (line.size() != 2 || line[1] < '0' || line[1] > '9') return Malformed();
    return Of(kind, static_cast<uint32_t>(line[1] - '0'));
}

// A command letter and exactly `digits` hexadecimal digits.
SlcanRequest WithHex(SlcanKind kind, std::string_view line, size_t digits) {
    if (line.size() != 1 + digits) return Malformed();
    const auto value = HexValue(line.substr(1));
    return value ? Of(kind, *value) : Malformed();
}

// tiiiL.., TiiiiiiiiL.., riiiL, RiiiiiiiiL.
SlcanRequest FrameLine(std::string_view line) {
    const char letter = line[0];
    const bool extended = letter == 'T' || letter == 'R';
    const bool remote = letter == 'r' || letter == 'R';
    const size_t idDigits = extended ? kExtendedIdDigits : kStandardIdDigits;
    if (line.size() < 1 + idDigits + 1) return Malformed();
    const auto id = HexValue(line.substr(1, idDigits));
    if (!id || *id > (extended ? kCanExtendedIdMax : kCanStandardIdMax)) return Malformed();
    const char lengthDigit = line[1 + idDigits];
    if (lengthDigit < '0' || lengthDigit > '0' + static_cast<int>(kMaxDataLength)) return Malformed();
    const auto length = static_cast<uint32_t>(lengthDigit - '0');
    const std::string_view data = line.substr(1 + idDigits + 1);
    if (data.size() != (remote ? 0 : 2 * length)) return Malformed();

    SlcanRequest request = Of(SlcanKind::kFrame);
    CANMessage& frame = request.frame;
    frame.IDE = extended ? 1 : 0;
    frame.RTR = remote ? 1 : 0;
    frame.ID = *id;
    frame.DLC = static_cast<uint16_t>(length);
    for (size_t i = 0; i < data.size() / 2; ++i) {
        const auto byte = HexValue(data.substr(2 * i, 2));
        if (!byte) return Malformed();
        frame.Data[i] = static_cast<uint8_t>(*byte);
    }
    return request;
}

}  // namespace

SlcanRequest ParseSlcanLine(std::string_view line) {
    if (line.empty()) return Of(SlcanKind::kEmpty);
    if (line.size() > kSlcanMaxLineLength) return Malformed();
    const bool alone = line.size() == 1;
    switch (line[0]) {
        case 'O':
            return alone ? Of(SlcanKind::kOpen) : Malformed();
        case 'L':
            return alone ? Of(SlcanKind::kListenOnly) : Malformed();
        case 'C':
            return alone ? Of(SlcanKind::kClose) : Malformed();
        case 'F':
            return alone ? Of(SlcanKind::kStatusFlags) : Malformed();
        case 'V':
            return alone ? Of(SlcanKind::kVersion) : Malformed();
        case 'v':
            return alone ? Of(SlcanKind::kFirmwareVersion) : Malformed();
        case 'N':
            return alone ? Of(SlcanKind::kSerialNumber) : Malformed();
        case 'P':
            return alone ? Of(SlcanKind::kPoll) : Malformed();
        case 'A':
            return alone ? Of(SlcanKind::kPollAll) : Malformed();
        case 'S':
            return WithDigit(SlcanKind::kSpeed, line);
        case 'Z': {
            const SlcanRequest request = WithDigit(SlcanKind::kTimestamps, line);
            return request.kind == SlcanKind::kTimestamps && request.value <= 1 ? request : Malformed();
        }
        case 'X':
            return WithDigit(SlcanKind::kAutoPoll, line);
        case 'Q':
            return WithDigit(SlcanKind::kAutoStart, line);
        case 'U':
            return WithDigit(SlcanKind::kLineBaud, line);
        case 's':
            return WithHex(SlcanKind::kBitTiming, line, 4);
        case 'W':
            return WithHex(SlcanKind::kRegisterWrite, line, 4);
        case 'M':
            return WithHex(SlcanKind::kAcceptanceCode, line, 8);
        case 'm':
            return WithHex(SlcanKind::kAcceptanceMask, line, 8);
        case 't':
        case 'T':
        case 'r':
        case 'R':
            return FrameLine(line);
        default:
            return Malformed();
    }
}

void SlcanLineSplitter::Feed(const char* bytes, size_t count, std::vector<Line>& lines) {
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (!dropping_) lines.push_back({partial_, false});
            partial_.clear();
            dropping_ = false;
            continue;
        }
        if (dropping_) continue;
        if (partial_.size() == kSlcanMaxLineLength) {
            lines.push_back({"", true});
            partial_.clear();
            dropping_ = true;
            continue;
        }
        partial_.push_back(c);
    }
}

}  // namespace tqr7300::tool
