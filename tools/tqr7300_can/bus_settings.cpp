/*
 * Turns rate names and ID:MASK text into the numbers the library's requests take, and gives
 * nullopt for text that has none. One rate table serves both the lookup and the printed list, so
 * the two agree. Each filter is parsed on its own into the bank number its caller gives; the list
 * of filters is then filled up with switched-off banks to fourteen.
 */
#include "bus_settings.h"

#include "frame_text.h"

#include <cctype>
#include <cstdlib>

namespace tqr7300::tool {
namespace {

// The bank's 32-bit register layout: standard identifier in bits 31..21,
// extended identifier in bits 31..3, IDE in bit 2, RTR in bit 1.
constexpr uint32_t kStandardShift = 21;
constexpr uint32_t kExtendedShift = 3;
constexpr uint32_t kIdeBit = 0x4;
constexpr uint32_t kModeIdentifierMask = 0;
constexpr uint32_t kScale32Bit = 1;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

const std::vector<SpeedName>& SpeedNames() {
    static const std::vector<SpeedName> names = {
        {"12.5k", 12500, 0},  {"16k", 16000, 1},    {"20k", 20000, 2},    {"25k", 25000, 3},
        {"31.25k", 31250, 4}, {"40k", 40000, 5},    {"50k", 50000, 6},    {"62.5k", 62500, 7},
        {"80k", 80000, 8},    {"100k", 100000, 9},  {"125k", 125000, 10}, {"200k", 200000, 11},
        {"250k", 250000, 12}, {"400k", 400000, 13}, {"500k", 500000, 14}, {"1M", 1000000, 15},
    };
    return names;
}

std::optional<uint32_t> ParseSpeed(const std::string& text) {
    const std::string wanted = Lower(text);
    for (const SpeedName& speed : SpeedNames()) {
        // Both sides are lowered, so "1M" is found as "1m". Digits must match exactly: 500000 is
        // found, 0500000 or a bare 500 is not.
        if (wanted == Lower(speed.name) || wanted == std::to_string(speed.bitsPerSecond)) return speed.code;
    }
    if (wanted == "1000k") return 15;
    return std::nullopt;
}

std::string SpeedList() {
    std::string list;
    for (const SpeedName& speed : SpeedNames()) {
        if (!list.empty()) list += ", ";
        list += speed.name;
    }
    return list;
}

std::optional<CANFilter> ParseFilter(const std::string& text, uint32_t bank, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<CANFilter> {
        if (error) *error = "filter \"" + text + "\": " + why;
        return std::nullopt;
    };
    if (bank >= kFilterBankCount) return fail("the adapter has only 14 filter banks");
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return fail("expected ID:MASK");
    std::string why;
    const auto id = ParseIdText(text.substr(0, colon), &why);
    if (!id) return fail(why);
    const std::string maskText = text.substr(colon + 1);
    if (maskText.empty() || maskText.size() > kExtendedIdDigits) return fail("mask must be 1 to 8 hexadecimal digits");
    // Checked before strtoul, which would accept a sign, leading blanks or 0x and stop quietly at
    // the first bad character.
    for (char c : maskText) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return fail("mask \"" + maskText + "\" is not hexadecimal");
    }
    const uint32_t mask = static_cast<uint32_t>(std::strtoul(maskText.c_str(), nullptr, 16));
    // The limit keeps the shift below within 32 bits: a standard mask of 800 moved up 21 places
    // would drop out of the register and compare no identifier bit.
    const uint32_t widest = id->extended ? kCanExtendedIdMax : kCanStandardIdMax;
    if (mask > widest)
        return fail(id->extended ? "mask is above 1FFFFFFF" : "mask of a standard identifier is above 7FF");

    CANFilter filter{};
    filter.Number = bank;
    const uint32_t shift = id->extended ? kExtendedShift : kStandardShift;
    // The IDE bit is compared too, so a standard filter never passes an
    // extended frame whose upper bits happen to agree, and the other way round.
    filter.ID = id->value << shift | (id->extended ? kIdeBit : 0);
    // For 123:7FF the ID becomes 24600000 and the mask FFE00004. RTR stays clear in the mask, so
    // it is not compared.
    filter.MaskID = mask << shift | kIdeBit;
    filter.Mode = kModeIdentifierMask;
    filter.Scale = kScale32Bit;
    filter.Activation = 1;
    return filter;
}

std::vector<CANFilter> FilterBanks(const std::vector<CANFilter>& filters) {
    std::vector<CANFilter> banks = filters;
    if (banks.empty()) {
        // The mask stays zero, so no bit is compared, not even IDE, and standard and extended
        // frames both pass.
        CANFilter passAll{};
        passAll.Number = 0;
        passAll.Mode = kModeIdentifierMask;
        passAll.Scale = kScale32Bit;
        passAll.Activation = 1;
        banks.push_back(passAll);
    }
    // Numbering goes on from the count, which relies on the given filters holding banks 0 upwards
    // without gaps: two filters leave 2 to 13 to add, with Activation zero.
    for (uint32_t number = static_cast<uint32_t>(banks.size()); number < kFilterBankCount; ++number) {
        CANFilter off{};
        off.Number = number;
        off.Scale = kScale32Bit;
        banks.push_back(off);
    }
    return banks;
}

}  // namespace tqr7300::tool
