// Lenient hexadecimal text parser shared by both programs.
#pragma once

#include <cstdint>

// Reads a text as a hexadecimal number and never fails:
// - letters are taken in either case;
// - a character that is not a hexadecimal digit (a blank, 'x', '-', 'G', ...)
//   adds nothing but still occupies its position;
// - the character at position k of an n-character text weighs 16^(n-1-k) in
//   32-bit arithmetic, so only the last eight positions can contribute;
// - the sum wraps at 32 bits and is returned as a signed value;
// - an empty text, or a null pointer, gives 0.
// Examples: "7FF" and "7ff" give 0x7FF, "0x1A" gives 0x1A, "1 2" gives 0x102,
// "123456789" gives 0x23456789, "FFFFFFFF" gives -1.
std::int32_t HexTextToValue(const char* text);
