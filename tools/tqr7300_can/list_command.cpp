/*
 * Prints one line for each serial port and, with --probe, adds what was found when the port was
 * asked. Run takes the list of ports once, lets one thread per port fill that port's Probe, joins
 * them all and then prints in list order, whatever order the answers came in.
 */
#include "list_command.h"

#include "adapter_session.h"
#include "can_library.h"
#include "port_checks.h"
#include "result_words.h"
#include "serial_port_list.h"

#include <thread>

namespace tqr7300::tool {
namespace {

struct Probe {
    bool answered = false;
    std::string words;  // the column: what was found
};

// One request: opens the port, asks for the bus error code, closes it.
Probe AskPort(const std::string& port) {
    TQR7300_CAN_Adapter* adapter = nullptr;
    const int32_t opened = TQR7300_CAN_Open(port.c_str(), &adapter);
    if (opened != TQR7300_CAN_OK) {
        // OpenFailureInWords may have nothing to say; the general wording of the result then takes
        // its place.
        const std::string why = opened == TQR7300_CAN_ERR_PORT ? OpenFailureInWords(port) : "";
        return {false, "cannot open: " + (why.empty() ? ResultInWords(opened) : why)};
    }
    int32_t errorCode = 0;
    const int32_t result = TQR7300_CAN_Adapter_GetCANErrorCode(adapter, &errorCode);
    // Closed before the result is judged, so both outcomes below release the adapter.
    TQR7300_CAN_Close(adapter);
    if (result == TQR7300_CAN_OK) {
        return {true, "adapter answers (bus error code " + std::to_string(errorCode) + ", " +
                          BusErrorInWords(errorCode) + ")"};
    }
    return {false, result == TQR7300_CAN_ERR_TIMEOUT ? "no answer" : "no adapter: " + ResultInWords(result)};
}

}  // namespace

std::vector<OptionSpec> ListCommand::Options() {
    return {{"--probe", "", "ask each port whether an adapter answers",
             [this](const std::string&, std::string*) { return settings_.probe = true; }}};
}

bool ListCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (operands.empty()) return true;
    if (error) *error = "unexpected argument \"" + operands[0] + "\" for list";
    return false;
}

int ListCommand::Run(const CommonOptions& common, ToolOutput& out) {
    const std::vector<SerialPortEntry> ports = ListSerialPorts();
    // Sized before any thread starts: each writes its own element, and the vector never moves
    // under them.
    std::vector<Probe> probes(ports.size());
    if (settings_.probe) {
        ChooseLibraryTrace(common.verbose);  // before any thread: it sets the environment
        // All at once: a port without an adapter costs its time-out once, not once per port.
        std::vector<std::thread> askers;
        for (size_t i = 0; i < ports.size(); ++i) {
            // A refused port is never opened and keeps answered false, so it cannot make the probe
            // count as a success.
            const std::string refusal = PortRefusal(OpenableName(ports[i]));
            if (!refusal.empty()) {
                probes[i].words = "not asked: this program's own terminal";
                continue;
            }
            // The index is captured by value because the loop goes on changing i; the two vectors
            // are captured by reference and outlive the joins.
            askers.emplace_back([&probes, &ports, i] { probes[i] = AskPort(OpenableName(ports[i])); });
        }
        // Needed before probes is read below, and because destroying a thread that is still
        // joinable ends the program.
        for (std::thread& asker : askers) asker.join();
    }
    bool anyAnswered = false;
    for (size_t i = 0; i < ports.size(); ++i) {
        std::string line = ports[i].name + "\t" + ports[i].device + "\t" + ports[i].description;
        if (settings_.probe) line += "\t" + probes[i].words;
        anyAnswered = anyAnswered || probes[i].answered;
        out.Line(line);
    }
    if (ports.empty()) Complain("no serial ports found");
    // An empty port list is a failure with --probe, but not without it.
    return settings_.probe && !anyAnswered ? kExitFailed : kExitDone;
}

}  // namespace tqr7300::tool
