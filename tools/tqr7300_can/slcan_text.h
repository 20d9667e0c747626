// What the slcan bridge writes to its client: frame lines, status flags and
// the fixed answers. Every answer ends in CR (never LF); an error is BEL
// alone. No I/O.
#pragma once

#include "can_library.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tqr7300::tool {

constexpr const char* kSlcanOk = "\r";
constexpr const char* kSlcanError = "\a";

// Time stamps count milliseconds from 0 to 59999 and wrap, as on the
// adapters whose protocol this is.
constexpr uint32_t kSlcanStampWrap = 60000;

// The longest frame line, without and with a time stamp, without its CR
// (an extended frame with eight bytes). The kernel's slcan drops lines over 33.
constexpr size_t kSlcanFrameLineMax = 26;
constexpr size_t kSlcanStampedLineMax = 30;

// A received message as "t1232AABB\r", "T1F3344550\r", "r1234\r" or
// "R1F3344552\r"; with `stampMs`, four hex digits of it before the CR. The
// record is as the library delivers it: any non-zero IDE or RTR counts as
// set (the adapter reports 0x04 and 0x02), the identifier is cut to its
// kind's width, and a length code above 8 means 8 bytes, as in CAN 2.0.
std::string FormatSlcanFrame(const CANMessage& message, std::optional<uint32_t> stampMs);

// The stamp of a message that arrived `milliseconds` after any fixed start.
uint32_t SlcanStamp(uint64_t milliseconds);

// Status flags, bit by bit as the protocol numbers them.
namespace slcan_flags {
constexpr uint8_t kReceiveQueueFull = 0x01;
constexpr uint8_t kTransmitQueueFull = 0x02;
constexpr uint8_t kErrorWarning = 0x04;
constexpr uint8_t kDataOverrun = 0x08;
constexpr uint8_t kErrorPassive = 0x20;
constexpr uint8_t kArbitrationLost = 0x40;
constexpr uint8_t kBusError = 0x80;
}  // namespace slcan_flags

// "F" and two hex digits, CR: "F00\r".
std::string FormatSlcanFlags(uint8_t flags);

// "V0108\r" (decimal digits, as clients parse them), "v0108\r" (hex) from a
// version major.minor; each part cut to two digits.
std::string FormatSlcanVersion(int32_t major, int32_t minor);
std::string FormatSlcanFirmwareVersion(int32_t major, int32_t minor);

}  // namespace tqr7300::tool
