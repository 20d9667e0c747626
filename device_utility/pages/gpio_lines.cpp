/*
 * Converts combo selections to an output mask, and a mask's lines to levels and text.
 */
#include "gpio_lines.h"

std::uint8_t GpoMaskOfSelections(const int (&selections)[kGpioLineCount]) {
    std::uint8_t mask = 0;
    for (int i = 0; i < kGpioLineCount; ++i) {
        // Selections {1, 0, -1, 0} set bits 0 and 2, giving 0x05.
        if (selections[i] != 0) {
            mask = static_cast<std::uint8_t>(mask | (1u << i));
        }
    }
    return mask;
}

CString GpioLineText(const char* direction, int line, bool high) {
    CString text;
    text.Format("%s %d : %s", direction, line, high ? "High" : "Low");
    return text;
}

bool IsGpioLineHigh(std::uint8_t mask, int line) {
    return line >= 1 && line <= kGpioLineCount && (mask & (1u << (line - 1))) != 0;
}
