/*
 * Turns the argument list into a subcommand that is ready to run, and builds the help texts from
 * the same option rows that parsing uses. A row holds a name, a value name and a function that
 * stores the value, so one loop serves the common options and the subcommand's own. Parsing finds
 * the subcommand in the table, creates it, applies its options in the order given and hands over
 * the operands last. The first bad input ends it with a message, while a help request met before
 * that ends it successfully.
 */
#include "command_line.h"

#include "bus_settings.h"
#include "subcommand_table.h"

namespace tqr7300::tool {
namespace {

// Port 3, where the library looks when no port is named.
#if defined(_WIN32)
constexpr const char* kDefaultPort = "COM3";
#else
constexpr const char* kDefaultPort = "/dev/ttyS2";
#endif

// The options the command line itself handles, for every subcommand.
std::vector<OptionSpec> CommonOptionSpecs(CommonOptions& common) {
    // The rows keep a reference to `common`, so it must outlive them and stay where it is while
    // they are in use.
    std::vector<OptionSpec> options;
    options.push_back(
        {"--port", "PORT",
         std::string("serial port of the adapter (default: $TQR7300_CAN_PORT, else ") + kDefaultPort + ")",
         [&common](const std::string& value, std::string* error) {
             if (value.empty()) {
                 if (error) *error = "--port needs a serial port";
                 return false;
             }
             common.ports.push_back(value);
             // The first port stays the single-adapter choice however many follow: after --port A
             // --port B, `port` is still A.
             common.port = common.ports.front();
             return true;
         }});
    // The empty value name marks a flag, so the parser takes no further argument for it. The
    // assignment also yields the true that reports success.
    options.push_back({"--verbose", "", "show the library's trace lines on standard error",
                       [&common](const std::string&, std::string*) { return common.verbose = true; }});
    return options;
}

// Names must match in full, so --port=X is not found. The pointer leads into `options` and lasts
// only as long as that vector.
const OptionSpec* FindOption(const std::vector<OptionSpec>& options, const std::string& name) {
    for (const OptionSpec& option : options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::string SubcommandNames() {
    std::string names;
    for (const SubcommandEntry& entry : SubcommandTable())
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// "dump [--speed RATE] ...".
std::string Invocation(const SubcommandEntry& entry) {
    return *entry.synopsis == '\0' ? entry.name : std::string(entry.name) + " " + entry.synopsis;
}

// Each line of `text` indented by `indent`.
std::string Indented(const std::string& text, const std::string& indent) {
    // Empty lines get no indent, and the last line gains a line end if it lacks one: "a\n\nb"
    // indented by two blanks gives "  a\n\n  b\n".
    std::string result;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        result += line.empty() ? "\n" : indent + line + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

std::string OptionLines(const std::vector<OptionSpec>& options) {
    std::string lines;
    for (const OptionSpec& option : options) {
        std::string name = option.name + (option.valueName.empty() ? "" : " " + option.valueName);
        // Short names are padded to align the help column: "--port PORT" has 11 characters and
        // gains 7 blanks. Longer names are kept whole and push their help to the right.
        if (name.size() < 18) name.resize(18, ' ');
        lines += "  " + name + " " + option.help + "\n";
    }
    return lines;
}

constexpr const char* kTextForms =
    "Frames: ID#DATA with a standard ID of up to 3 hex digits or an extended ID of 4 to 8,\n"
    "  data as hex byte pairs, a dot allowed between two: 123#DEADBEEF, 123#11.22, 1F334455#00,\n"
    "  123#R, 123#R4 (remote frames).\n";

std::string SpeedsText() {
    return "Speeds: " + SpeedList() + " (or bits per second).\n  Without --speed the adapter keeps the rate it has.\n";
}

constexpr const char* kExitStatusText =
    "Exit status: 0 done, 1 an operation failed (also a lost adapter or a failed write),\n"
    "  2 bad usage or input, 130/143 a replay or send ended by Ctrl-C/SIGTERM.\n";

}  // namespace

std::optional<ParsedCommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error) {
    auto fail = [&](const std::string& message) -> std::optional<ParsedCommandLine> {
        if (error) *error = message;
        return std::nullopt;
    };
    ParsedCommandLine line;
    if (arguments.empty()) return fail("no subcommand (" + SubcommandNames() + "); see --help");
    const std::string& name = arguments[0];
    if (name == "--help" || name == "-h" || name == "help") {
        line.help = true;
        return line;
    }
    if (name == "--version") {
        line.version = true;
        return line;
    }
    line.entry = FindSubcommand(name);
    if (line.entry == nullptr) return fail("unknown subcommand \"" + name + "\" (" + SubcommandNames() + ")");
    line.command = line.entry->make();
    const std::vector<OptionSpec> common = CommonOptionSpecs(line.common);
    const std::vector<OptionSpec> own = line.command->Options();

    std::vector<std::string> operands;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i] == "-v" ? "--verbose" : arguments[i];
        // Help skips the checks on everything after it, but an error earlier in the line has
        // already been returned. `entry` stays set, so the usage shown can be that subcommand's.
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            line.command.reset();
            return line;
        }
        const OptionSpec* option = FindOption(common, argument);
        // Common options are searched first, so a subcommand's own option of the same name would
        // never be reached.
        if (option == nullptr) option = FindOption(own, argument);
        if (option == nullptr) {
            // A lone "-" counts as an operand. Anything longer that starts with a dash is refused
            // here, including "--" and negative numbers.
            if (argument.size() > 1 && argument[0] == '-') {
                return fail("unknown option \"" + argument + "\" for " + name);
            }
            operands.push_back(argument);
            continue;
        }
        std::string value;
        if (!option->valueName.empty()) {
            if (i + 1 >= arguments.size()) return fail(option->name + " needs " + option->valueName);
            // The next argument is taken as it stands, even when it looks like an option: --port
            // -v names a port "-v". Advancing `i` keeps it from being read again.
            value = arguments[++i];
        }
        std::string why;
        if (!option->take(value, &why)) return fail(why);
    }
    // The count is final only after the loop. Repeating the same port name still counts as two.
    if (line.common.ports.size() > 1 && !line.command->TakesSeveralPorts()) {
        return fail("--port given " + std::to_string(line.common.ports.size()) + " times: " + name +
                    " works with one adapter (dump listens to several)");
    }
    std::string why;
    // Called even with no operands, so the subcommand can refuse a missing one, and after its
    // options have been stored.
    if (!line.command->TakeOperands(operands, &why)) return fail(why);
    return line;
}

std::string UsageText() {
    std::string text =
        "Usage: tqr7300-can SUBCOMMAND [OPTIONS]\n"
        "Sends and receives CAN frames through the TQR7300 CAN adapter.\n"
        "\n"
        "Subcommands (tqr7300-can SUBCOMMAND --help shows each one's options):\n";
    for (const SubcommandEntry& entry : SubcommandTable()) {
        text += "  " + Invocation(entry) + "\n";
        text += Indented(entry.description, "      ");
    }
    CommonOptions unused;
    text += "\n" + std::string(kTextForms) + SpeedsText() + "\nOptions of every subcommand:\n" +
            OptionLines(CommonOptionSpecs(unused)) + "  --help             show this text\n\n" +
            "tqr7300-can --version shows the version of the tool and of the library it loaded.\n\n" + kExitStatusText;
    return text;
}

std::string UsageText(const SubcommandEntry& entry) {
    CommonOptions unused;
    // Created only to read its option rows; it is never given any values and is destroyed on
    // return.
    const std::unique_ptr<Subcommand> command = entry.make();
    return "Usage: tqr7300-can " + Invocation(entry) + "\n" + entry.description + "\n\nOptions:\n" +
           OptionLines(command->Options()) + OptionLines(CommonOptionSpecs(unused)) +
           "  --help             show this text\n\n" + kTextForms + SpeedsText() + "\n" + kExitStatusText;
}

}  // namespace tqr7300::tool
