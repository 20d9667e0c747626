/*
 * Translates between fault modes and the names users type, with one table serving lookup in both
 * directions and the list for help texts.
 */
#include "fault_mode.h"

#include <array>
#include <utility>

namespace tqr7300::can_adapter {
namespace {

// The size must match the number of entries: a spare slot would hold a null name, which the string
// comparison in ParseFaultMode cannot take.
const std::array<std::pair<FaultMode, const char*>, 8> kNames = {{
    {FaultMode::kNone, "none"},
    {FaultMode::kNoReply, "no-reply"},
    {FaultMode::kNegative, "negative"},
    {FaultMode::kWrongLength, "wrong-length"},
    {FaultMode::kBadChecksum, "bad-checksum"},
    {FaultMode::kGarbage, "garbage"},
    {FaultMode::kCutOff, "cut-off"},
    {FaultMode::kHangUp, "hang-up"},
}};

}  // namespace

const char* FaultModeName(FaultMode mode) {
    for (const auto& [value, name] : kNames) {
        if (value == mode) return name;
    }
    // A value outside the table reads as "none".
    return "none";
}

std::optional<FaultMode> ParseFaultMode(const std::string& name) {
    for (const auto& [value, text] : kNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

std::string FaultModeNames() {
    std::string names;
    for (const auto& entry : kNames) {
        if (!names.empty()) names += '|';
        names += entry.second;
    }
    return names;
}

}  // namespace tqr7300::can_adapter
