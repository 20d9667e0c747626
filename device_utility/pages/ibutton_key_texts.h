// How the "iButton" page shows and takes an 8-byte key record: byte 0 the
// family code, bytes 1 .. 6 the serial number (byte 1 leftmost), byte 7 the
// CRC, each as two upper-case hexadecimal digits.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>

constexpr int kIButtonKeySize = 8;
constexpr int kIButtonFamilyByte = 0;
constexpr int kIButtonFirstSerialByte = 1;
constexpr int kIButtonSerialSize = 6;
constexpr int kIButtonCrcByte = 7;

// One byte as "%02X".
CString IButtonByteText(std::uint8_t value);
// Bytes 1 .. 6 as six pairs separated by single blanks.
CString IButtonSerialText(const std::uint8_t* key);
// A lower-row text as one key byte: the low 8 bits of its hexadecimal value.
std::uint8_t IButtonByteOfText(const char* text);
