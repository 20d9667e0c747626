// What the simulated MCU reports about itself and never changes.
#pragma once

#include <cstdint>

namespace tqr7300::devsim {

constexpr int32_t kLibraryVersionMajor = 1;
constexpr int32_t kLibraryVersionMinor = 8;
constexpr int32_t kMcuFirmwareVersion = 12;  // shown as QR730R12
constexpr int32_t kIgnitionOn = 1;
constexpr int32_t kNvrPresent = 1;
// 15 digits, the last one the Luhn check digit of the first 14.
constexpr const char kImei[] = "358240051118008";

}  // namespace tqr7300::devsim
