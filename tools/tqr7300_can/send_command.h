// tqr7300-can send: sends frames given on the command line, reporting the
// adapter's status for each.
#pragma once

#include "can_library.h"
#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

struct SendSettings {
    std::optional<uint32_t> speedCode;
    std::vector<CANMessage> frames;
    std::vector<std::string> frameTexts;  // as typed, for the report
};

class SendCommand : public SubcommandWith<SendSettings> {
public:
    static constexpr const char* kName = "send";
    static constexpr const char* kSynopsis = "[--speed RATE] FRAME...";
    static constexpr const char* kDescription = "send frames, report each status (done, failed, pending, buffer full)";

    std::vector<OptionSpec> Options() override;
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
};

}  // namespace tqr7300::tool
