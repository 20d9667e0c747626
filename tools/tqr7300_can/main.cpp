// tqr7300-can: CAN frames from the command line through the TQR7300 CAN
// adapter, in the text forms of the Linux CAN tools.
#include "can_library.h"
#include "command_line.h"
#include "port_checks.h"
#include "stop_signal.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tqr7300::tool;
    // Before anything opens a file, so the adapter's port cannot become
    // standard output when the program is started with it closed.
    KeepStandardDescriptorsTaken();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto line = ParseCommandLine(arguments, &error);
    if (!line) {
        Complain(error);
        return kExitUsage;
    }
    if (line->help) {
        std::string text = line->entry != nullptr ? UsageText(*line->entry) : UsageText();
        text.pop_back();  // Line ends it
        ToolOutput help(stdout);
        help.Line(text);
        return help.Failed() ? (help.ReportWriteFailure(), kExitFailed) : kExitDone;
    }
    if (line->version) {
        // The tool ships with the library: both carry the library's version.
        int32_t major = 0;
        int32_t minor = 0;
        TQR7300_CAN_Get_DLL_Version(&major, &minor);
        ToolOutput version(stdout);
        version.Line("tqr7300-can " + std::to_string(major) + "." + std::to_string(minor));
        return version.Failed() ? (version.ReportWriteFailure(), kExitFailed) : kExitDone;
    }
    ToolOutput out(stdout);
    WatchStopSignals();
    int status = line->command->Run(line->common, out);
    if (out.Failed()) {
        out.ReportWriteFailure();
        if (status == kExitDone) status = kExitFailed;
    }
    return status;
}
