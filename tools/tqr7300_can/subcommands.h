// The four subcommands, each on the library's exports only. Each returns
// the process exit code: 0 done, 1 an operation failed.
#pragma once

#include <cstdio>

#include "command_line.h"

namespace tqr7300::tool {

// Set from a signal handler (Ctrl-C); the long-running subcommands stop at
// their next check.
void RequestStop();

int RunInfo(const CommandLine& line, std::FILE* out);
int RunDump(const CommandLine& line, std::FILE* out);
int RunSend(const CommandLine& line, std::FILE* out);
int RunReplay(const CommandLine& line, std::FILE* out);

}  // namespace tqr7300::tool
