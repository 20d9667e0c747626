/*
 * Receives frames from one or several adapters, prints each as a text line and, if asked, copies
 * it to a log file. The option handlers fill settings_, and TakeOperands checks that they fit
 * together. Run then opens a session for each port, programs its filters, opens the log and starts
 * the listeners, in that order. A single loop takes the arrivals in batches until a stop, the
 * count, a failed write or the loss of the last adapter ends it.
 */
#include "dump_command.h"

#include "adapter_listeners.h"
#include "adapter_session.h"
#include "bus_settings.h"
#include "capture_log.h"
#include "frame_text.h"
#include "result_words.h"
#include "shared_options.h"
#include "stop_signal.h"

#include <cstdio>
#include <limits>
#include <memory>

namespace tqr7300::tool {
std::optional<uint64_t> ParseCount(const std::string& text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before the multiplication, so value * 10 + digit cannot wrap. For
        // 18446744073709551616 the last digit is 6 and the limit is (max - 6) / 10 =
        // 1844674407370955160, one below the value so far, so the text is refused. With a last
        // digit of 5 the limit is one higher and the maximum itself passes.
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
             // The bank is the number of filters accepted so far: the first --filter gets bank 0,
             // the third bank 2. A refused filter is not added and uses up no bank.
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
    // Needs both options already parsed, since --append may stand before --log on the command
    // line.
    if (settings_.append && settings_.logPath.empty()) {
        if (error) *error = "--append needs --log FILE";
        return false;
    }
    return true;
}

int DumpCommand::Run(const CommonOptions& common, ToolOutput& out) {
    if (const std::string refusal = CaptureLog::Refusal(settings_.logPath, "", settings_.append); !refusal.empty()) {
        Complain(refusal);
        return kExitUsage;
    }
    // No --port: the library's default port, as one adapter.
    const std::vector<std::string> ports = common.ports.empty() ? std::vector<std::string>{""} : common.ports;
    std::vector<std::unique_ptr<AdapterSession>> sessions;
    std::vector<TQR7300_CAN_Adapter*> adapters;
    for (const std::string& port : ports) {
        sessions.push_back(std::make_unique<AdapterSession>(port, common.verbose, settings_.speedCode));
        // A port that fails here ends the whole command, unlike an adapter lost later, which ends
        // just its own part.
        if (const int opened = sessions.back()->Open(); opened != kExitDone) return opened;
        if (!sessions.back()->ProgramFilters(settings_.filters)) return kExitFailed;
        // Keeps the order of ports, so one index serves ports, sessions, adapters, seen and
        // Arrival::adapter.
        adapters.push_back(sessions.back()->Adapter());
    }
    // Opened after the adapters, so a failed connection returns before log.Open is called.
    CaptureLog log(settings_.logPath, settings_.append);
    if (!log.Open()) return kExitFailed;

    std::vector<uint64_t> seen(ports.size(), 0);
    uint64_t total = 0;
    size_t listening = ports.size();
    int status = kExitDone;
    bool failed = false;
    AdapterListeners listeners(adapters);
    std::vector<Arrival> arrivals;
    while (!failed && listening > 0 && !StopRequested() && (!settings_.count || total < *settings_.count)) {
        listeners.Take(arrivals, kReceiveSliceMs);
        for (const Arrival& arrival : arrivals) {
            const std::string name = InterfaceName(arrival.adapter);
            if (arrival.lost) {
                // The others go on: a bench loses one bus, not the recording of the rest.
                Complain("lost the adapter on " + sessions[arrival.adapter]->PortName() +
                         (ports.size() > 1 ? " (" + name + ")" : "") + ": " + ResultInWords(arrival.lossResult));
                --listening;
                // Stays set even when the remaining adapters go on to reach the count.
                status = kExitFailed;
                continue;
            }
            // A batch may hold more frames than are still wanted: with a count of 5, a total of 4
            // and three frames, one is printed and two are passed over. The loop goes on rather
            // than breaking off, so a lost adapter later in the batch is still reported.
            if (settings_.count && total == *settings_.count) continue;
            ++seen[arrival.adapter];
            ++total;
            const bool shown =
                out.Line(settings_.timestamps ? FormatLogLine(arrival.microseconds, name, arrival.message)
                                              : name + " " + FormatFrameText(arrival.message));
            // The line has already been printed or has failed by now, and log.Write runs first in
            // the test, so a frame that could not be printed is still logged.
            if (!log.Write(arrival.microseconds, name, arrival.message) || !shown) {
                failed = true;
                break;
            }
        }
    }
    listeners.Stop();
    // What was written is kept whole, also after a failed write to standard output.
    if (!log.Finish() || failed) status = kExitFailed;
    std::string counts = std::to_string(total) + " messages received";
    if (ports.size() > 1) {
        for (size_t i = 0; i < ports.size(); ++i) {
            counts += (i == 0 ? ": " : ", ") + std::to_string(seen[i]) + " on " + InterfaceName(i) + " (" +
                      sessions[i]->PortName() + ")";
        }
    }
    std::fprintf(stderr, "%s\n", counts.c_str());
    return status;
}

}  // namespace tqr7300::tool
