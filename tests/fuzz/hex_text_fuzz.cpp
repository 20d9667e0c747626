// HexTextToValue against its rule, restated here independently: the text is
// read up to its terminating NUL; only its last eight characters can count;
// each hexadecimal digit (either case) is a digit, every other character is
// a digit worth nothing; the number wraps at 32 bits and is returned signed.
#include "hex_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// 0..15 for a hexadecimal digit, 0 for any other character: it still takes
// its place, it only adds nothing there.
uint32_t PlaceValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10u;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10u;
    return 0;
}

// Horner's rule over the last eight characters: shifting the sum left by a
// place each step drops everything that came before them.
uint32_t Reference(const std::string& text) {
    const size_t first = text.size() > 8 ? text.size() - 8 : 0;
    uint32_t sum = 0;
    for (size_t i = first; i < text.size(); ++i) sum = sum * 16u + PlaceValue(static_cast<unsigned char>(text[i]));
    return sum;
}

void Fail(const char* what, const std::string& text, int32_t got, uint32_t expected) {
    std::fprintf(stderr, "HexTextToValue: %s for a text of %zu characters: got 0x%08X, expected 0x%08X\n", what,
                 text.size(), static_cast<unsigned>(got), static_cast<unsigned>(expected));
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser takes C strings: the text ends at the first NUL byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    const int32_t value = HexTextToValue(text.c_str());
    const uint32_t expected = Reference(text);
    if (static_cast<uint32_t>(value) != expected) Fail("wrong value", text, value, expected);

    // Whatever stands before the last eight characters changes nothing.
    const std::string longer = "F0f0-x " + text;
    if (text.size() >= 8 && HexTextToValue(longer.c_str()) != value) {
        Fail("leading characters counted", longer, HexTextToValue(longer.c_str()), expected);
    }
    return 0;
}
