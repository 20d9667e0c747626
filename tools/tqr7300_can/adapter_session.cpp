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

// Where the library's trace goes, read by Open: standard error with
// --verbose; else wherever TQR7300_CAN_TRACE already sends it away from
// standard output (standard error, a file, off); else nowhere. Standard
// output is the tool's own.
std::string TraceTarget(bool verbose) {
    if (verbose) return "stderr";
    const char* chosen = std::getenv(kTraceVariable);
    const std::string current = chosen != nullptr ? chosen : "";
    return current.empty() || current == "stdout" ? "off" : current;
}

}  // namespace

void ChooseLibraryTrace(bool verbose) {
    SetEnvironment(kTraceVariable, TraceTarget(verbose));
}

std::string DefaultPortName() {
    const char* chosen = std::getenv("TQR7300_CAN_PORT");
    if (chosen != nullptr && *chosen != '\0') return chosen;
#if defined(_WIN32)
    return "COM3";
#else
    return "/dev/ttyS2";
#endif
}

AdapterSession::AdapterSession(const std::string& port, bool verbose, std::optional<uint32_t> speedCode)
    : port_(port), verbose_(verbose), speedCode_(speedCode), portName_(port.empty() ? DefaultPortName() : port) {}

AdapterSession::AdapterSession(const CommonOptions& common, std::optional<uint32_t> speedCode)
    : AdapterSession(common.port, common.verbose, speedCode) {}

AdapterSession::~AdapterSession() {
    if (adapter_ != nullptr) TQR7300_CAN_Close(adapter_);
}

int AdapterSession::Open() {
    const std::string refusal = PortRefusal(portName_);
    if (!refusal.empty()) {
        Complain(refusal);
        return kExitUsage;
    }
    // The port's name goes to the library as it is; only the trace target
    // is the process's own and read from the environment.
    ChooseLibraryTrace(verbose_);
    const int32_t opened = TQR7300_CAN_Open(port_.empty() ? nullptr : port_.c_str(), &adapter_);
    if (opened != TQR7300_CAN_OK) {
        adapter_ = nullptr;
        std::string message = "connecting to the adapter on " + portName_ + " failed: " + ResultInWords(opened);
        if (opened == TQR7300_CAN_ERR_PORT) {
            const std::string why = OpenFailureInWords(portName_);
            if (!why.empty()) message += ": " + why;
        }
        Complain(message);
        return opened == TQR7300_CAN_ERR_ARGUMENT ? kExitUsage : kExitFailed;
    }
    if (speedCode_) {
        const int32_t result = TQR7300_CAN_Adapter_SetCANSpeed(adapter_, *speedCode_);
        if (result != TQR7300_CAN_OK) {
            ReportFailure("setting the speed (code " + std::to_string(*speedCode_) + ") on " + portName_, result);
            return kExitFailed;
        }
    }
    return kExitDone;
}

bool AdapterSession::ProgramFilters(const std::vector<CANFilter>& filters) {
    for (const CANFilter& bank : FilterBanks(filters)) {
        const int32_t result = TQR7300_CAN_Adapter_SetCANFilter(adapter_, &bank);
        if (result != TQR7300_CAN_OK) {
            ReportFailure("programming filter bank " + std::to_string(bank.Number), result);
            return false;
        }
    }
    // Reports of messages the old filters let through are still queued in
    // the adapter and on the line; they go, so what follows obeys the new banks.
    const int32_t cleared = TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(adapter_);
    if (cleared != TQR7300_CAN_OK) {
        ReportFailure("clearing the receive FIFO", cleared);
        return false;
    }
    return true;
}

}  // namespace tqr7300::tool
