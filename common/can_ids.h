// The identifier ranges of CAN 2.0, shared by the programs and the
// command-line tool. Every bit of each limit is set, so it also masks an
// identifier down to its width.
#pragma once

#include <cstdint>

constexpr std::uint32_t kCanStandardIdMax = 0x7FF;       // 11 bits
constexpr std::uint32_t kCanExtendedIdMax = 0x1FFFFFFF;  // 29 bits
