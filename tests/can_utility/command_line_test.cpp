// The program's command line.
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs ParseCommandLine over a table of argument lists and compares the help flag, port and error
// text of each result. Good and bad lines share the table, so each row also states what the fields
// hold when another one is set.
struct LineCase {
    std::vector<std::string> arguments;
    bool help;
    std::string port;
    std::string error;
};

TEST(CommandLine, PortHelpAndBadArguments) {
    // Help does not stop the parsing: "-h --port COM4" yields both. A second port is an error that
    // keeps the first one, COM4.
    const LineCase cases[] = {
        {{}, false, "", ""},
        {{"--port", "COM7"}, false, "COM7", ""},
        {{"--port=/dev/ttyUSB0"}, false, "/dev/ttyUSB0", ""},
        {{"--port", "\\\\.\\COM12"}, false, "\\\\.\\COM12", ""},
        {{"--help"}, true, "", ""},
        {{"-h", "--port", "COM4"}, true, "COM4", ""},
        {{"--port"}, false, "", "--port needs a port name (--port COM7)"},
        {{"--port="}, false, "", "--port needs a port name (--port COM7)"},
        {{"--port", ""}, false, "", "--port needs a port name (--port COM7)"},
        {{"--port", "COM4", "--port", "COM5"}, false, "COM4", "--port given twice (\"COM4\" and \"COM5\")"},
        {{"COM4"}, false, "", "unknown argument \"COM4\" (--help lists the options)"},
        {{"--portal"}, false, "", "unknown argument \"--portal\" (--help lists the options)"},
    };
    for (const LineCase& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        std::string shown;
        // The brackets make an empty argument visible in a failure message: "--port" with "" shows
        // as [--port][].
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.port, c.port) << shown;
        EXPECT_EQ(line.error, c.error) << shown;
    }
}

}  // namespace
