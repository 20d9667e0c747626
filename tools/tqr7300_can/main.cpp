// tqr7300-can: CAN frames from the command line through the TQR7300 CAN
// adapter, in the text forms of the Linux CAN tools.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "subcommands.h"
#include "trace_redirect.h"

namespace {

void OnStopSignal(int) {
    tqr7300::tool::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tqr7300::tool;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto line = ParseCommandLine(arguments, &error);
    if (!line) {
        std::fprintf(stderr, "tqr7300-can: %s\n", error.c_str());
        return 2;
    }
    if (line->subcommand == Subcommand::kHelp) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    std::FILE* out = KeepLibraryTraceOffStdout(line->verbose);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    switch (line->subcommand) {
        case Subcommand::kInfo:
            return RunInfo(*line, out);
        case Subcommand::kDump:
            return RunDump(*line, out);
        case Subcommand::kSend:
            return RunSend(*line, out);
        case Subcommand::kReplay:
            return RunReplay(*line, out);
        case Subcommand::kHelp:
            break;
    }
    return 0;
}
