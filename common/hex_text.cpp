#include "hex_text.h"

#include <cstring>

namespace {

// Digit value of one character, or -1 for a character that is no hex digit.
int HexDigitValue(char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (c == '\0') {
        return -1;
    }
    const char* found = std::strchr(kDigits, c);
    return found ? static_cast<int>(found - kDigits) : -1;
}

}  // namespace

std::int32_t HexTextToValue(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const std::size_t length = std::strlen(text);
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < length; ++k) {
        const std::size_t shifts = length - 1 - k;
        // 1 shifted left by 4 that many times: from eight shifts on, every
        // bit has left the 32-bit word and the weight is 0.
        const std::uint32_t weight = shifts >= 8 ? 0u : (1u << (4u * shifts));
        const int digit = HexDigitValue(text[k]);
        if (digit > 0) {
            sum += static_cast<std::uint32_t>(digit) * weight;
        }
    }
    return static_cast<std::int32_t>(sum);
}
