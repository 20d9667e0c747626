/*
 * Formats key bytes as hexadecimal text and turns typed text back into a byte.
 */
#include "ibutton_key_texts.h"

#include "hex_text.h"

CString IButtonByteText(std::uint8_t value) {
    CString text;
    text.Format("%02X", value);
    return text;
}

CString IButtonSerialText(const std::uint8_t* key) {
    // The key must have at least 7 readable bytes, as s[5] is key[6].
    const std::uint8_t* s = key + kIButtonFirstSerialByte;
    CString text;
    text.Format("%02X %02X %02X %02X %02X %02X", s[0], s[1], s[2], s[3], s[4], s[5]);
    return text;
}

std::uint8_t IButtonByteOfText(const char* text) {
    // A parsed value of 0x1A5 becomes 0xA5.
    return static_cast<std::uint8_t>(HexTextToValue(text) & 0xFF);
}
