// What every subcommand of tqr7300-can is: a name, a usage text, its own
// options bound to its own settings, its operands, and a Run. The table in
// subcommand_table.cpp lists them; the command line, --help and main reach
// them only through that table.
#pragma once

#include "tool_output.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tqr7300::tool {

// Exit status of the tool.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;  // an operation failed
constexpr int kExitUsage = 2;   // bad usage or input, found before or while reading it

// The options every subcommand takes (handled by the command line itself).
struct CommonOptions {
    std::string port;                // the first --port; empty: the library's default port
    std::vector<std::string> ports;  // every --port, in the order given
    bool verbose = false;            // the library's trace lines on standard error
};

// One option of a subcommand.
struct OptionSpec {
    std::string name;       // "--count"
    std::string valueName;  // "N"; empty for a flag
    std::string help;       // one line for --help
    // Takes the option's value ("" for a flag); false with `error` saying
    // what is wrong with it.
    std::function<bool(const std::string& value, std::string* error)> take;
};

class Subcommand {
public:
    virtual ~Subcommand() = default;
    // Its options, bound to this object's settings.
    virtual std::vector<OptionSpec> Options() = 0;
    // The operands once every option is read; false with `error` naming the
    // bad one.
    virtual bool TakeOperands(const std::vector<std::string>& operands, std::string* error) = 0;
    // Does the work; returns the exit status.
    virtual int Run(const CommonOptions& common, ToolOutput& out) = 0;
    // Whether it works with several adapters at once (--port given more
    // than once); the others refuse a second --port.
    virtual bool TakesSeveralPorts() const { return false; }
};

// A subcommand whose options fill a settings record of its own.
template <typename SettingsRecord>
class SubcommandWith : public Subcommand {
public:
    const SettingsRecord& Settings() const { return settings_; }

protected:
    SettingsRecord settings_;
};

struct SubcommandEntry {
    const char* name;         // "dump"
    const char* synopsis;     // "[--speed RATE] ..." after the name
    const char* description;  // what it does, for --help
    std::unique_ptr<Subcommand> (*make)();
};

// A table row for a subcommand class with static kName, kSynopsis and
// kDescription.
template <typename Command>
SubcommandEntry EntryFor() {
    return {Command::kName, Command::kSynopsis, Command::kDescription,
            []() -> std::unique_ptr<Subcommand> { return std::make_unique<Command>(); }};
}

}  // namespace tqr7300::tool
