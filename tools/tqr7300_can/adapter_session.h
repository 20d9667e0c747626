// One adapter for the length of a subcommand, opened through the library's
// handle API on the port the user named (or the library's default): checks
// the port, opens it, sets the speed when one was given, and closes it when
// it goes out of scope. Several sessions may be open at once, one per port.
#pragma once

#include "can_library.h"
#include "subcommand.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::tool {

class AdapterSession {
public:
    // `port`: the name given with --port; empty: the library's default port.
    AdapterSession(const std::string& port, bool verbose, std::optional<uint32_t> speedCode);
    // The first --port of `common` (or the default port).
    AdapterSession(const CommonOptions& common, std::optional<uint32_t> speedCode);
    ~AdapterSession();
    AdapterSession(const AdapterSession&) = delete;
    AdapterSession& operator=(const AdapterSession&) = delete;

    // Refuses the program's own terminal, opens the adapter and applies the
    // speed. kExitDone, or the exit status with the reason on standard error.
    int Open();
    // Programs the filter banks for the given filters (see FilterBanks).
    bool ProgramFilters(const std::vector<CANFilter>& filters);
    // The port as messages name it: "/dev/ttyUSB0", "COM7".
    const std::string& PortName() const { return portName_; }
    // The open adapter (null before Open has succeeded).
    TQR7300_CAN_Adapter* Adapter() const { return adapter_; }

private:
    const std::string port_;
    const bool verbose_;
    const std::optional<uint32_t> speedCode_;
    const std::string portName_;
    TQR7300_CAN_Adapter* adapter_ = nullptr;
};

// Sends the library's trace lines (read at every Open) to standard error
// with `verbose`, else where TQR7300_CAN_TRACE sends them away from standard
// output, else nowhere. Sets the environment: call it before threads start.
void ChooseLibraryTrace(bool verbose);

// The port the library opens when none is named: $TQR7300_CAN_PORT, else
// port 3 (COM3; /dev/ttyS2 on Linux).
std::string DefaultPortName();

}  // namespace tqr7300::tool
