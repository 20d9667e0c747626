/*
 * Reads the arguments once from left to right into a single CommandLine and stops at the first one
 * it cannot use, leaving what was read before it in place.
 */
#include "command_line.h"

const char* const kUsageText =
    "Usage: TQR7300_CAN_Utility [--port PORT]\n"
    "Watches, filters and sends CAN bus messages through the TQR7300 CAN adapter.\n"
    "  --port PORT  the adapter's serial port (COM7, \\\\.\\COM12, /dev/ttyUSB0, ...);\n"
    "               without it TQR7300_CAN_PORT, else port 3\n"
    "  --help       this text\n";

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    static const std::string kPortOption = "--port";
    CommandLine line;
    bool portGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string port;
        // Help does not end the loop: a bad argument after it still sets the error, so a caller
        // may find both set and has to choose which to look at first.
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == kPortOption) {
            if (i + 1 == arguments.size()) {
                line.error = "--port needs a port name (--port COM7)";
                return line;
            }
            // The increment consumes the value, so the loop does not read it again as an option;
            // whatever follows is taken as the name, even text that begins with dashes.
            port = arguments[++i];
        } else if (argument.compare(0, kPortOption.size() + 1, kPortOption + "=") == 0) {
            port = argument.substr(kPortOption.size() + 1);
        } else {
            line.error = "unknown argument \"" + argument + "\" (--help lists the options)";
            return line;
        }
        // Catches both "--port=" and an empty argument after "--port"; an empty name would
        // otherwise look like the default port.
        if (port.empty()) {
            line.error = "--port needs a port name (--port COM7)";
            return line;
        }
        if (portGiven) {
            line.error = "--port given twice (\"" + line.port + "\" and \"" + port + "\")";
            return line;
        }
        portGiven = true;
        line.port = port;
    }
    return line;
}
