// The tool's command line: the subcommand from the table, the options every
// subcommand takes, the subcommand's own options and its operands, all
// checked before anything touches the adapter.
#pragma once

#include "subcommand.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

struct ParsedCommandLine {
    const SubcommandEntry* entry = nullptr;  // nullptr: help without a subcommand
    std::unique_ptr<Subcommand> command;     // ready to run; null when help was asked
    CommonOptions common;
    bool help = false;     // show the usage (of `entry` when there is one)
    bool version = false;  // show the program's and the library's version
};

// nullopt with `error` naming the bad input when the command line is not
// usable (exit status 2).
std::optional<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error);

// The whole usage text, every subcommand from the table.
std::string UsageText();
// One subcommand's usage with each of its options.
std::string UsageText(const SubcommandEntry& entry);

}  // namespace tqr7300::tool
