// Options that more than one subcommand takes, each bound to the taking
// subcommand's own setting.
#pragma once

#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tqr7300::tool {

// --speed RATE: a named rate or bits per second (see SpeedList).
OptionSpec SpeedOption(std::optional<uint32_t>& speedCode);
// --log FILE: a candump log of what arrives (see CaptureLog).
OptionSpec LogOption(std::string& path);
// --append: the log's lines go to the end of FILE.
OptionSpec AppendOption(bool& append);

}  // namespace tqr7300::tool
