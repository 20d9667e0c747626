#include "adapter_session.h"

#include <cstdio>
#include <cstdlib>

#include "bus_settings.h"
#include "can_library.h"
#include "result_words.h"

namespace tqr7300::tool {

void ReportFailure(const std::string& what, int32_t result) {
    std::fprintf(stderr, "tqr7300-can: %s failed: %s\n", what.c_str(), ResultInWords(result).c_str());
}

AdapterSession::AdapterSession(const CommandLine& line) : line_(line) {}

AdapterSession::~AdapterSession() {
    if (connected_) TQR7300_CAN_Disconnect();
}

std::string AdapterSession::PortDescription() const {
#if defined(_WIN32)
    return "COM3";
#else
    // The library reads TQR7300_CAN_PORT when it opens the port.
    const char* chosen = std::getenv("TQR7300_CAN_PORT");
    return chosen != nullptr && *chosen != '\0' ? chosen : "/dev/ttyS2 (port 3)";
#endif
}

bool AdapterSession::Open() {
#if !defined(_WIN32)
    if (!line_.port.empty()) setenv("TQR7300_CAN_PORT", line_.port.c_str(), 1);
#endif
    const int32_t connected = TQR7300_CAN_Connect();
    if (connected != TQR7300_CAN_OK) {
        ReportFailure("connecting to the adapter on " + PortDescription(), connected);
        return false;
    }
    connected_ = true;
    if (line_.speedCode) {
        const int32_t result = TQR7300_CAN_SetCANSpeed(*line_.speedCode);
        if (result != TQR7300_CAN_OK) {
            ReportFailure("setting the speed (code " + std::to_string(*line_.speedCode) + ")", result);
            return false;
        }
    }
    return true;
}

bool AdapterSession::ProgramFilters(const std::vector<CANFilter>& filters) {
    for (const CANFilter& bank : FilterBanks(filters)) {
        const int32_t result = TQR7300_CAN_SetCANFilter(&bank);
        if (result != TQR7300_CAN_OK) {
            ReportFailure("programming filter bank " + std::to_string(bank.Number), result);
            return false;
        }
    }
    // Reports of messages the old filters let through are still queued in
    // the adapter and on the line; they go, so what follows obeys the new banks.
    const int32_t cleared = TQR7300_CAN_SetCANClearReceiveFIFO();
    if (cleared != TQR7300_CAN_OK) {
        ReportFailure("clearing the receive FIFO", cleared);
        return false;
    }
    return true;
}

}  // namespace tqr7300::tool
