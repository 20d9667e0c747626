/*
 * Parses the frames given as operands, then sends them in that order and prints a status line for
 * each one tried. TakeOperands must have filled the settings before Run, which opens the adapter
 * itself.
 */
#include "send_command.h"

#include "adapter_session.h"
#include "frame_text.h"
#include "result_words.h"
#include "shared_options.h"
#include "stop_signal.h"

namespace tqr7300::tool {
std::vector<OptionSpec> SendCommand::Options() {
    return {SpeedOption(settings_.speedCode)};
}

bool SendCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (operands.empty()) {
        if (error) *error = "send needs at least one frame (ID#DATA)";
        return false;
    }
    for (const std::string& text : operands) {
        const auto frame = ParseFrameText(text, error);
        if (!frame) return false;
        // Both lists grow together, so frameTexts[i] is the text of frames[i], as Run relies on.
        // Frames before a bad operand stay in the settings.
        settings_.frames.push_back(*frame);
        settings_.frameTexts.push_back(text);
    }
    return true;
}

int SendCommand::Run(const CommonOptions& common, ToolOutput& out) {
    AdapterSession session(common, settings_.speedCode);
    if (const int opened = session.Open(); opened != kExitDone) return opened;
    int status = kExitDone;
    for (size_t i = 0; i < settings_.frames.size(); ++i) {
        // A stop leaves the remaining frames unsent, and its exit status replaces that of an
        // earlier failure.
        if (StopRequested()) return StopExitStatus();
        // Exactly one attempt: a frame that timed out may have gone out.
        const int32_t result = TQR7300_CAN_Adapter_SetCANSendMessage(session.Adapter(), &settings_.frames[i]);
        out.Line(settings_.frameTexts[i] + ": " + TransmitStatusInWords(result));
        if (!TransmitAccepted(result)) {
            Complain("sending " + settings_.frameTexts[i] + " failed: " + TransmitStatusInWords(result));
            // The loop goes on to the next frame; a later success does not reset this.
            status = kExitFailed;
        }
    }
    return status;
}

}  // namespace tqr7300::tool
