// The tool's command line: subcommand, options and operands, checked
// before anything touches the adapter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "can_library.h"

namespace tqr7300::tool {

enum class Subcommand { kHelp, kInfo, kDump, kSend, kReplay };

struct CommandLine {
    Subcommand subcommand = Subcommand::kHelp;
    std::optional<uint32_t> speedCode;    // absent: the adapter keeps its rate
    std::vector<CANFilter> filters;       // dump: bank per filter, in order
    std::optional<uint64_t> count;        // dump: stop after this many messages
    bool timestamps = false;              // dump: (seconds.microseconds) before each line
    std::string logPath;                  // dump, replay: candump log of what arrives
    std::vector<CANMessage> frames;       // send
    std::vector<std::string> frameTexts;  // send: as typed, for the report
    std::string replayPath;               // replay
    bool noWait = false;                  // replay: back to back
    std::string port;                     // Linux: serial device instead of the library's default
    bool verbose = false;                 // the library's trace lines on standard error
};

// nullopt with `error` naming the bad input when the command line is not
// usable (exit code 2).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error);

std::string UsageText();

}  // namespace tqr7300::tool
