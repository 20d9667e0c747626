// The adapter's 14 acceptance filter banks, interpreted the way a bxCAN-style
// controller does. README.md describes how the host's ID and MaskID words
// map onto the banks' registers.
#pragma once

#include "bus_message.h"
#include "protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tqr7300::can_adapter {

struct FilterBank {
    uint32_t id = 0;        // first register word (the host's ID)
    uint32_t mask = 0;      // second register word (the host's MaskID)
    bool listMode = false;  // false: identifier-mask, true: identifier-list
    bool scale32 = false;   // true: one 32-bit filter, false: two 16-bit filters
    bool active = false;
};

// The message as the 32-bit filter registers see it:
// STID in bits 31..21, EXID in bits 20..3, IDE bit 2, RTR bit 1.
uint32_t FilterWord32(const BusMessage& message);
// The message as the 16-bit filter registers see it:
// STID in bits 15..5, RTR bit 4, IDE bit 3, EXID[17:15] in bits 2..0.
uint16_t FilterWord16(const BusMessage& message);

class AcceptanceFilter {
public:
    static constexpr size_t kBankCount = can::kFilterBankCount;

    // False when `number` is not a bank.
    bool Program(uint32_t number, const FilterBank& bank);
    const FilterBank& Bank(size_t number) const { return banks_[number]; }
    bool AnyActive() const;
    // A message passes when any active bank matches it. With no bank active
    // the adapter passes everything, so a fresh adapter shows all traffic.
    bool Accepts(const BusMessage& message) const;

private:
    std::array<FilterBank, kBankCount> banks_{};
};

bool BankMatches(const FilterBank& bank, const BusMessage& message);

}  // namespace tqr7300::can_adapter
