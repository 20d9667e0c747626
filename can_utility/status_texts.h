// Status box texts of the bus configuration buttons.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>

// The bit rates in speed-code order: the speed combo shows them, and the
// selected index is the code the library takes.
constexpr int kSpeedCount = 16;
extern const char* const kSpeedLabels[kSpeedCount];

// "Set CAN Speed (<label>) success.\r\n" or "... failed!!!\r\n"; empty for
// an index that names no speed (no selection).
CString SpeedStatusText(int speedIndex, bool succeeded);

// The text of a bus error code from the library; "Undefined error!!!\r\n"
// for any code outside 1..9, including the 0 a caller presets.
const char* ErrorCodeText(std::int32_t errorCode);
