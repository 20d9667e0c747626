// One connection to the adapter for the length of a subcommand: connects
// (on the chosen port), sets the speed when one was given, and disconnects
// when it goes out of scope.
#pragma once

#include <cstdint>
#include <string>

#include "command_line.h"

namespace tqr7300::tool {

class AdapterSession {
public:
    explicit AdapterSession(const CommandLine& line);
    ~AdapterSession();
    AdapterSession(const AdapterSession&) = delete;
    AdapterSession& operator=(const AdapterSession&) = delete;

    // Connects and applies the speed. False with the reason on standard error.
    bool Open();
    // Programs the filter banks for the given filters (see FilterBanks).
    bool ProgramFilters(const std::vector<CANFilter>& filters);

private:
    std::string PortDescription() const;

    const CommandLine& line_;
    bool connected_ = false;
};

// "tqr7300-can: WHAT failed: WORDS (CODE)" on standard error.
void ReportFailure(const std::string& what, int32_t result);

}  // namespace tqr7300::tool
