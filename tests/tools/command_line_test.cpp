#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"

namespace tqr7300::tool {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> arguments, std::string* error = nullptr) {
    std::string ignored;
    return ParseCommandLine(arguments, error ? error : &ignored);
}

TEST(CommandLine, DumpTakesItsOptions) {
    std::string error;
    const auto line = Parse({"dump", "--speed", "250k", "--filter", "123:7FF", "--filter", "18FEEE00:1FFFFFFF",
                             "--count", "10", "--timestamp", "--log", "out.log", "--port", "/dev/pts/9"},
                            &error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(line->subcommand, Subcommand::kDump);
    EXPECT_EQ(line->speedCode, 12u);
    ASSERT_EQ(line->filters.size(), 2u);
    EXPECT_EQ(line->filters[0].Number, 0u);
    EXPECT_EQ(line->filters[1].Number, 1u);  // each filter its own bank, in order
    EXPECT_EQ(line->count, 10u);
    EXPECT_TRUE(line->timestamps);
    EXPECT_EQ(line->logPath, "out.log");
    EXPECT_EQ(line->port, "/dev/pts/9");
}

TEST(CommandLine, SendKeepsEveryFrameWithItsText) {
    const auto line = Parse({"send", "123#DEADBEEF", "1F334455#00", "123#R"});
    ASSERT_TRUE(line);
    ASSERT_EQ(line->frames.size(), 3u);
    EXPECT_EQ(line->frameTexts[1], "1F334455#00");
    EXPECT_EQ(line->frames[2].RTR, 1);
    EXPECT_FALSE(line->speedCode);  // the adapter keeps its rate
}

TEST(CommandLine, ReplayTakesOneFileAndNoWait) {
    const auto line = Parse({"replay", "traffic.log", "--no-wait", "--speed", "1M"});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->replayPath, "traffic.log");
    EXPECT_TRUE(line->noWait);
    EXPECT_EQ(line->speedCode, 15u);
}

TEST(CommandLine, HelpAnywhereAsksForHelp) {
    EXPECT_EQ(Parse({"--help"})->subcommand, Subcommand::kHelp);
    EXPECT_EQ(Parse({"dump", "--help"})->subcommand, Subcommand::kHelp);
}

struct Misuse {
    const char* name;
    std::vector<std::string> arguments;
    const char* messagePart;
};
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
                      Misuse{"PortWithoutDevice", {"info", "--port"}, "--port"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tqr7300::tool
