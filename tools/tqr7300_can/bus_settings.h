// Bus speeds by name and acceptance filters as ID:MASK, turned into what
// the library's speed and filter requests take.
#pragma once

#include "can_library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

struct SpeedName {
    const char* name;  // "500k"
    uint32_t bitsPerSecond;
    uint32_t code;  // TQR7300_CAN_SetCANSpeed's speed code
};

// Every rate the adapter's speed codes offer, slowest first.
const std::vector<SpeedName>& SpeedNames();
// "500k", "500K", "500000" or "1M"; nullopt for a rate without a code.
std::optional<uint32_t> ParseSpeed(const std::string& text);
// "12.5k, 16k, ..., 1M" for messages and help.
std::string SpeedList();

// The adapter has 14 filter banks; a message passes when any active bank
// passes it.
constexpr uint32_t kFilterBankCount = 14;

// "ID:MASK": a message passes when its identifier agrees with ID in every
// bit set in MASK. ID written with up to three digits matches standard
// frames only, with four to eight digits extended frames only; data and
// remote frames alike. The bank is one 32-bit identifier-mask bank.
std::optional<CANFilter> ParseFilter(const std::string& text, uint32_t bank, std::string* error);

// What the banks are programmed with for the given filters: one bank per
// filter in order, then the remaining banks switched off. No filters at all:
// bank 0 passes everything.
std::vector<CANFilter> FilterBanks(const std::vector<CANFilter>& filters);

}  // namespace tqr7300::tool
