// The program's command line: `--port PORT` (or `--port=PORT`) names the
// adapter's serial port; `--help` prints the usage.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    std::string port;   // empty: the default port (TQR7300_CAN_PORT, else port 3)
    std::string error;  // set when the arguments cannot be used, naming the bad one
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
extern const char* const kUsageText;
