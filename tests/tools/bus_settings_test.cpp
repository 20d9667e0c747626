/*
 * Checks how a bus speed and an acceptance filter typed as text become the numbers the adapter
 * works with. ParseSpeed yields a speed code or nothing, and ParseFilter yields one bank's
 * settings, or nothing plus an error text. FilterBanks takes parsed filters and must return all 14
 * banks, used or not. Tables of cases drive the speed and refusal tests, and a parsed result is
 * asserted before it is dereferenced, so a wrong refusal ends the test as a plain failure.
 */
#include "bus_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tqr7300::tool {
namespace {

struct SpeedCase {
    const char* text;
    uint32_t code;
};
// GoogleTest finds this operator through the namespace of SpeedCase, so the two must stay together
// for a failing case to print readably.
std::ostream& operator<<(std::ostream& out, const SpeedCase& c) {
    return out << '"' << c.text << "\" is speed code " << c.code;
}

class KnownSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(KnownSpeed, MapsToTheAdaptersSpeedCode) {
    const auto code = ParseSpeed(GetParam().text);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Speeds, KnownSpeed,
                         ::testing::Values(SpeedCase{"12.5k", 0}, SpeedCase{"16k", 1}, SpeedCase{"31.25k", 4},
                                           SpeedCase{"62.5k", 7}, SpeedCase{"80k", 8}, SpeedCase{"125k", 10},
                                           SpeedCase{"500k", 14}, SpeedCase{"500K", 14}, SpeedCase{"500000", 14},
                                           SpeedCase{"1M", 15}, SpeedCase{"1m", 15}, SpeedCase{"1000k", 15},
                                           SpeedCase{"1000000", 15}),
                         [](const auto& info) {
                             std::string name = info.param.text;
                             // GoogleTest case names may hold only letters, digits and
                             // underscores, so "12.5k" becomes Rate_12_5k. Letter case is kept
                             // because names must be unique, and 500k and 500K are both in the
                             // list.
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return "Rate_" + name;
                         });

TEST(Speeds, EveryCodeHasExactlyOneName) {
    // Asserted, not expected, because the loop below would index past the end of a shorter table.
    ASSERT_EQ(SpeedNames().size(), 16u);
    for (uint32_t code = 0; code < 16; ++code) EXPECT_EQ(SpeedNames()[code].code, code);
}

TEST(Speeds, RatesWithoutACodeAreRefused) {
    // "5000000" is one zero longer than the accepted "500000", so a match on the beginning of the
    // text would show up here.
    for (const char* text : {"33.3k", "800k", "2M", "", "fast", "-500k", "5000000"}) {
        EXPECT_FALSE(ParseSpeed(text)) << text;
    }
}

TEST(Filters, StandardIdMasksInTheUpperElevenBitsAndComparesTheIdeBit) {
    std::string error;
    const auto filter = ParseFilter("123:7FF", 2, &error);
    ASSERT_TRUE(filter) << error;
    EXPECT_EQ(filter->Number, 2u);
    // An 11-bit ID fills bits 31 to 21: 0x123 becomes 0x24600000.
    EXPECT_EQ(filter->ID, 0x123u << 21);
    // The shift binds before the OR, giving 0xFFE00004. Bit 2 is compared and is clear in the ID,
    // so extended frames do not match.
    EXPECT_EQ(filter->MaskID, 0x7FFu << 21 | 0x4);
    EXPECT_EQ(filter->Mode, 0u);   // identifier-mask
    EXPECT_EQ(filter->Scale, 1u);  // one 32-bit filter
    EXPECT_EQ(filter->Activation, 1u);
}

TEST(Filters, ExtendedIdSitsAboveTheIdeBitWithItSet) {
    std::string error;
    const auto filter = ParseFilter("18FEEE00:1FFFFF00", 0, &error);
    ASSERT_TRUE(filter) << error;
    // A 29-bit ID fills bits 31 to 3: 0x18FEEE00 becomes 0xC7F77000, and the IDE bit makes it
    // 0xC7F77004.
    EXPECT_EQ(filter->ID, 0x18FEEE00u << 3 | 0x4);
    EXPECT_EQ(filter->MaskID, 0x1FFFFF00u << 3 | 0x4);
}

struct BadFilter {
    const char* name;
    const char* text;
    uint32_t bank;
};
std::ostream& operator<<(std::ostream& out, const BadFilter& c) {
    return out << '"' << c.text << "\" for bank " << c.bank;
}

class BadFilterText : public ::testing::TestWithParam<BadFilter> {};

TEST_P(BadFilterText, IsRefusedNamingTheFilter) {
    std::string error;
    EXPECT_FALSE(ParseFilter(GetParam().text, GetParam().bank, &error));
    EXPECT_NE(error.find(GetParam().text), std::string::npos) << error;
}

// Masks may reach 7FF for 11 bits and 1FFFFFFF for 29. Bank 14 is refused because the banks count
// from 0 to 13.
INSTANTIATE_TEST_SUITE_P(Filters, BadFilterText,
                         ::testing::Values(BadFilter{"NoColon", "123", 0}, BadFilter{"EmptyMask", "123:", 0},
                                           BadFilter{"StandardMaskTooWide", "123:FFF", 0},
                                           BadFilter{"ExtendedMaskTooWide", "00000123:FFFFFFFF", 0},
                                           BadFilter{"NotHexMask", "123:7FG", 0},
                                           BadFilter{"StandardIdTooHigh", "800:7FF", 0},
                                           BadFilter{"FifteenthBank", "123:7FF", 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterBanks, WithoutFiltersBankZeroPassesAllAndTheRestAreOff) {
    const auto banks = FilterBanks({});
    ASSERT_EQ(banks.size(), 14u);
    EXPECT_EQ(banks[0].Activation, 1u);
    // A mask bit of 0 leaves that ID bit uncompared, so a zero mask lets every frame through.
    EXPECT_EQ(banks[0].MaskID, 0u);
    for (uint32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(banks[i].Number, i);
        if (i > 0) {
            EXPECT_EQ(banks[i].Activation, 0u) << "bank " << i;
        }
    }
}

TEST(FilterBanks, GivenFiltersComeFirstAndTheRemainingBanksAreSwitchedOff) {
    std::string error;
    const auto first = ParseFilter("100:700", 0, &error);
    const auto second = ParseFilter("2A0:7FF", 1, &error);
    ASSERT_TRUE(first && second);
    const auto banks = FilterBanks({*first, *second});
    ASSERT_EQ(banks.size(), 14u);
    EXPECT_EQ(banks[0].ID, first->ID);
    EXPECT_EQ(banks[1].ID, second->ID);
    for (uint32_t i = 2; i < 14; ++i) {
        EXPECT_EQ(banks[i].Number, i);
        EXPECT_EQ(banks[i].Activation, 0u);
    }
}

}  // namespace
}  // namespace tqr7300::tool
