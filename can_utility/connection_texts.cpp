/*
 * Builds the status texts from a port name and a library result: one switch gives the reason for a
 * failed open, another for a lost adapter, and each reason goes into a fixed sentence.
 */
#include "connection_texts.h"

#include "can_library.h"

#include <cstdlib>

namespace {

const char* WhyOpenFailed(std::int32_t openResult) {
    switch (openResult) {
        case TQR7300_CAN_ERR_PORT:
            return "the port cannot be opened";
        case TQR7300_CAN_ERR_IN_USE:
            return "the port is in use";
        case TQR7300_CAN_ERR_ARGUMENT:
            return "the port name is too long";
        case TQR7300_CAN_ERR_THREAD:
            return "its receiver cannot start";
        default:
            return "the library refused it";
    }
}

const char* WhyLost(std::int32_t probeResult) {
    switch (probeResult) {
        case TQR7300_CAN_ERR_TIMEOUT:
            return "the adapter does not answer";
        case TQR7300_CAN_ERR_WRITE:
            return "the port cannot be written";
        // Takes TQR7300_CAN_ERR_PORT, the one other result the watch reports as a loss, and would
        // give the same words for any further code.
        default:
            return "the port is closed";
    }
}

}  // namespace

CString DefaultPortName() {
    const char* fromEnvironment = std::getenv("TQR7300_CAN_PORT");
    // A variable that is set but empty counts as unset.
    return (fromEnvironment != nullptr && *fromEnvironment != '\0') ? CString(fromEnvironment) : CString("COM3");
}

CString ConnectFailedText(const CString& port, std::int32_t openResult) {
    CString text;
    // Format takes variable arguments, which get no conversion to a parameter type, so the CString
    // is cast to a plain character pointer for %s.
    text.Format("Connect to CAN BUS device on %s failed, %s!!!\r\n", static_cast<LPCTSTR>(port),
                WhyOpenFailed(openResult));
    return text;
}

CString AdapterLostText(const CString& port, std::int32_t probeResult) {
    CString text;
    text.Format("CAN BUS device on %s lost, %s!!!\r\n", static_cast<LPCTSTR>(port), WhyLost(probeResult));
    return text;
}
