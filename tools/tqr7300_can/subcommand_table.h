// The one list of tqr7300-can's subcommands. A new subcommand is a class
// in a file of its own (see subcommand.h) and one row in this table.
#pragma once

#include "subcommand.h"

#include <string>
#include <vector>

namespace tqr7300::tool {

// In the order --help lists them.
const std::vector<SubcommandEntry>& SubcommandTable();
// nullptr for a name that is not in the table.
const SubcommandEntry* FindSubcommand(const std::string& name);

}  // namespace tqr7300::tool
