/*
 * Turns text into settings and actions for the emulator, from two sources: the argument list at
 * start and single command lines while it runs. ParseProgramOptions writes straight into the
 * caller's ProgramOptions, while ParseControlLine builds a ControlCommand that ApplyControlCommand
 * then carries out on an AdapterEmulator. Both parsers share ParseNumber for range checks and
 * ParseFaultMode for mode names, and the casts to narrower types rely on the limits passed to
 * ParseNumber. A parse failure comes back as a return value and an optional message; nothing here
 * prints or exits.
 */
#include "emulator_options.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace tqr7300::can_adapter {
namespace {

// Decimal, or hexadecimal with 0x, within [0, max].
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    // strtoull accepts a minus sign and would turn "-1" into the largest 64-bit value, so signs
    // are refused first. Empty text is refused too, since strtoull would read it as 0 and stop at
    // the terminator like a good number.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    // The whole text must be used up: with a max of 255, "12x" stops at the x and fails, "0xFF"
    // passes and "256" is too large. The caller's value is untouched on failure.
    if (errno != 0 || *end != '\0' || parsed > max) return false;
    value = parsed;
    return true;
}

// "MODE" or "MODE:COUNT".
bool ParseFaultSpec(const std::string& text, FaultMode& mode, int& count) {
    const size_t colon = text.find(':');
    // Without a colon, find gives npos and substr returns the whole text.
    const auto parsed = ParseFaultMode(text.substr(0, colon));
    if (!parsed) return false;
    mode = *parsed;
    // -1 stands for all requests: "no-reply" gives -1 and "no-reply:3" gives 3. "no-reply:" fails,
    // because the count after the colon is empty.
    count = -1;
    if (colon != std::string::npos) {
        uint64_t value = 0;
        if (!ParseNumber(text.substr(colon + 1), 1000000, value)) return false;
        count = static_cast<int>(value);
    }
    return true;
}

// The match is exact, so "ON" is refused, and a refused word leaves the flag as it was.
bool ParseOnOff(const std::string& text, bool& on) {
    if (text == "on" || text == "1") {
        on = true;
        return true;
    }
    if (text == "off" || text == "0") {
        on = false;
        return true;
    }
    return false;
}

}  // namespace

// Options not given keep the values the caller passed in, and a later value replaces an earlier
// one. On failure the options read before the bad one stay stored, so the caller must not use the
// result.
bool ParseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    EmulatorOptions& emulator = options.emulator;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Takes the next argument whatever it looks like, so "--link --verbose" makes "--verbose"
        // the path. Advancing i here keeps the loop from reading the value as an option of its
        // own.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        auto number = [&](uint64_t max, uint64_t& out) {
            std::string text;
            return value(text) && ParseNumber(text, max, out);
        };
        uint64_t n = 0;
        std::string text;
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad option later in the list still makes the call
            // fail.
            options.help = true;
        } else if (option == "--device") {
            if (!value(emulator.device)) return fail("--device needs a path");
        } else if (option == "--link") {
            if (!value(emulator.linkPath)) return fail("--link needs a path");
        } else if (option == "--control") {
            if (!value(options.controlPath)) return fail("--control needs a path");
        } else if (option == "--speed") {
            if (!number(15, n)) return fail("--speed needs a speed code 0..15");
            emulator.adapter.speedCode = static_cast<uint8_t>(n);
        } else if (option == "--error-byte") {
            if (!number(0xFF, n)) return fail("--error-byte needs a byte value");
            emulator.adapter.errorByte = static_cast<uint8_t>(n);
        } else if (option == "--transmit-status") {
            if (!number(0xFF, n)) return fail("--transmit-status needs a byte value");
            emulator.adapter.transmitStatus = static_cast<uint8_t>(n);
        } else if (option == "--loopback") {
            emulator.adapter.loopback = true;
        } else if (option == "--no-traffic") {
            emulator.adapter.traffic = false;
        } else if (option == "--seed") {
            if (!number(0xFFFFFFFF, n)) return fail("--seed needs a number");
            emulator.adapter.seed = static_cast<uint32_t>(n);
        } else if (option == "--fault") {
            if (!value(text) || !ParseFaultSpec(text, emulator.fault, emulator.faultCount)) {
                return fail("--fault needs MODE[:COUNT], MODE one of " + FaultModeNames());
            }
        } else if (option == "--hangup-ms") {
            if (!number(3600000, n)) return fail("--hangup-ms needs milliseconds");
            emulator.hangUpMs = static_cast<uint32_t>(n);
        } else if (option == "--flood") {
            if (!number(0xFFFFFFFF, n)) return fail("--flood needs a count");
            emulator.floodCount = static_cast<uint32_t>(n);
        } else if (option == "--flood-unpaced") {
            emulator.floodPaced = false;
        } else if (option == "--instant") {
            emulator.adapter.instantMedia = true;
        } else if (option == "--verbose") {
            emulator.verbose = true;
        } else {
            return fail("unknown option " + option);
        }
    }
    return true;
}

// The fault modes and the control commands are spliced in from FaultModeNames and ControlUsage, so
// a mode added to the name table shows up in the help without an edit here.
std::string ProgramUsage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "Emulates the TQR7300 CAN adapter on a pseudo-terminal (or a serial device),\n"
           "prints the device path on one line and runs until SIGINT or SIGTERM.\n"
           "\n"
           "  --device PATH          use this serial device instead of a new pseudo-terminal\n"
           "  --link PATH            place a symbolic link to the device at PATH (removed at exit)\n"
           "  --speed CODE           bit rate code 0..15 before the host sets one (default 14, 500 kbit/s)\n"
           "  --error-byte VALUE     byte the error-code query reports (default 0x00)\n"
           "  --transmit-status VALUE  status byte of transmit replies (default 1)\n"
           "  --loopback             report the host's own transmissions back\n"
           "  --no-traffic           no simulated control units on the bus\n"
           "  --seed N               seed of the simulated values' noise (default 1)\n"
           "  --fault MODE[:COUNT]   misbehave on the next COUNT requests (default: all);\n"
           "                         MODE: " +
           FaultModeNames() +
           "\n"
           "  --hangup-ms MS         how long the line stays down after a hang-up (default 2000)\n"
           "  --flood N              after the host's first request, send N reports of ID 0x100\n"
           "                         carrying a sequence number, as fast as bus and line allow\n"
           "  --flood-unpaced        flood as fast as the line takes bytes, ignoring 115200 baud\n"
           "  --instant              frames take no time on the bus or the line (for benchmarks)\n"
           "  --control PATH         create (or use) a FIFO at PATH taking commands, one a line:\n" +
           ControlUsage() +
           "  --verbose              log the host's bytes on standard error\n"
           "  --help                 show this text\n";
}

std::string ControlUsage() {
    return "                           fault MODE [COUNT] | error-byte VALUE | transmit-status VALUE\n"
           "                           loopback on|off | traffic on|off | flood N [unpaced]\n"
           "                           hangup [MS] (0: until restore) | restore | quit\n";
}

// Splits the line at white space, picks a branch by verb and number of arguments, and fills in the
// fields that kind uses. Repeated blanks and a trailing carriage return vanish in the split.
std::optional<ControlCommand> ParseControlLine(const std::string& line, std::string* error) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    auto fail = [&](const std::string& message) -> std::optional<ControlCommand> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (parts.empty()) return fail("empty command");
    const std::string& verb = parts[0];
    // kind starts out as kQuit, so a branch must set it before reaching the final return; one that
    // forgot would stop the emulator.
    ControlCommand command;
    uint64_t n = 0;
    // parts also holds the verb, hence the + 1: "fault no-reply 1" has three parts and fits
    // argumentCount(1, 2). A known verb with the wrong number of arguments matches no branch and
    // is reported as an unknown command.
    auto argumentCount = [&](size_t least, size_t most) {
        return parts.size() >= least + 1 && parts.size() <= most + 1;
    };
    if (verb == "fault" && argumentCount(1, 2)) {
        const auto mode = ParseFaultMode(parts[1]);
        if (!mode) return fail("unknown fault mode " + parts[1]);
        command.kind = ControlCommand::Kind::kFault;
        command.fault = *mode;
        // With no count given, the default of -1 stays in place and the fault applies to all
        // requests.
        if (parts.size() == 3) {
            if (!ParseNumber(parts[2], 1000000, n)) return fail("bad count " + parts[2]);
            command.count = static_cast<int>(n);
        }
    } else if ((verb == "error-byte" || verb == "transmit-status") && argumentCount(1, 1)) {
        if (!ParseNumber(parts[1], 0xFF, n)) return fail("bad byte value " + parts[1]);
        command.kind = verb == "error-byte" ? ControlCommand::Kind::kErrorByte : ControlCommand::Kind::kTransmitStatus;
        command.value = static_cast<uint32_t>(n);
    } else if ((verb == "loopback" || verb == "traffic") && argumentCount(1, 1)) {
        if (!ParseOnOff(parts[1], command.on)) return fail(verb + " takes on or off");
        command.kind = verb == "loopback" ? ControlCommand::Kind::kLoopback : ControlCommand::Kind::kTraffic;
    } else if (verb == "flood" && argumentCount(1, 2)) {
        // The limit is the largest 32-bit int because count is an int; the --flood option allows
        // the full unsigned range.
        if (!ParseNumber(parts[1], 0x7FFFFFFF, n)) return fail("bad count " + parts[1]);
        if (parts.size() == 3 && parts[2] != "unpaced") return fail("flood takes COUNT [unpaced]");
        command.kind = ControlCommand::Kind::kFlood;
        command.count = static_cast<int>(n);
        // Two parts mean that "unpaced" was not given: "flood 1000" sets on to true, "flood 1000
        // unpaced" sets it to false.
        command.on = parts.size() == 2;
    } else if (verb == "hangup" && argumentCount(0, 1)) {
        command.kind = ControlCommand::Kind::kHangUp;
        command.value = 2000;
        if (parts.size() == 2) {
            if (!ParseNumber(parts[1], 3600000, n)) return fail("bad milliseconds " + parts[1]);
            command.value = static_cast<uint32_t>(n);
        }
    } else if ((verb == "restore" || verb == "quit") && argumentCount(0, 0)) {
        command.kind = verb == "restore" ? ControlCommand::Kind::kRestore : ControlCommand::Kind::kQuit;
    } else {
        return fail("unknown command: " + line);
    }
    return command;
}

// Reads just the fields ParseControlLine fills for the kind. The result tells the caller whether
// to keep running, so it says nothing about whether the emulator accepted the command.
bool ApplyControlCommand(const ControlCommand& command, AdapterEmulator& emulator) {
    using Kind = ControlCommand::Kind;
    switch (command.kind) {
        case Kind::kFault:
            emulator.SetFault(command.fault, command.count);
            break;
        case Kind::kErrorByte:
            emulator.SetErrorByte(static_cast<uint8_t>(command.value));
            break;
        case Kind::kTransmitStatus:
            emulator.SetTransmitStatus(static_cast<uint8_t>(command.value));
            break;
        case Kind::kLoopback:
            emulator.SetLoopback(command.on);
            break;
        case Kind::kTraffic:
            emulator.SetTraffic(command.on);
            break;
        case Kind::kFlood:
            // A parsed flood count is 0 or more; the default of -1 would turn into 4294967295
            // frames here.
            emulator.StartFlood(static_cast<uint32_t>(command.count), command.on);
            break;
        case Kind::kHangUp:
            emulator.HangUp(command.value);
            break;
        case Kind::kRestore:
            emulator.Restore();
            break;
        case Kind::kQuit:
            return false;
    }
    return true;
}

}  // namespace tqr7300::can_adapter
