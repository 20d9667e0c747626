/*
 * Turns a client's bytes into requests in two separate steps. The splitter keeps state between
 * calls and hands out finished lines. ParseSlcanLine keeps none: it looks the first letter up in a
 * table of command shapes or, for the four frame letters, decodes identifier, length and data. A
 * line that does not fit its form exactly becomes kMalformed as a whole, so a caller never gets a
 * half-filled request.
 */
#include "slcan_line.h"

#include "can_ids.h"

#include <optional>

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
        // Each digit moves the earlier ones up four bits: "1F3" goes through 0x1 and 0x1F to
        // 0x1F3. Eight digits fill the 32 bits exactly, so the size check above is what keeps bits
        // from being shifted out.
        value = value << 4 | *digit;
    }
    return value;
}

SlcanRequest Malformed() {
    // The default kind is kMalformed, so a fresh request carries nothing of the line that was
    // refused.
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
    // The size is compared first, so missing and surplus digits are both refused: "s031C" has five
    // characters and gives 0x031C.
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
    // Letter, identifier and length digit are the least a frame needs: 5 characters for t and r,
    // 10 for T and R. This keeps the substr and index calls below inside the line.
    if (line.size() < 1 + idDigits + 1) return Malformed();
    const auto id = HexValue(line.substr(1, idDigits));
    // The digits can express more than an identifier may hold: "t8000" asks for 0x800, one above
    // the largest 11-bit identifier, and is refused rather than cut.
    if (!id || *id > (extended ? kCanExtendedIdMax : kCanStandardIdMax)) return Malformed();
    const char lengthDigit = line[1 + idDigits];
    if (lengthDigit < '0' || lengthDigit > '0' + static_cast<int>(kMaxDataLength)) return Malformed();
    const auto length = static_cast<uint32_t>(lengthDigit - '0');
    const std::string_view data = line.substr(1 + idDigits + 1);
    // The data must match the length digit exactly: "t1232AABB" has length 2 and four digits. A
    // remote frame keeps its length code but brings no data, so "r1234" is complete.
    if (data.size() != (remote ? 0 : 2 * length)) return Malformed();

    SlcanRequest request = Of(SlcanKind::kFrame);
    CANMessage& frame = request.frame;
    frame.IDE = extended ? 1 : 0;
    frame.RTR = remote ? 1 : 0;
    frame.ID = *id;
    frame.DLC = static_cast<uint16_t>(length);
    // The length check above keeps i below 8. "AABB" fills Data[0] with 0xAA and Data[1] with
    // 0xBB.
    for (size_t i = 0; i < data.size() / 2; ++i) {
        const auto byte = HexValue(data.substr(2 * i, 2));
        if (!byte) return Malformed();
        frame.Data[i] = static_cast<uint8_t>(*byte);
    }
    return request;
}

// Every command but the frames: its letter and what follows it.
enum class Argument { kNone, kDigit, kFourHex, kEightHex };
struct CommandShape {
    char letter;
    SlcanKind kind;
    Argument argument;
};
// Letters are case-sensitive: S and s, V and v, M and m are different commands. The frame letters
// are not here because their line length depends on the length digit.
constexpr CommandShape kCommandShapes[] = {
    {'O', SlcanKind::kOpen, Argument::kNone},
    {'L', SlcanKind::kListenOnly, Argument::kNone},
    {'C', SlcanKind::kClose, Argument::kNone},
    {'F', SlcanKind::kStatusFlags, Argument::kNone},
    {'V', SlcanKind::kVersion, Argument::kNone},
    {'v', SlcanKind::kFirmwareVersion, Argument::kNone},
    {'N', SlcanKind::kSerialNumber, Argument::kNone},
    {'P', SlcanKind::kPoll, Argument::kNone},
    {'A', SlcanKind::kPollAll, Argument::kNone},
    {'S', SlcanKind::kSpeed, Argument::kDigit},
    {'Z', SlcanKind::kTimestamps, Argument::kDigit},
    {'X', SlcanKind::kAutoPoll, Argument::kDigit},
    {'Q', SlcanKind::kAutoStart, Argument::kDigit},
    {'U', SlcanKind::kLineBaud, Argument::kDigit},
    {'s', SlcanKind::kBitTiming, Argument::kFourHex},
    {'W', SlcanKind::kRegisterWrite, Argument::kFourHex},
    {'M', SlcanKind::kAcceptanceCode, Argument::kEightHex},
    {'m', SlcanKind::kAcceptanceMask, Argument::kEightHex},
};

}  // namespace

SlcanRequest ParseSlcanLine(std::string_view line) {
    // The splitter also leaves the text empty for an overlong line, so a caller has to look at
    // Line::overlong first, or that line would pass as kEmpty.
    if (line.empty()) return Of(SlcanKind::kEmpty);
    if (line.size() > kSlcanMaxLineLength) return Malformed();
    const char letter = line[0];
    for (const CommandShape& shape : kCommandShapes) {
        if (shape.letter != letter) continue;
        switch (shape.argument) {
            case Argument::kNone:
                return line.size() == 1 ? Of(shape.kind) : Malformed();
            case Argument::kDigit:
                return WithDigit(shape.kind, line);
            case Argument::kFourHex:
                return WithHex(shape.kind, line, 4);
            case Argument::kEightHex:
                return WithHex(shape.kind, line, 8);
        }
    }
    if (letter == 't' || letter == 'T' || letter == 'r' || letter == 'R') return FrameLine(line);
    return Malformed();
}

// partial_ and dropping_ outlive the call, so a line may arrive in pieces: "t12" and then "30\r"
// gives one line, "t1230".
void SlcanLineSplitter::Feed(const char* bytes, size_t count, std::vector<Line>& lines) {
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // An overlong line was reported when it crossed the limit, so its end only switches
            // dropping off. After CR LF, the LF finds partial_ empty and adds an empty line.
            if (!dropping_) lines.push_back({partial_, false});
            partial_.clear();
            dropping_ = false;
            continue;
        }
        if (dropping_) continue;
        // A line of exactly 64 characters still passes; the 65th character before a line end trips
        // this.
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
