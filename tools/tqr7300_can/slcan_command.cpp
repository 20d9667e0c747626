/*
 * Runs the slcan subcommand from start to exit status. It opens the adapter session, then the
 * pseudo-terminal, prints the terminal's path and hands both to the bridge, whose Serve() blocks
 * until serving ends. A setup step that fails ends the run before the next one starts.
 */
#include "slcan_command.h"

#include "adapter_session.h"
#include "result_words.h"
#include "slcan_bridge.h"
#include "slcan_pty.h"

#include <cstdio>

namespace tqr7300::tool {

std::vector<OptionSpec> SlcanCommand::Options() {
    return {{"--link", "PATH", "also make PATH a symbolic link to the pseudo-terminal (removed at exit)",
             [this](const std::string& value, std::string* error) {
                 // An empty path is refused because Run() reads an empty linkPath as no link
                 // wanted.
                 if (value.empty() && error) *error = "--link needs a path";
                 settings_.linkPath = value;
                 return !value.empty();
             }}};
}

bool SlcanCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (operands.empty()) return true;
    if (error) *error = "unexpected argument \"" + operands[0] + "\" for slcan";
    return false;
}

int SlcanCommand::Run(const CommonOptions& common, ToolOutput& out) {
    // Before the library starts the adapter's receiver thread, which keeps the mask.
    const StopSignalsHeld held;
    AdapterSession session(common, std::nullopt);
    if (const int opened = session.Open(); opened != kExitDone) return opened;
    // slcan has no filters of its own: the adapter passes everything, and
    // whatever an earlier program left in its FIFO goes.
    if (!session.ProgramFilters({})) return kExitFailed;

    SlcanPty pty;
    std::string error;
    if (!pty.Open(&error) || (!settings_.linkPath.empty() && !pty.PlaceLink(settings_.linkPath, &error))) {
        Complain(error);
        return kExitFailed;
    }
    // Printed only once the terminal is open and the link placed, so a client that waits for this
    // line can open either path.
    if (!out.Line(pty.Path())) return kExitFailed;

    // Declared last and so destroyed first, while the terminal and the session it uses still
    // exist.
    SlcanBridge bridge(pty.Master(), session.Adapter());
    const SlcanBridgeOutcome outcome = bridge.Serve(held.WaitMask());
    // Dropped frames alone leave the exit status at kExitDone. If the adapter and the terminal
    // both failed, only the adapter is reported.
    if (outcome.droppedFrames > 0) {
        Complain(std::to_string(outcome.droppedFrames) +
                 " received frames dropped: the client did not read them in time");
    }
    if (outcome.lossResult != 0) {
        Complain("lost the adapter on " + session.PortName() + ": " + ResultInWords(outcome.lossResult));
        return kExitFailed;
    }
    if (outcome.ptyFailed) {
        Complain("the pseudo-terminal " + pty.Path() + " failed");
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace tqr7300::tool
