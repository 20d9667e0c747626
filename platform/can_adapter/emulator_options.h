// Command-line options of the emulator program and the commands of its
// control FIFO, parsed apart from the program so tests can check them.
#pragma once

#include "adapter_emulator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::can_adapter {

struct ProgramOptions {
    EmulatorOptions emulator;
    std::string controlPath;  // empty: no control FIFO
    bool help = false;
};

// False with `error` set for an unknown option or a bad value.
bool ParseProgramOptions(const std::vector<std::string>& arguments, ProgramOptions& options, std::string* error);
std::string ProgramUsage(const std::string& programName);

struct ControlCommand {
    enum class Kind { kFault, kErrorByte, kTransmitStatus, kLoopback, kTraffic, kFlood, kHangUp, kRestore, kQuit };
    Kind kind = Kind::kQuit;
    FaultMode fault = FaultMode::kNone;
    int count = -1;      // fault: requests affected (< 0: all); flood: frames
    uint32_t value = 0;  // byte values, hang-up milliseconds
    bool on = false;     // loopback, traffic; flood: paced
};

// One line of the control FIFO, e.g. "fault no-reply 1", "loopback on",
// "flood 1000 unpaced", "hangup 500", "restore", "quit".
std::optional<ControlCommand> ParseControlLine(const std::string& line, std::string* error);
std::string ControlUsage();
// Carries a command out; returns false for "quit".
bool ApplyControlCommand(const ControlCommand& command, AdapterEmulator& emulator);

}  // namespace tqr7300::can_adapter
