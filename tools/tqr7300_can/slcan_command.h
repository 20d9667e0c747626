// tqr7300-can slcan (Linux): serves the adapter as an slcan (LAWICEL)
// device on a pseudo-terminal, for slcand (can0) and programs that speak
// slcan to a tty, until Ctrl-C or SIGTERM, or the adapter is lost.
#pragma once

#include "subcommand.h"

#include <string>
#include <vector>

namespace tqr7300::tool {

struct SlcanSettings {
    std::string linkPath;  // a symbolic link to the pty; empty: none
};

class SlcanCommand : public SubcommandWith<SlcanSettings> {
public:
    static constexpr const char* kName = "slcan";
    static constexpr const char* kSynopsis = "[--link PATH]";
    static constexpr const char* kDescription =
        "serve the adapter as an slcan (LAWICEL) device on a new pseudo-terminal, whose\n"
        "path is the first line on standard output (--link: also a symbolic link to it at\n"
        "PATH, removed at exit), until Ctrl-C or SIGTERM (exit status 0). \"lost the\n"
        "adapter on PORT\" and exit status 1 when the adapter stops answering.\n"
        "For can0: tqr7300-can slcan --port /dev/ttyUSB0 --link /run/tqr7300-slcan &\n"
        "          slcand -o -s6 /run/tqr7300-slcan can0 && ip link set can0 up";

    std::vector<OptionSpec> Options() override;
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
};

}  // namespace tqr7300::tool
