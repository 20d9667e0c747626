#include "dump_command.h"

#include "adapter_session.h"
#include "adapter_watch.h"
#include "bus_settings.h"
#include "capture_log.h"
#include "frame_text.h"
#include "result_words.h"
#include "shared_options.h"
#include "stop_signal.h"

#include <cstdio>
#include <limits>

namespace tqr7300::tool {
std::optional<uint64_t> ParseCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value == 0) return std::nullopt;
    return value;
}

std::vector<OptionSpec> DumpCommand::Options() {
    return {
        SpeedOption(settings_.speedCode),
        {"--filter", "ID:MASK", "program the next filter bank (see Filters)",
         [this](const std::string& value, std::string* error) {
             const auto bank = static_cast<uint32_t>(settings_.filters.size());
             const auto filter = ParseFilter(value, bank, error);
             if (filter) settings_.filters.push_back(*filter);
             return filter.has_value();
         }},
        {"--count", "N", "stop after N frames",
         [this](const std::string& value, std::string* error) {
             settings_.count = ParseCount(value);
             if (!settings_.count && error) {
                 *error = "--count needs a number from 1 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                          ", not \"" + value + "\"";
             }
             return settings_.count.has_value();
         }},
        {"--timestamp", "", "print (seconds.microseconds) before each frame, as a candump log",
         [this](const std::string&, std::string*) { return settings_.timestamps = true; }},
        LogOption(settings_.logPath),
        AppendOption(settings_.append),
    };
}

bool DumpCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (!operands.empty()) {
        if (error) *error = "unexpected argument \"" + operands[0] + "\" for dump";
        return false;
    }
    if (settings_.append && settings_.logPath.empty()) {
        if (error) *error = "--append needs --log FILE";
        return false;
    }
    return true;
}

int DumpCommand::Run(const CommonOptions& common, ToolOutput& out) {
    if (const std::string refusal = CaptureLog::Refusal(settings_.logPath); !refusal.empty()) {
        Complain(refusal);
        return kExitUsage;
    }
    AdapterSession session(common, settings_.speedCode);
    if (const int opened = session.Open(); opened != kExitDone) return opened;
    if (!session.ProgramFilters(settings_.filters)) return kExitFailed;
    CaptureLog log(settings_.logPath, settings_.append);
    if (!log.Open()) return kExitFailed;

    AdapterWatch watch;
    uint64_t seen = 0;
    int status = kExitDone;
    while (!StopRequested() && (!settings_.count || seen < *settings_.count)) {
        CANMessage message{};
        if (TQR7300_CAN_Receive_Wait(&message, kReceiveSliceMs) != TQR7300_CAN_OK) {
            if (watch.StillThere()) continue;
            Complain("lost the adapter on " + session.PortName() + ": " + ResultInWords(watch.LossResult()));
            status = kExitFailed;
            break;
        }
        watch.Heard();
        ++seen;
        const int64_t now = NowMicroseconds();
        const bool shown =
            out.Line(settings_.timestamps ? FormatLogLine(now, kInterfaceName, message)
                                          : std::string(kInterfaceName) + " " + FormatFrameText(message));
        if (!log.Write(now, message) || !shown) {
            status = kExitFailed;
            break;
        }
    }
    if (!log.Finish()) status = kExitFailed;
    std::fprintf(stderr, "%llu messages received\n", static_cast<unsigned long long>(seen));
    return status;
}

}  // namespace tqr7300::tool
