/*
 * Converts the "Tracker" page's values between their numeric and text forms: codes into display
 * texts, combo selections into values, typed text into address bytes and a port number. It also
 * takes strings out of character buffers and shortens strings to a size limit without splitting a
 * character. The choice tables serve both directions: a value is searched for to find its text,
 * while a selection is used directly as an index, so a combo must list its items in table order.
 * No function keeps state between calls, and unlisted or malformed input yields a fallback instead
 * of an error.
 */
#include "tracker_values.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace tracker {

namespace {

// Returns a pointer into the caller's table, or null if no entry matches; with duplicate values
// the first entry wins.
template <std::size_t N>
const Choice* FindChoice(const std::array<Choice, N>& choices, std::int32_t value) {
    for (const Choice& choice : choices) {
        if (choice.value == value) return &choice;
    }
    return nullptr;
}

// The item's text, or "Undefined" for a value outside the list.
template <std::size_t N>
std::string ChoiceText(const std::array<Choice, N>& choices, std::int32_t value) {
    const Choice* choice = FindChoice(choices, value);
    return choice != nullptr ? choice->text : "Undefined";
}

// The item's text, or the number itself with `suffix`.
template <std::size_t N>
std::string ChoiceOrNumberText(const std::array<Choice, N>& choices, std::int32_t value, const char* suffix) {
    if (const Choice* choice = FindChoice(choices, value)) return choice->text;
    // An unlisted 45 with the suffix " Second" reads "45 Second".
    return std::to_string(value) + suffix;
}

template <typename Table>
bool IsIndexOf(const Table& table, int selection) {
    // The sign test catches -1, which a combo box reports when nothing is selected.
    return selection >= 0 && static_cast<std::size_t>(selection) < table.size();
}

}  // namespace

std::string SwitchText(std::int32_t state) {
    return ChoiceText(kSwitchChoices, state);
}

std::string TrackerModeText(std::int32_t mode) {
    return ChoiceText(kTrackerModeChoices, mode);
}

std::string ActivationTimeText(std::int32_t seconds) {
    return ChoiceOrNumberText(kActivationTimeChoices, seconds, " Second");
}

std::string SendPeriodText(std::int32_t seconds) {
    return ChoiceOrNumberText(kSendPeriodChoices, seconds, " Second");
}

std::string AccelerationForceText(std::int32_t code) {
    return ChoiceOrNumberText(kAccelerationForceChoices, code, "");
}

std::u16string TiltAngleText(std::int32_t code) {
    for (const AngleChoice& choice : kTiltAngleChoices) {
        if (choice.value == code) return choice.text;
    }
    const std::string digits = std::to_string(code);
    // The digits and a possible minus sign are ASCII, so widening each char gives valid UTF-16.
    return std::u16string(digits.begin(), digits.end());
}

std::string SmsCodingTypeText(std::int32_t type) {
    // The box names the first coding in full; the combo just "ASCII".
    if (type == 0) return "ASCII Code";
    if (type == 1) return "Unicode";
    return "Undefined";
}

// A selection outside the table, such as -1, gives a fixed 60, not the table's first entry as in
// AccelerationForceCode.
std::int32_t ActivationTimeSeconds(int selection) {
    return IsIndexOf(kActivationTimeChoices, selection)
               ? kActivationTimeChoices[static_cast<std::size_t>(selection)].value
               : 60;
}

std::int32_t SendPeriodSeconds(int selection) {
    return IsIndexOf(kSendPeriodChoices, selection) ? kSendPeriodChoices[static_cast<std::size_t>(selection)].value : 1;
}

std::uint8_t AccelerationForceCode(int selection) {
    const auto& choices = kAccelerationForceChoices;
    // The result is one byte, so the table's values must lie within 0 to 255.
    return static_cast<std::uint8_t>(IsIndexOf(choices, selection) ? choices[static_cast<std::size_t>(selection)].value
                                                                   : choices[0].value);
}

std::uint8_t TiltAngleCode(int selection) {
    const auto& choices = kTiltAngleChoices;
    return static_cast<std::uint8_t>(IsIndexOf(choices, selection) ? choices[static_cast<std::size_t>(selection)].value
                                                                   : choices[0].value);
}

// Parsing stops at the first mismatch and keeps the fields already read, leaving the rest 0:
// "10.5.x" gives 10, 5, 0, 0. Text after the fourth number is ignored.
std::array<std::uint8_t, 4> AddressFieldsFromText(const std::string& text) {
    std::array<std::uint8_t, 4> fields = {0, 0, 0, 0};
    std::size_t at = 0;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        // Every field but the first must follow a dot.
        if (field > 0) {
            if (at >= text.size() || text[at] != '.') break;
            ++at;
        }
        // Like %d: blanks, an optional sign, then at least one digit.
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative = text[at] == '-';
            ++at;
        }
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) break;
        // Only the low 8 bits count, so the number may wrap as it grows.
        std::uint32_t number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            number = number * 10u + static_cast<std::uint32_t>(text[at] - '0');
            ++at;
        }
        // Unsigned negation wraps by definition, so "-1" becomes 0xFFFFFFFF and its field 255.
        // Likewise "300" is stored as 300 - 256 = 44.
        if (negative) number = 0u - number;
        fields[field] = static_cast<std::uint8_t>(number & 0xFFu);
    }
    return fields;
}

// Text without leading digits gives 0, and anything after the digits is ignored, so "80abc" gives
// 80. The limits are those of a 32-bit integer, not of a port: "70000" comes back as 70000.
std::int32_t PortFromText(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Out-of-range numbers stop at the nearest 32-bit limit.
    constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Capping at every digit keeps the next multiplication by 10 within 64 bits, however many
        // digits follow.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[at] - '0'), kLimit);
        ++at;
    }
    // The cap is 2147483648, which only a negative number may reach in full; a positive one is
    // lowered to 2147483647.
    const std::int64_t value = negative ? -magnitude : std::min<std::int64_t>(magnitude, kLimit - 1);
    return static_cast<std::int32_t>(value);
}

// A buffer without a zero gives all `size` characters; the length test comes first so that nothing
// beyond the buffer is read.
std::string TextInBuffer(const char* buffer, std::size_t size) {
    std::size_t length = 0;
    while (length < size && buffer[length] != '\0') ++length;
    return std::string(buffer, length);
}

std::u16string TextInBuffer(const char16_t* buffer, std::size_t size) {
    std::size_t length = 0;
    while (length < size && buffer[length] != u'\0') ++length;
    return std::u16string(buffer, length);
}

// For the three bytes 61 C3 A9 and a limit of 2, the byte at 2 is a continuation, so the cut moves
// back to 1 and only the first character remains.
std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that would be cut.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
    return text.substr(0, cut);
}

// `maxUnits` counts 16-bit units, not characters. One step back is enough, since a pair has just
// two units: a letter and a pair cut at 2 leave the letter.
std::u16string CutUtf16(const std::u16string& text, std::size_t maxUnits) {
    if (text.size() <= maxUnits) return text;
    std::size_t cut = maxUnits;
    // Keep a surrogate pair whole: drop its first half if the second is cut.
    if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;
    return text.substr(0, cut);
}

}  // namespace tracker
