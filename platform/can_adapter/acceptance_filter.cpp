/*
 * Decides whether a bus message passes the programmed filter banks. Accepts tries the active banks
 * in turn and stops at the first match; BankMatches packs the message into a 32-bit or 16-bit
 * word, as the bank's scale asks, and compares it in list or mask mode. The packed words must keep
 * the bit layout in which the banks' ID and MaskID are written, or the comparisons lose their
 * meaning.
 */
#include "acceptance_filter.h"

namespace tqr7300::can_adapter {
namespace {

constexpr uint32_t kExtendedLowBits = 18;  // EXID: the identifier's low 18 bits

uint16_t Low16(uint32_t word) {
    return static_cast<uint16_t>(word & 0xFFFF);
}
uint16_t High16(uint32_t word) {
    return static_cast<uint16_t>(word >> 16);
}

// The XOR leaves a 1 where the bits differ and the mask keeps those that count, so a mask of 0
// matches everything.
bool MaskMatch(uint32_t value, uint32_t id, uint32_t mask) {
    return ((value ^ id) & mask) == 0;
}

}  // namespace

uint32_t FilterWord32(const BusMessage& message) {
    uint32_t word;
    if (message.extended) {
        // STID and EXID side by side form the 29-bit identifier.
        word = (message.id & kExtendedIdMask) << 3 | 0x4;
    } else {
        // Identifier 0x123 becomes 0x24600000; the bits of the extended part and the IDE bit stay
        // 0.
        word = (message.id & kStandardIdMask) << 21;
    }
    if (message.remote) word |= 0x2;
    return word;
}

uint16_t FilterWord16(const BusMessage& message) {
    uint32_t standardPart;
    uint32_t extendedTop = 0;
    if (message.extended) {
        const uint32_t id = message.id & kExtendedIdMask;
        // Only the top 14 of the 29 bits fit: 11 here and 3 below. Identifiers that differ only in
        // their low 15 bits therefore look the same to a 16-bit filter.
        standardPart = id >> kExtendedLowBits;
        extendedTop = (id >> 15) & 0x7;
    } else {
        standardPart = message.id & kStandardIdMask;
    }
    uint32_t word = standardPart << 5 | extendedTop;
    if (message.remote) word |= 0x10;
    if (message.extended) word |= 0x08;
    return static_cast<uint16_t>(word);
}

bool BankMatches(const FilterBank& bank, const BusMessage& message) {
    if (bank.scale32) {
        const uint32_t word = FilterWord32(message);
        // In list mode the mask field holds a second identifier, and the whole word must be equal,
        // IDE and RTR bits included.
        if (bank.listMode) return word == bank.id || word == bank.mask;
        return MaskMatch(word, bank.id, bank.mask);
    }
    // Two 16-bit filters: the low halves of ID and MaskID form the first,
    // the high halves the second. In list mode all four halves are
    // identifiers.
    const uint16_t word = FilterWord16(message);
    if (bank.listMode) {
        return word == Low16(bank.id) || word == Low16(bank.mask) || word == High16(bank.id) ||
               word == High16(bank.mask);
    }
    return MaskMatch(word, Low16(bank.id), Low16(bank.mask)) || MaskMatch(word, High16(bank.id), High16(bank.mask));
}

bool AcceptanceFilter::Program(uint32_t number, const FilterBank& bank) {
    if (number >= kBankCount) return false;
    banks_[number] = bank;
    return true;
}

bool AcceptanceFilter::AnyActive() const {
    for (const FilterBank& bank : banks_) {
        if (bank.active) return true;
    }
    return false;
}

bool AcceptanceFilter::Accepts(const BusMessage& message) const {
    if (!AnyActive()) return true;
    for (const FilterBank& bank : banks_) {
        if (bank.active && BankMatches(bank, message)) return true;
    }
    return false;
}

}  // namespace tqr7300::can_adapter
