// tqr7300-can dump: prints (and logs) each received frame until Ctrl-C, a
// count, or the adapter is lost.
#pragma once

#include "can_library.h"
#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

struct DumpSettings {
    std::optional<uint32_t> speedCode;  // absent: the adapter keeps its rate
    std::vector<CANFilter> filters;     // a bank per filter, in order
    std::optional<uint64_t> count;      // stop after this many messages
    bool timestamps = false;            // (seconds.microseconds) before each line
    std::string logPath;                // candump log of what arrives
    bool append = false;                // the log goes to the end of logPath
};

class DumpCommand : public SubcommandWith<DumpSettings> {
public:
    static constexpr const char* kName = "dump";
    static constexpr const char* kSynopsis =
        "[--port PORT]... [--speed RATE] [--filter ID:MASK]... [--count N] [--timestamp]\n"
        "      [--log FILE [--append]]";
    static constexpr const char* kDescription =
        "print each received frame as 'tqr0 123#11223344' until Ctrl-C or N frames, then\n"
        "'N messages received' on standard error; --log writes a candump log. With several\n"
        "--port options it listens to each adapter: their frames as they arrive, named tqr0,\n"
        "tqr1 ... in the order given, N frames in all, and a count per adapter at the end.\n"
        "When a line has been silent for a second its adapter is asked whether it is still\n"
        "there: \"lost the adapter on PORT\" when it does not answer twice; the others go on,\n"
        "dump ends when none is left, and the exit status is then 1.\n"
        "Filters: ID:MASK passes frames whose ID agrees with ID in every bit set in MASK;\n"
        "a 1-3 digit ID filters standard frames, a 4-8 digit ID extended frames. The Nth\n"
        "--filter programs filter bank N-1 (at most 14), the other banks are switched off;\n"
        "without --filter bank 0 passes everything.";

    std::vector<OptionSpec> Options() override;
    bool TakeOperands(const std::vector<std::string>& operands, std::string* error) override;
    int Run(const CommonOptions& common, ToolOutput& out) override;
    bool TakesSeveralPorts() const override { return true; }
};

// "--count" text: a whole number from 1 to 2^64-1.
std::optional<uint64_t> ParseCount(const std::string& text);

}  // namespace tqr7300::tool
