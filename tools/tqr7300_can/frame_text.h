// The compact text form of CAN frames used by candump-style tools
// ("123#11223344", "1F334455#00", "123#R") and the candump log line
// "(seconds.microseconds) interface frame".
#pragma once

#include "can_ids.h"
#include "can_library.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tqr7300::tool {

// The interface name in printed lines and logs, as candump shows can0.
constexpr const char* kInterfaceName = "tqr0";
// The name of the adapter given with the Nth --port (0: tqr0, 1: tqr1 ...).
std::string InterfaceName(size_t number);

// Identifiers written with up to three hexadecimal digits are standard
// (11 bits), with four to eight digits extended (29 bits); the same rule
// holds for frames and filters.
constexpr size_t kStandardIdDigits = 3;
constexpr size_t kExtendedIdDigits = 8;

struct ParsedId {
    uint32_t value = 0;
    bool extended = false;
};

// Hexadecimal identifier text; nullopt (with `error` set) when it is empty,
// not hexadecimal, too long or beyond its kind's range.
std::optional<ParsedId> ParseIdText(const std::string& text, std::string* error);

// "ID#DATA", "ID#R" or "ID#Rn" (remote frame of length n). Data bytes are
// two hexadecimal digits each, at most eight; a dot may stand between two
// bytes ("11.22"), nowhere else.
// The result is ready for sending: IDE and RTR are 0 or 1.
std::optional<CANMessage> ParseFrameText(const std::string& text, std::string* error);

// The compact form of a message as sent or as received. A received record
// carries the adapter's bytes (0x04 extended, 0x02 remote), so any non-zero
// IDE or RTR counts as set.
std::string FormatFrameText(const CANMessage& message);

// One frame line of a candump log.
struct LogRecord {
    int64_t microseconds = 0;  // since the epoch
    std::string interfaceName;
    CANMessage message{};
};

// "(1700000000.123456) tqr0 123#11223344" without the line end.
std::string FormatLogLine(int64_t microseconds, const std::string& interfaceName, const CANMessage& message);
// A frame line; nullopt with `error` saying why for anything else. Time
// stamps have at most 12 digits of seconds, so every one fits in
// microseconds.
std::optional<LogRecord> ParseLogLine(const std::string& line, std::string* error);

// What a player does with one line of a candump log, as can-utils' player
// does: sends a frame; skips a blank line, a "#" comment and an error frame
// (identifier with the error flag 20000000); refuses anything else.
enum class LogLineKind { kFrame, kBlankOrComment, kErrorFrame, kBad };
// `record` is filled for kFrame, `error` for kBad.
LogLineKind ClassifyLogLine(const std::string& line, LogRecord& record, std::string* error);

}  // namespace tqr7300::tool
