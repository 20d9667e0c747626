// One connection to the adapter for the length of a subcommand: checks the
// port, connects, sets the speed when one was given, and disconnects when it
// goes out of scope.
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
    AdapterSession(const CommonOptions& common, std::optional<uint32_t> speedCode);
    ~AdapterSession();
    AdapterSession(const AdapterSession&) = delete;
    AdapterSession& operator=(const AdapterSession&) = delete;

    // Refuses the program's own terminal, connects and applies the speed.
    // kExitDone, or the exit status with the reason on standard error.
    int Open();
    // Programs the filter banks for the given filters (see FilterBanks).
    bool ProgramFilters(const std::vector<CANFilter>& filters);
    // The port as messages name it: "/dev/ttyUSB0", "COM3".
    const std::string& PortName() const { return portName_; }

private:
    const CommonOptions& common_;
    const std::optional<uint32_t> speedCode_;
    const std::string portName_;
    bool connected_ = false;
};

}  // namespace tqr7300::tool
