// The lines of the receive log: received messages and the time suffix of
// transmit results.
#pragma once

#include "can_library.h"
#include "dialog_kit/dialog_kit.h"

// The receive log never holds more lines than this; the oldest goes first.
constexpr int kReceiveLogMaxLines = 15;

// "hh:mm:ss:mmm => ID:0x<id> IDE:0x.. RTR:0x.. DLC:0x.. 0x.. ... \r\n": the
// fields exactly as the library stored them, then as many data bytes as the
// DLC says but never more than the record holds (8).
CString FormatReceivedLine(const CANMessage& message, const SYSTEMTIME& takenAt);

// " (hh:mm:ss:mmm)\r\n", appended to every transmit result.
CString FormatTransmitTimeSuffix(const SYSTEMTIME& time);
