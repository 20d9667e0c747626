/*
 * Checks how a list of arguments becomes a subcommand object with its settings, and how bad input
 * is refused. Parse wraps ParseCommandLine and returns an optional: tests read the common options
 * from it directly and the subcommand's own settings through As. The usage test walks
 * SubcommandTable, so a new row is covered without a change here. The refusals share one
 * parameterised body over Misuse rows, each matched on a fragment of the error text.
 */
#include "command_line.h"

#include "dump_command.h"
#include "replay_command.h"
#include "send_command.h"
#include "subcommand_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// Without an error pointer the message goes to a local string that is dropped on return. The
// arguments start at the subcommand; no program name comes first.
std::optional<ParsedCommandLine> Parse(std::vector<std::string> arguments, std::string* error = nullptr) {
    std::string ignored;
    return ParseCommandLine(arguments, error ? error : &ignored);
}

// The parsed subcommand as its own class, to read its settings.
template <typename Command>
const Command& As(const std::optional<ParsedCommandLine>& line) {
    // The line must hold a value, so callers assert that first. The reference returned points into
    // the command that the line owns, so the line has to outlive it.
    const auto* command = dynamic_cast<const Command*>(line->command.get());
    EXPECT_NE(command, nullptr);
    return *command;
}

TEST(CommandLine, DumpTakesItsOptions) {
    std::string error;
    const auto line = Parse({"dump", "--speed", "250k", "--filter", "123:7FF", "--filter", "18FEEE00:1FFFFFFF",
                             "--count", "10", "--timestamp", "--log", "out.log", "--append", "--port", "/dev/pts/9"},
                            &error);
    ASSERT_TRUE(line) << error;
    EXPECT_STREQ(line->entry->name, "dump");
    const DumpSettings& settings = As<DumpCommand>(line).Settings();
    // The rate is kept as a code, not as bits per second: 250k gives 12 here, and 1M gives 15 in
    // the replay test.
    EXPECT_EQ(settings.speedCode, 12u);
    // An assertion, because the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(settings.filters.size(), 2u);
    EXPECT_EQ(settings.filters[0].Number, 0u);
    EXPECT_EQ(settings.filters[1].Number, 1u);  // each filter its own bank, in order
    EXPECT_EQ(settings.count, 10u);
    EXPECT_TRUE(settings.timestamps);
    EXPECT_EQ(settings.logPath, "out.log");
    EXPECT_TRUE(settings.append);
    EXPECT_EQ(line->common.port, "/dev/pts/9");
}

TEST(CommandLine, DumpKeepsEveryPortInTheOrderGiven) {
    std::string error;
    const auto line =
        Parse({"dump", "--port", "COM4", "--count", "3", "--port", "/dev/ttyUSB1", "--port", "COM7"}, &error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->common.ports, (std::vector<std::string>{"COM4", "/dev/ttyUSB1", "COM7"}));
    // With several ports, the single port is the first one given: COM4, although COM7 came last.
    EXPECT_EQ(line->common.port, "COM4");
}

TEST(CommandLine, SendKeepsEveryFrameWithItsText) {
    const auto line = Parse({"send", "123#DEADBEEF", "1F334455#00", "123#R"});
    ASSERT_TRUE(line);
    const SendSettings& settings = As<SendCommand>(line).Settings();
    ASSERT_EQ(settings.frames.size(), 3u);
    // The texts run parallel to the frames, so index 1 is the second frame exactly as it was
    // typed.
    EXPECT_EQ(settings.frameTexts[1], "1F334455#00");
    EXPECT_EQ(settings.frames[2].RTR, 1);
    EXPECT_FALSE(settings.speedCode);  // the adapter keeps its rate
}

TEST(CommandLine, ReplayTakesOneFileAndNoWait) {
    // The file name stands before the options, so options must still be recognised after an
    // operand.
    const auto line = Parse({"replay", "traffic.log", "--no-wait", "--speed", "1M", "-v"});
    ASSERT_TRUE(line);
    const ReplaySettings& settings = As<ReplayCommand>(line).Settings();
    EXPECT_EQ(settings.replayPath, "traffic.log");
    EXPECT_TRUE(settings.noWait);
    EXPECT_EQ(settings.speedCode, 15u);
    EXPECT_TRUE(line->common.verbose);
}

TEST(CommandLine, HelpAnywhereAsksForHelp) {
    EXPECT_TRUE(Parse({"--help"})->help);
    // Without a subcommand there is no table row, so whoever handles help must check entry for
    // null before using it.
    EXPECT_EQ(Parse({"--help"})->entry, nullptr);
    const auto dumpHelp = Parse({"dump", "--count", "3", "--help"});
    EXPECT_TRUE(dumpHelp->help);
    EXPECT_STREQ(dumpHelp->entry->name, "dump");
}

TEST(CommandLine, CountTakesEverySixtyFourBitNumberAndNothingBeyond) {
    // This is 2^64 - 1. One more would wrap to 0 in 64 bits, and the twenty nines would wrap to
    // 7766279631452241919, an ordinary looking count, so the overflow itself has to be detected.
    EXPECT_EQ(ParseCount("18446744073709551615"), 18446744073709551615u);
    EXPECT_FALSE(ParseCount("18446744073709551616"));
    EXPECT_FALSE(ParseCount("99999999999999999999"));
    EXPECT_FALSE(ParseCount("0"));
    // A conversion such as strtoull would accept the minus sign and return the largest number, so
    // the sign must be refused separately.
    EXPECT_FALSE(ParseCount("-1"));
    EXPECT_FALSE(ParseCount(""));
}

// Every subcommand in the table has its usage, and the usage lists every
// option it takes: adding a subcommand is its file and its row.
TEST(Usage, ListsEverySubcommandOfTheTableWithItsOptions) {
    const std::string all = UsageText();
    // Taken by reference because the address is compared below with the row the parser returned; a
    // copy would have another address.
    for (const SubcommandEntry& entry : SubcommandTable()) {
        // The line break and two spaces tie the name to the start of a listing line, so a mention
        // in running text does not count.
        EXPECT_NE(all.find(std::string("\n  ") + entry.name), std::string::npos) << entry.name;
        const std::string own = UsageText(entry);
        // With position 0, rfind can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(own.rfind(std::string("Usage: tqr7300-can ") + entry.name, 0), 0u) << own;
        for (const OptionSpec& option : entry.make()->Options()) {
            EXPECT_NE(own.find("  " + option.name), std::string::npos) << entry.name << " " << option.name;
        }
        // Help must work without operands even where a subcommand needs them, as send and replay
        // do.
        const auto parsed = Parse({entry.name, "--help"});
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->entry, &entry);
    }
}

// The name becomes part of the test's name, so it must be unique in the list and hold only letters
// and digits.
struct Misuse {
    const char* name;
    std::vector<std::string> arguments;
    const char* messagePart;
};
// googletest finds this operator through the namespace of Misuse and prints a failing case with
// it. The quotes make empty arguments and ones with spaces visible.
std::ostream& operator<<(std::ostream& out, const Misuse& c) {
    out << "arguments";
    for (const std::string& argument : c.arguments) out << " \"" << argument << '"';
    return out;
}

class BadCommandLine : public ::testing::TestWithParam<Misuse> {};

TEST_P(BadCommandLine, IsRefusedNamingTheBadInput) {
    std::string error;
    EXPECT_FALSE(Parse(GetParam().arguments, &error));
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// FifteenFilters passes identifiers 1 to F, one more than the 14 banks. FilterOnSend uses an
// option that dump accepts, showing that options belong to their subcommand. Two ports are refused
// for info and replay, while dump takes three above.
INSTANTIATE_TEST_SUITE_P(
    Usage, BadCommandLine,
    ::testing::Values(Misuse{"Nothing", {}, "no subcommand"}, Misuse{"UnknownSubcommand", {"listen"}, "\"listen\""},
                      Misuse{"UnknownSpeed", {"dump", "--speed", "300k"}, "\"300k\""},
                      Misuse{"SpeedWithoutValue", {"send", "123#", "--speed"}, "--speed needs"},
                      Misuse{"BadFilter", {"dump", "--filter", "123"}, "\"123\""},
                      Misuse{"FifteenFilters",
                             {"dump",  "--filter", "1:7FF", "--filter", "2:7FF", "--filter", "3:7FF", "--filter",
                              "4:7FF", "--filter", "5:7FF", "--filter", "6:7FF", "--filter", "7:7FF", "--filter",
                              "8:7FF", "--filter", "9:7FF", "--filter", "A:7FF", "--filter", "B:7FF", "--filter",
                              "C:7FF", "--filter", "D:7FF", "--filter", "E:7FF", "--filter", "F:7FF"},
                             "14 filter banks"},
                      Misuse{"ZeroCount", {"dump", "--count", "0"}, "--count"},
                      Misuse{"FilterOnSend", {"send", "--filter", "123:7FF", "123#"}, "\"--filter\""},
                      Misuse{"SendWithoutFrames", {"send"}, "at least one frame"},
                      Misuse{"BadFrame", {"send", "123#11", "XYZ#11"}, "\"XYZ#11\""},
                      Misuse{"ReplayWithoutFile", {"replay"}, "one log file"},
                      Misuse{"ReplayTwoFiles", {"replay", "a.log", "b.log"}, "one log file"},
                      Misuse{"InfoWithOperand", {"info", "extra"}, "\"extra\""},
                      Misuse{"PortWithoutDevice", {"info", "--port"}, "--port"},
                      Misuse{"CountBeyond64Bits", {"dump", "--count", "99999999999999999999"}, "from 1 to"},
                      Misuse{"AppendWithoutLog", {"dump", "--append"}, "--append needs --log"},
                      Misuse{"ReplayAppendWithoutLog", {"replay", "a.log", "--append"}, "--append needs --log"},
                      Misuse{"LogWithoutName", {"dump", "--log"}, "--log needs FILE"},
                      Misuse{"DotAloneAsData", {"send", "123#."}, "\"123#.\""},
                      Misuse{"TwoPortsForInfo", {"info", "--port", "COM4", "--port", "COM5"}, "--port given 2 times"},
                      Misuse{"TwoPortsForReplay", {"replay", "a.log", "--port", "a", "--port", "b"}, "works with one"},
                      Misuse{"ListWithOperand", {"list", "COM4"}, "\"COM4\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tqr7300::tool
