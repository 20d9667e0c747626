// The program's options and the control FIFO's commands.
#include "emulator_options.h"

#include <gtest/gtest.h>

namespace tqr7300::can_adapter {
namespace {

// Covers the two text inputs of the emulator: the argument list, parsed into ProgramOptions, and
// single control lines, parsed into a ControlCommand. Both parsers signal failure through their
// return value and put the reason in an error string. The tests check that values reach the right
// field, that omitted counts get their defaults, and that malformed input is refused. This first
// case passes many options in one call, so a value landing in a neighbour's field shows up.
TEST(ProgramOptions, EveryOptionLandsInItsField) {
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(ParseProgramOptions({"--device",
                                     "/dev/ttyUSB0",
                                     "--link",
                                     "/tmp/com3",
                                     "--control",
                                     "/tmp/ctl",
                                     "--speed",
                                     "9",
                                     "--error-byte",
                                     "0x30",
                                     "--transmit-status",
                                     "2",
                                     "--loopback",
                                     "--no-traffic",
                                     "--seed",
                                     "42",
                                     "--fault",
                                     "cut-off:3",
                                     "--hangup-ms",
                                     "500",
                                     "--flood",
                                     "10000",
                                     "--flood-unpaced",
                                     "--instant",
                                     "--verbose"},
                                    options, &error))
        << error;
    const EmulatorOptions& e = options.emulator;
    EXPECT_EQ(e.device, "/dev/ttyUSB0");
    EXPECT_EQ(e.linkPath, "/tmp/com3");
    EXPECT_EQ(options.controlPath, "/tmp/ctl");
    // Numbers are accepted in decimal, as here, and in hexadecimal with a 0x prefix, as for the
    // error byte below.
    EXPECT_EQ(e.adapter.speedCode, 9);
    EXPECT_EQ(e.adapter.errorByte, 0x30);
    EXPECT_EQ(e.adapter.transmitStatus, 2);
    EXPECT_TRUE(e.adapter.loopback);
    EXPECT_FALSE(e.adapter.traffic);
    EXPECT_EQ(e.adapter.seed, 42u);
    // The one argument "cut-off:3" is split at the colon into the mode and the number of requests
    // it applies to.
    EXPECT_EQ(e.fault, FaultMode::kCutOff);
    EXPECT_EQ(e.faultCount, 3);
    EXPECT_EQ(e.hangUpMs, 500u);
    EXPECT_EQ(e.floodCount, 10000u);
    // This switch and --no-traffic clear a flag, while --loopback, --instant and --verbose set
    // one.
    EXPECT_FALSE(e.floodPaced);
    EXPECT_TRUE(e.adapter.instantMedia);
    EXPECT_TRUE(e.verbose);
    EXPECT_FALSE(options.help);
}

TEST(ProgramOptions, FaultWithoutCountAppliesToAllRequests) {
    ProgramOptions options;
    // The error pointer may be null when the caller doesn't want the reason.
    ASSERT_TRUE(ParseProgramOptions({"--fault", "no-reply"}, options, nullptr));
    EXPECT_EQ(options.emulator.fault, FaultMode::kNoReply);
    // -1 stands for no limit, which keeps it apart from real counts.
    EXPECT_EQ(options.emulator.faultCount, -1);
}

TEST(ProgramOptions, BadInputIsRefusedWithAReason) {
    // The rows cover values just out of range (16 for a speed code, 0x100 for a byte), a negative
    // number, an unknown fault mode, a valid mode with a count that is no number, text where a
    // number belongs, an unknown option, and options whose value is missing at the end of the
    // list.
    const std::vector<std::vector<std::string>> bad = {
        {"--speed", "16"},
        {"--speed"},
        {"--speed", "-1"},
        {"--error-byte", "0x100"},
        {"--fault", "sometimes"},
        {"--fault", "garbage:x"},
        {"--flood", "many"},
        {"--frobnicate"},
        {"--link"},
    };
    for (const auto& arguments : bad) {
        // Fresh options and a fresh error string for each row, so a message left by an earlier row
        // can't satisfy the check below.
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(ParseProgramOptions(arguments, options, &error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ProgramOptions, HelpNamesEveryOptionAndFaultMode) {
    ProgramOptions options;
    // Asking for help counts as a successful parse; the caller has to look at the help flag.
    ASSERT_TRUE(ParseProgramOptions({"--help"}, options, nullptr));
    EXPECT_TRUE(options.help);
    const std::string usage = ProgramUsage("emulator");
    // A hand-kept list: a new option or fault mode is checked against the usage text only once its
    // name is added here.
    for (const char* name : {"--device", "--link", "--speed", "--error-byte", "--transmit-status", "--loopback",
                             "--no-traffic", "--seed", "--fault", "--hangup-ms", "--flood", "--flood-unpaced",
                             "--instant", "--control", "--verbose", "--help", "no-reply", "wrong-length", "hang-up"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

TEST(ControlCommands, LinesParseToCommands) {
    using Kind = ControlCommand::Kind;
    // Reports a refused line together with the parser's reason, then returns a default command so
    // the remaining checks can still run.
    auto parse = [](const std::string& line) {
        std::string error;
        const auto command = ParseControlLine(line, &error);
        EXPECT_TRUE(command.has_value()) << line << ": " << error;
        return command.value_or(ControlCommand{});
    };
    ControlCommand c = parse("fault bad-checksum 2");
    EXPECT_EQ(c.kind, Kind::kFault);
    EXPECT_EQ(c.fault, FaultMode::kBadChecksum);
    EXPECT_EQ(c.count, 2);
    c = parse("fault none");
    EXPECT_EQ(c.fault, FaultMode::kNone);
    // Without a number the count is -1, the same default as for the --fault option.
    EXPECT_EQ(c.count, -1);
    c = parse("error-byte 0x60");
    EXPECT_EQ(c.kind, Kind::kErrorByte);
    EXPECT_EQ(c.value, 0x60u);
    // Leading, trailing and repeated blanks between words are ignored.
    c = parse("  loopback   on ");
    EXPECT_EQ(c.kind, Kind::kLoopback);
    EXPECT_TRUE(c.on);
    c = parse("traffic off");
    EXPECT_EQ(c.kind, Kind::kTraffic);
    EXPECT_FALSE(c.on);
    c = parse("flood 500 unpaced");
    EXPECT_EQ(c.kind, Kind::kFlood);
    EXPECT_EQ(c.count, 500);
    // For a flood the on flag carries the pacing, so "unpaced" makes it false.
    EXPECT_FALSE(c.on);
    c = parse("hangup");
    EXPECT_EQ(c.kind, Kind::kHangUp);
    // With no argument the hang-up lasts 2000 ms. The explicit 0 below must stay 0 and not turn
    // into this default.
    EXPECT_EQ(c.value, 2000u);
    c = parse("hangup 0");
    EXPECT_EQ(c.value, 0u);
    EXPECT_EQ(parse("restore").kind, Kind::kRestore);
    EXPECT_EQ(parse("quit").kind, Kind::kQuit);
}

TEST(ControlCommands, BadLinesAreRefused) {
    // Besides missing and malformed arguments, surplus words are refused: "quit now" must not be
    // taken as "quit".
    for (const char* line : {"", "fault", "fault often", "loopback maybe", "flood", "flood 5 slowly", "error-byte 300",
                             "hangup soon", "quit now", "dance"}) {
        std::string error;
        EXPECT_FALSE(ParseControlLine(line, &error).has_value()) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
}  // namespace tqr7300::can_adapter
