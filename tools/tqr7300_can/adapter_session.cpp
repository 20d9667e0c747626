#include "adapter_session.h"

#include "bus_settings.h"
#include "port_checks.h"
#include "result_words.h"

#include <cstdlib>

namespace tqr7300::tool {
namespace {

constexpr const char* kTraceVariable = "TQR7300_CAN_TRACE";

void SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

// Where the library's trace goes, read by Connect: standard error with
// --verbose; else wherever TQR7300_CAN_TRACE already sends it away from
// standard output (standard error, a file, off); else nowhere. Standard
// output is the tool's own.
std::string TraceTarget(bool verbose) {
    if (verbose) return "stderr";
    const char* chosen = std::getenv(kTraceVariable);
    const std::string current = chosen != nullptr ? chosen : "";
    return current.empty() || current == "stdout" ? "off" : current;
}

std::string ChosenPort(const CommonOptions& common) {
#if defined(_WIN32)
    (void)common;
    return "COM3";
#else
    if (!common.port.empty()) return common.port;
    // The library reads TQR7300_CAN_PORT when it opens the port; without it,
    // port 3 is the third serial device.
    const char* chosen = std::getenv("TQR7300_CAN_PORT");
    return chosen != nullptr && *chosen != '\0' ? chosen : "/dev/ttyS2";
#endif
}

}  // namespace

AdapterSession::AdapterSession(const CommonOptions& common, std::optional<uint32_t> speedCode)
    : common_(common), speedCode_(speedCode), portName_(ChosenPort(common)) {}

AdapterSession::~AdapterSession() {
    if (connected_) TQR7300_CAN_Disconnect();
}

int AdapterSession::Open() {
    const std::string refusal = PortRefusal(portName_);
    if (!refusal.empty()) {
        Complain(refusal);
        return kExitUsage;
    }
#if !defined(_WIN32)
    if (!common_.port.empty()) SetEnvironment("TQR7300_CAN_PORT", common_.port);
#endif
    SetEnvironment(kTraceVariable, TraceTarget(common_.verbose));
    const int32_t connected = TQR7300_CAN_Connect();
    if (connected != TQR7300_CAN_OK) {
        std::string message = "connecting to the adapter on " + portName_ + " failed: " + ResultInWords(connected);
        if (connected == TQR7300_CAN_ERR_PORT) {
            const std::string why = OpenFailureInWords(portName_);
            if (!why.empty()) message += ": " + why;
        }
        Complain(message);
        return kExitFailed;
    }
    connected_ = true;
    if (speedCode_) {
        const int32_t result = TQR7300_CAN_SetCANSpeed(*speedCode_);
        if (result != TQR7300_CAN_OK) {
            ReportFailure("setting the speed (code " + std::to_string(*speedCode_) + ")", result);
            return kExitFailed;
        }
    }
    return kExitDone;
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
