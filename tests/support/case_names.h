// Readable names for the cases of parameterised test suites. Without a name
// generator GoogleTest numbers the cases (/0, /1, ...); these name each case
// after how it prints, so that a failing case can be found and run alone:
//
//   INSTANTIATE_TEST_SUITE_P(Examples, HexTextTest, ::testing::ValuesIn(kCases), tqr_test::PrintedCaseName{});
//
// A case prints through its operator<< (give the parameter type one where it
// has none, or GoogleTest prints its raw bytes).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>

namespace tqr_test {

// A description as a test name: letters and digits kept, every other run of
// characters one underscore, a minus sign before a digit "minus"
// ("32-bit mask: a neighbour" -> "32_bit_mask_a_neighbour", "-5" -> "minus5").
inline std::string CaseNameOf(const std::string& description) {
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < description.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(description[i]);
        const bool minusSign = c == '-' && i + 1 < description.size() &&
                               std::isdigit(static_cast<unsigned char>(description[i + 1])) &&
                               (i == 0 || !std::isalnum(static_cast<unsigned char>(description[i - 1])));
        if (std::isalnum(c) != 0 || minusSign) {
            if (gap && !name.empty()) {
                name += '_';
            }
            name += minusSign ? std::string("minus") : std::string(1, static_cast<char>(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? std::string("empty") : name;
}

// Name generator: the case's printed form as a test name.
struct PrintedCaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseNameOf(::testing::PrintToString(info.param));
    }
};

}  // namespace tqr_test
