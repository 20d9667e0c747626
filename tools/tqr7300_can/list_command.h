// tqr7300-can list: the serial ports a user would pick the adapter's from,
// and with --probe whether an adapter answers on each.
#pragma once

#include "subcommand.h"

#include <string>
#include <vector>

namespace tqr7300::tool {

struct ListSettings {
    bool probe = false;  // ask each port whether an adapter answers
};

class ListCommand : public SubcommandWith<ListSettings> {
public:
    static constexpr const char* kName = "list";
    static constexpr const char* kSynopsis = "[--probe]";
    static constexpr const char* kDescription =
        "list the serial ports, one a line: the name to give --port (a USB serial adapter\n"
        "under its stable /dev/serial/by-id name on Linux, COMn on Windows), a tab, the\n"
        "device, a tab, what the system says of it. --probe asks each port once for its\n"
        "bus error code (all at once, each answer waited for at most 1000 ms) and adds a\n"
        "column: \"adapter answers\", \"no answer\" or why the port cannot be opened; the\n"
        "exit status is then 1 when no adapter answered.";

    std::vector<OptionSpec> Options() override;
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
};

}  // namespace tqr7300::tool
