// tqr7300-can replay: sends the frames of a candump log with their recorded
// spacing, reading the log as it goes.
#pragma once

#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

struct ReplaySettings {
    std::optional<uint32_t> speedCode;
    bool noWait = false;  // back to back
    std::string logPath;  // candump log of what arrives meanwhile
    bool append = false;  // the log goes to the end of logPath
    std::string replayPath;
};

class ReplayCommand : public SubcommandWith<ReplaySettings> {
public:
    static constexpr const char* kName = "replay";
    static constexpr const char* kSynopsis = "FILE [--speed RATE] [--no-wait] [--log FILE [--append]]";
    static constexpr const char* kDescription =
        "send the frames of a candump log with their recorded spacing (--no-wait: back to\n"
        "back); blank lines, # comments and error frames are skipped. A log file is checked\n"
        "whole before the first frame goes out, then read again as it is sent. --log records\n"
        "what arrives meanwhile, until every frame sent has come back (loopback) or none has\n"
        "for a second. Ctrl-C stops before the next frame.";

    std::vector<OptionSpec> Options() override;
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
};

}  // namespace tqr7300::tool
