// The four general-purpose lines of each direction as the "GPIO" page sends
// and shows them: one 8-bit mask, bit n-1 for line n, a set bit meaning high.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>

constexpr int kGpioLineCount = 4;

// The output mask from the selections of the four output combos (line 1
// first): a selection other than 0 ("High", or none at all) sets the bit.
std::uint8_t GpoMaskOfSelections(const int (&selections)[kGpioLineCount]);

// "GPO 1 : High", "GPI 4 : Low", ...: `direction` is "GPO" or "GPI", line
// numbers count from 1.
CString GpioLineText(const char* direction, int line, bool high);

// Whether line `line` (from 1) is high in a mask; bits 4 .. 7 are ignored.
bool IsGpioLineHigh(std::uint8_t mask, int line);
