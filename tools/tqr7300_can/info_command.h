// tqr7300-can info: the library's version and the adapter's bus error code.
#pragma once

#include "subcommand.h"

namespace tqr7300::tool {

class InfoCommand : public Subcommand {
public:
    static constexpr const char* kName = "info";
    static constexpr const char* kSynopsis = "";
    static constexpr const char* kDescription = "library version, connect, bus error code, disconnect";

    std::vector<OptionSpec> Options() override { return {}; }
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
};

}  // namespace tqr7300::tool
