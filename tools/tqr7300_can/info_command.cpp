/*
 * Prints the library version, then opens an adapter and prints its bus error code; the version
 * comes first, so it is shown even when the adapter cannot be opened.
 */
#include "info_command.h"

#include "adapter_session.h"
#include "can_library.h"
#include "result_words.h"

namespace tqr7300::tool {

bool InfoCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (operands.empty()) return true;
    if (error) *error = "unexpected argument \"" + operands[0] + "\" for info";
    return false;
}

int InfoCommand::Run(const CommonOptions& common, ToolOutput& out) {
    int32_t major = 0;
    int32_t minor = 0;
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    out.Line("library version " + std::to_string(major) + "." + std::to_string(minor));
    AdapterSession session(common, std::nullopt);
    if (const int opened = session.Open(); opened != kExitDone) return opened;
    int32_t errorCode = 0;
    // The result says whether the question was answered, errorCode what the answer was. A bus
    // error is therefore printed as information, and the command still ends with kExitDone.
    const int32_t result = TQR7300_CAN_Adapter_GetCANErrorCode(session.Adapter(), &errorCode);
    if (result != TQR7300_CAN_OK) {
        ReportFailure("reading the bus error code", result);
        return kExitFailed;
    }
    out.Line("bus error code " + std::to_string(errorCode) + " (" + BusErrorInWords(errorCode) + ")");
    return kExitDone;
}

}  // namespace tqr7300::tool
