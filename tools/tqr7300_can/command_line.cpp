#include "command_line.h"

#include <cctype>

#include "bus_settings.h"
#include "frame_text.h"

namespace tqr7300::tool {
namespace {

bool ParseCount(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value > 0;
}

struct OptionsAllowed {
    bool speed = false;
    bool dump = false;
    bool log = false;
    bool replay = false;
};

OptionsAllowed Allowed(Subcommand subcommand) {
    switch (subcommand) {
        case Subcommand::kDump:
            return {true, true, true, false};
        case Subcommand::kSend:
            return {true, false, false, false};
        case Subcommand::kReplay:
            return {true, false, true, true};
        default:
            return {};
    }
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<CommandLine> {
        if (error) *error = message;
        return std::nullopt;
    };
    CommandLine line;
    if (arguments.empty()) return fail("no subcommand (info, dump, send, replay); see --help");
    const std::string& name = arguments[0];
    if (name == "--help" || name == "-h" || name == "help") return line;
    if (name == "info") {
        line.subcommand = Subcommand::kInfo;
    } else if (name == "dump") {
        line.subcommand = Subcommand::kDump;
    } else if (name == "send") {
        line.subcommand = Subcommand::kSend;
    } else if (name == "replay") {
        line.subcommand = Subcommand::kReplay;
    } else {
        return fail("unknown subcommand \"" + name + "\" (info, dump, send, replay)");
    }
    const OptionsAllowed allowed = Allowed(line.subcommand);

    std::vector<std::string> operands;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            line.subcommand = Subcommand::kHelp;
            return line;
        } else if (option == "--verbose" || option == "-v") {
            line.verbose = true;
        } else if (option == "--port") {
#if defined(_WIN32)
            return fail("--port is not available on Windows: the library opens COM3");
#else
            if (!value(line.port) || line.port.empty()) return fail("--port needs a serial device");
#endif
        } else if (option == "--speed" && allowed.speed) {
            if (!value(text)) return fail("--speed needs a rate (" + SpeedList() + ")");
            line.speedCode = ParseSpeed(text);
            if (!line.speedCode) return fail("unknown speed \"" + text + "\" (" + SpeedList() + ")");
        } else if (option == "--filter" && allowed.dump) {
            if (!value(text)) return fail("--filter needs ID:MASK");
            std::string why;
            const auto filter = ParseFilter(text, static_cast<uint32_t>(line.filters.size()), &why);
            if (!filter) return fail(why);
            line.filters.push_back(*filter);
        } else if (option == "--count" && allowed.dump) {
            uint64_t count = 0;
            if (!value(text) || !ParseCount(text, count))
                return fail("--count needs a number above 0, not \"" + text + "\"");
            line.count = count;
        } else if (option == "--timestamp" && allowed.dump) {
            line.timestamps = true;
        } else if (option == "--log" && allowed.log) {
            if (!value(line.logPath) || line.logPath.empty()) return fail("--log needs a file name");
        } else if (option == "--no-wait" && allowed.replay) {
            line.noWait = true;
        } else if (option.size() > 1 && option[0] == '-') {
            return fail("unknown option \"" + option + "\" for " + name);
        } else {
            operands.push_back(option);
        }
    }

    switch (line.subcommand) {
        case Subcommand::kInfo:
        case Subcommand::kDump:
            if (!operands.empty()) return fail("unexpected argument \"" + operands[0] + "\" for " + name);
            break;
        case Subcommand::kSend:
            if (operands.empty()) return fail("send needs at least one frame (ID#DATA)");
            for (const std::string& text : operands) {
                std::string why;
                const auto frame = ParseFrameText(text, &why);
                if (!frame) return fail(why);
                line.frames.push_back(*frame);
                line.frameTexts.push_back(text);
            }
            break;
        case Subcommand::kReplay:
            if (operands.size() != 1) return fail("replay needs exactly one log file");
            line.replayPath = operands[0];
            break;
        case Subcommand::kHelp:
            break;
    }
    return line;
}

std::string UsageText() {
    return "Usage: tqr7300-can SUBCOMMAND [OPTIONS]\n"
           "Sends and receives CAN frames through the TQR7300 CAN adapter.\n"
           "\n"
           "Subcommands:\n"
           "  info                       library version, connect, bus error code, disconnect\n"
           "  dump [--speed RATE] [--filter ID:MASK]... [--count N] [--timestamp] [--log FILE]\n"
           "                             print each received frame as 'tqr0 123#11223344' until\n"
           "                             Ctrl-C or N frames; --log writes a candump log\n"
           "  send [--speed RATE] FRAME...\n"
           "                             send frames, report each status (done, failed,\n"
           "                             pending, buffer full)\n"
           "  replay FILE [--speed RATE] [--no-wait] [--log FILE]\n"
           "                             send the frames of a candump log with their recorded\n"
           "                             spacing (--no-wait: back to back); --log records what\n"
           "                             arrives meanwhile\n"
           "\n"
           "Frames: ID#DATA with a standard ID of up to 3 hex digits or an extended ID of 4 to 8,\n"
           "  data as hex byte pairs (dots allowed): 123#DEADBEEF, 1F334455#00, 123#R, 123#R4.\n"
           "Speeds: " +
           SpeedList() +
           " (or bits per second).\n"
           "  Without --speed the adapter keeps the rate it has.\n"
           "Filters: ID:MASK passes frames whose ID agrees with ID in every bit set in MASK;\n"
           "  a 1-3 digit ID filters standard frames, a 4-8 digit ID extended frames. The Nth\n"
           "  --filter programs filter bank N-1 (at most 14), the other banks are switched off;\n"
           "  without --filter, dump programs bank 0 to pass everything.\n"
           "\n"
           "Options:\n"
#if defined(_WIN32)
           "  (the library opens COM3)\n"
#else
           "  --port DEVICE   serial device of the adapter (default: $TQR7300_CAN_PORT, else\n"
           "                  the library's port 3, /dev/ttyS2)\n"
#endif
           "  --verbose       show the library's trace lines on standard error\n"
           "  --help          show this text\n"
           "\n"
           "Exit status: 0 done, 1 an operation failed, 2 bad usage or input.\n";
}

}  // namespace tqr7300::tool
