// The emulator's flood: reports of ID 0x100 carrying a 32-bit sequence
// number, LSB first, in data bytes 0..3 and its complement in bytes 4..7.
#pragma once

#include "can_library.h"

#include <cstdint>

constexpr uint32_t kFloodId = 0x100;

inline uint32_t SequenceOf(const CANMessage& m) {
    return static_cast<uint32_t>(m.Data[0]) | static_cast<uint32_t>(m.Data[1]) << 8 |
           static_cast<uint32_t>(m.Data[2]) << 16 | static_cast<uint32_t>(m.Data[3]) << 24;
}

inline bool ComplementIntact(const CANMessage& m) {
    for (int i = 0; i < 4; ++i)
        if (static_cast<uint8_t>(~m.Data[i]) != m.Data[4 + i]) return false;
    return true;
}

// A flood report as sent: the flood's ID, 8 bytes, the complement intact.
inline bool IsFloodReport(const CANMessage& m) {
    return m.ID == kFloodId && m.DLC == 8 && ComplementIntact(m);
}
