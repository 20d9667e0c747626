// Ways the emulated adapter can misbehave when it answers a request, so that
// tests can stage every failure the library must survive.
#pragma once

#include <optional>
#include <string>

namespace tqr7300::can_adapter {

enum class FaultMode {
    kNone,         // answer correctly
    kNoReply,      // carry the request out, send nothing back
    kNegative,     // refuse: acknowledgement byte 0 (error query: 0xFF, command error)
    kWrongLength,  // reply with two data bytes instead of one
    kBadChecksum,  // reply with a checksum that does not match
    kGarbage,      // send bytes that belong to no frame, then the correct reply
    kCutOff,       // send the first half of the reply and no end byte
    kHangUp,       // hang up the line (close the device) instead of replying
};

const char* FaultModeName(FaultMode mode);
std::optional<FaultMode> ParseFaultMode(const std::string& name);
// All names, separated by '|', for help texts.
std::string FaultModeNames();

}  // namespace tqr7300::can_adapter
