// The filter banks as a bxCAN-style controller applies them.
#include "acceptance_filter.h"

#include "case_names.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

// Checks acceptance filtering in three layers: how a frame is packed into a 32-bit or 16-bit
// register word, whether one bank matches that frame, and how a set of banks decides together.
// Standard and Extended build the frames for all three. The bank constants are written in the same
// register layout that the first test pins down, so a change to the layout affects the bank cases
// too.
BusMessage Standard(uint32_t id, bool remote = false) {
    BusMessage message;
    message.id = id;
    message.remote = remote;
    return message;
}

BusMessage Extended(uint32_t id, bool remote = false) {
    BusMessage message = Standard(id, remote);
    message.extended = true;
    return message;
}

// In 32 bits a standard identifier is shifted left by 21 and an extended one by 3, with 0x4
// marking extended and 0x2 remote: 0x123 remote gives 0x24600000 | 0x2.
TEST(FilterWords, RegisterLayoutsOfStandardAndExtendedFrames) {
    EXPECT_EQ(FilterWord32(Standard(0x7FF)), 0xFFE00000u);
    EXPECT_EQ(FilterWord32(Standard(0x123, true)), 0x24600002u);
    EXPECT_EQ(FilterWord32(Extended(0x18FEEE00)), 0xC7F77004u);
    EXPECT_EQ(FilterWord32(Extended(0x1FFFFFFF, true)), 0xFFFFFFFEu);
    EXPECT_EQ(FilterWord16(Standard(0x7FF)), 0xFFE0u);
    EXPECT_EQ(FilterWord16(Standard(0x123, true)), 0x2470u);
    // The 16-bit word has room for only the top 14 bits of an extended identifier. For 0x18FEEE00
    // the top eleven bits, 0x63F, shifted left by 5 give 0xC7E0; the extended flag adds 0x8 and
    // identifier bits 17 to 15 add 5, making 0xC7ED.
    EXPECT_EQ(FilterWord16(Extended(0x18FEEE00)), 0xC7EDu);
}

// One bank, one frame and the expected verdict; the text names the case in listings and in failure
// messages.
struct FilterCase {
    const char* what;
    FilterBank bank;
    BusMessage message;
    bool accepted;
};

// Short names in test listings.
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.what;
}

class BankMatchTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BankMatchTest, AcceptsExactlyWhatTheBankDescribes) {
    EXPECT_EQ(BankMatches(GetParam().bank, GetParam().message), GetParam().accepted) << GetParam().what;
}

// 32-bit mask on standard 0x123, IDE and RTR must match too.
constexpr FilterBank kMask32Std{0x123u << 21, 0x7FFu << 21 | 0x6, false, true, true};
// 32-bit mask on extended 0x18FEEExx: any source address (low byte).
constexpr FilterBank kMask32Ext{0x18FEEE00u << 3 | 0x4, 0x1FFFFF00u << 3 | 0x4, false, true, true};
// 32-bit list: standard 0x0C0 and standard 0x2A0.
constexpr FilterBank kList32{0x0C0u << 21, 0x2A0u << 21, true, true, true};
// Two 16-bit masks: 0x0C0 exactly (data frames only), and 0x1A0..0x1AF.
constexpr FilterBank kMask16{(0x1A0u << 5) << 16 | 0x0C0u << 5, (0x7F0u << 5) << 16 | (0x7FFu << 5 | 0x18), false,
                             false, true};
// Four 16-bit identifiers: 0x100, 0x101 (low halves), 0x102, 0x103 (high halves).
constexpr FilterBank kList16{(0x102u << 5) << 16 | 0x100u << 5, (0x103u << 5) << 16 | 0x101u << 5, true, false, true};

// In mask mode only the bits set in the mask are compared. For the second 16-bit filter, 0x1AF
// becomes 0x35E0, and masked with 0xFE00 it is 0x3400, the same as 0x1A0, so it passes; 0x1B0
// gives 0x3600 and fails. The extended frame 0x123 << 18 has the same upper bits as standard
// 0x123, so only the 0x4 flag in the mask keeps it out.
INSTANTIATE_TEST_SUITE_P(
    ModesAndScales, BankMatchTest,
    ::testing::Values(FilterCase{"32-bit mask: the identifier", kMask32Std, Standard(0x123), true},
                      FilterCase{"32-bit mask: a neighbour", kMask32Std, Standard(0x124), false},
                      FilterCase{"32-bit mask: remote frame", kMask32Std, Standard(0x123, true), false},
                      FilterCase{"32-bit mask: extended with the same top bits", kMask32Std, Extended(0x123u << 18),
                                 false},
                      FilterCase{"32-bit mask ext: source 0x00", kMask32Ext, Extended(0x18FEEE00), true},
                      FilterCase{"32-bit mask ext: source 0x3D", kMask32Ext, Extended(0x18FEEE3D), true},
                      FilterCase{"32-bit mask ext: other PGN", kMask32Ext, Extended(0x18FEEF00), false},
                      FilterCase{"32-bit mask ext: standard frame", kMask32Ext, Standard(0x63F), false},
                      FilterCase{"32-bit list: first", kList32, Standard(0x0C0), true},
                      FilterCase{"32-bit list: second", kList32, Standard(0x2A0), true},
                      FilterCase{"32-bit list: neither", kList32, Standard(0x1A0), false},
                      FilterCase{"16-bit mask: first filter", kMask16, Standard(0x0C0), true},
                      FilterCase{"16-bit mask: first filter, remote", kMask16, Standard(0x0C0, true), false},
                      FilterCase{"16-bit mask: second filter range start", kMask16, Standard(0x1A0), true},
                      FilterCase{"16-bit mask: second filter range end", kMask16, Standard(0x1AF), true},
                      FilterCase{"16-bit mask: outside both", kMask16, Standard(0x1B0), false},
                      FilterCase{"16-bit list: id 1", kList16, Standard(0x100), true},
                      FilterCase{"16-bit list: id 2", kList16, Standard(0x101), true},
                      FilterCase{"16-bit list: id 3", kList16, Standard(0x102), true},
                      FilterCase{"16-bit list: id 4", kList16, Standard(0x103), true},
                      FilterCase{"16-bit list: not listed", kList16, Standard(0x104), false}),
    tqr_test::PrintedCaseName{});

TEST(AcceptanceFilter, WithNoBankActiveEverythingPasses) {
    AcceptanceFilter filter;
    EXPECT_TRUE(filter.Accepts(Standard(0x0C0)));
    EXPECT_TRUE(filter.Accepts(Extended(0x18FEEE00)));
    FilterBank inactive = kList32;
    inactive.active = false;
    // Programming a bank is not enough to start filtering: its active flag decides, and with no
    // active bank every frame passes.
    filter.Program(3, inactive);
    EXPECT_FALSE(filter.AnyActive());
    EXPECT_TRUE(filter.Accepts(Standard(0x1A0))) << "an inactive bank filters nothing";
}

TEST(AcceptanceFilter, ActiveBanksPassTheUnionOfTheirMatches) {
    AcceptanceFilter filter;
    filter.Program(0, kList32);
    // Banks 0 and 13 differ in mode and frame format, and a frame needs to match just one of them.
    filter.Program(13, kMask32Ext);
    EXPECT_TRUE(filter.Accepts(Standard(0x0C0)));
    EXPECT_TRUE(filter.Accepts(Extended(0x18FEEE17)));
    EXPECT_FALSE(filter.Accepts(Standard(0x1A0)));
    FilterBank off = kList32;
    off.active = false;
    // Programming bank 0 again replaces its earlier contents. Since bank 13 is still active, the
    // pass-everything rule does not return, and 0x0C0, which only bank 0 let in, is now refused.
    filter.Program(0, off);
    EXPECT_FALSE(filter.Accepts(Standard(0x0C0))) << "bank 0 switched off, bank 13 still filters";
}

// Valid bank numbers run from 0 to 13; Program reports a number past the end by returning false.
TEST(AcceptanceFilter, OnlyFourteenBanks) {
    AcceptanceFilter filter;
    EXPECT_TRUE(filter.Program(13, kList32));
    EXPECT_FALSE(filter.Program(14, kList32));
}

}  // namespace
}  // namespace tqr7300::can_adapter
