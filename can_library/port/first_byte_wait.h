// How long a read waits for its first byte under a line's time-outs, with
// the meaning the Win32 time-outs give them. Both ports bound their reads by
// it: the POSIX port has no driver time-outs, and Wine leaves an overlapped
// read pending where Windows would return at once.
#pragma once

#include "port/port.h"

#include <cstdint>

namespace tqr7300::port {

// MAXDWORD interval and zero totals: return at once (0). All zero: wait for
// a byte without limit (kWaitNoLimit). Otherwise the total for one byte,
// multiplier plus constant, at most 0x7FFFFFFF.
constexpr uint32_t FirstByteWaitMs(const SerialTimeouts& t) {
    constexpr uint32_t kMaxDword = 0xFFFFFFFFu;
    if (t.readInterval == kMaxDword && t.readTotalMultiplier == 0 && t.readTotalConstant == 0) return 0;
    const uint64_t total = static_cast<uint64_t>(t.readTotalMultiplier) + t.readTotalConstant;
    if (total == 0) return kWaitNoLimit;
    return total > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<uint32_t>(total);
}

}  // namespace tqr7300::port
