// The names of the library's 90 functions, as tests name them to force
// their answers.
#pragma once

#include <array>
#include <string_view>

namespace tqr7300::devsim {

extern const std::array<std::string_view, 90> kFunctionNames;

bool IsKnownFunction(std::string_view name);

}  // namespace tqr7300::devsim
