/*
 * Runs info, dump, send and replay: each takes the parsed command line, opens an AdapterSession,
 * calls the library's exports and prints flushed lines on the given stream, with errors on
 * standard error. Dump and replay open the optional log before the session, so a bad log path ends
 * the run before the adapter is opened. Both also watch one stop flag, which RequestStop sets and
 * nothing clears, so a stop holds for the rest of the process.
 */
#include "subcommands.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#define TOOL_ISATTY _isatty
#else
#include <unistd.h>
#define TOOL_ISATTY isatty
#endif

#include "adapter_session.h"
#include "can_library.h"
#include "frame_text.h"
#include "result_words.h"

namespace tqr7300::tool {
namespace {

// The interface name in printed lines and logs, as candump shows can0.
constexpr const char* kInterfaceName = "tqr0";
// How often the receiving loops look at the stop flag.
constexpr uint32_t kReceivePollMs = 100;
// A full transmit buffer is retried this long before the frame counts as lost.
constexpr auto kBufferFullPatience = std::chrono::milliseconds(1000);
// After a replay, what arrives this long afterwards is recorded too
// (loopback echoes of the last frames).
constexpr auto kTrailingRecord = std::chrono::milliseconds(300);

// Atomic because a signal handler may set it while a loop reads it.
std::atomic<bool> g_stop{false};

// Wall-clock time for log stamps; deadlines use steady_clock instead, so setting the system clock
// cannot stretch or cut a wait.
int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void WriteLine(std::FILE* out, const std::string& text) {
    std::fputs(text.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

// The candump log a subcommand writes with --log; closed when it goes out of scope.
class LogWriter {
public:
    bool Open(const std::string& path) {
        // An empty path means no log: the file stays closed and Write does nothing, so callers
        // need no test of their own.
        if (path.empty()) return true;
        file_.open(path, std::ios::out | std::ios::trunc);
        if (!file_) {
            std::fprintf(stderr, "tqr7300-can: cannot write the log file %s\n", path.c_str());
            return false;
        }
        return true;
    }
    void Write(int64_t microseconds, const CANMessage& message) {
        // Flushed per record, so a run that is cut short keeps the lines already written.
        if (file_.is_open()) file_ << FormatLogLine(microseconds, kInterfaceName, message) << '\n' << std::flush;
    }

private:
    std::ofstream file_;
};

// Sends one frame; a full transmit buffer is retried for a while.
int32_t SendFrame(const CANMessage& message) {
    const auto giveUp = std::chrono::steady_clock::now() + kBufferFullPatience;
    for (;;) {
        const int32_t result = TQR7300_CAN_SetCANSendMessage(&message);
        // Tested after the call, so even with a stop pending the frame gets one attempt. Results
        // other than a full buffer return at once; a buffer still full at the deadline is returned
        // as that result.
        if (result != TQR7300_CAN_TX_BUFFER_FULL || std::chrono::steady_clock::now() >= giveUp || g_stop) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

void RequestStop() {
    g_stop = true;
}

int RunInfo(const CommandLine& line, std::FILE* out) {
    int32_t major = 0;
    int32_t minor = 0;
    // Asked before the session opens, so the version is printed even when no adapter can be
    // opened.
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    WriteLine(out, "library version " + std::to_string(major) + "." + std::to_string(minor));
    AdapterSession session(line);
    if (!session.Open()) return 1;
    int32_t errorCode = 0;
    const int32_t result = TQR7300_CAN_GetCANErrorCode(&errorCode);
    if (result != TQR7300_CAN_OK) {
        ReportFailure("reading the bus error code", result);
        return 1;
    }
    WriteLine(out, "bus error code " + std::to_string(errorCode) + " (" + BusErrorInWords(errorCode) + ")");
    return 0;
}

int RunDump(const CommandLine& line, std::FILE* out) {
    LogWriter log;
    if (!log.Open(line.logPath)) return 1;
    AdapterSession session(line);
    if (!session.Open() || !session.ProgramFilters(line.filters)) return 1;

    uint64_t seen = 0;
    // Without a count this runs until a stop; a count of 0 receives nothing.
    while (!g_stop && (!line.count || seen < *line.count)) {
        CANMessage message{};
        if (TQR7300_CAN_Receive_Wait(&message, kReceivePollMs) != TQR7300_CAN_OK) continue;
        // One stamp serves both the log and the printed line, so the two agree.
        const int64_t now = NowMicroseconds();
        ++seen;
        log.Write(now, message);
        WriteLine(out, line.timestamps ? FormatLogLine(now, kInterfaceName, message)
                                       : std::string(kInterfaceName) + " " + FormatFrameText(message));
    }
    std::fprintf(stderr, "%llu messages received\n", static_cast<unsigned long long>(seen));
    return 0;
}

int RunSend(const CommandLine& line, std::FILE* out) {
    AdapterSession session(line);
    if (!session.Open()) return 1;
    int exitCode = 0;
    // frames and frameTexts are parallel, so index i must mean the same frame in both. A refused
    // frame sets the exit code, but the remaining ones are still sent.
    for (size_t i = 0; i < line.frames.size(); ++i) {
        const int32_t result = TQR7300_CAN_SetCANSendMessage(&line.frames[i]);
        WriteLine(out, line.frameTexts[i] + ": " + TransmitStatusInWords(result));
        if (!TransmitAccepted(result)) {
            std::fprintf(stderr, "tqr7300-can: sending %s failed: %s\n", line.frameTexts[i].c_str(),
                         TransmitStatusInWords(result).c_str());
            exitCode = 1;
        }
    }
    return exitCode;
}

int RunReplay(const CommandLine& line, std::FILE* out) {
    std::ifstream file(line.replayPath);
    if (!file) {
        std::fprintf(stderr, "tqr7300-can: cannot read the log file %s\n", line.replayPath.c_str());
        return 2;
    }
    std::vector<LogRecord> records;
    std::string text;
    // The whole log is parsed before anything is sent, so a bad last line means no frame reaches
    // the bus. Blank lines are skipped but still counted, which keeps the reported number equal to
    // the line's place in the file.
    for (size_t number = 1; std::getline(file, text); ++number) {
        // getline leaves the carriage return of a CRLF line end in the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        std::string why;
        const auto record = ParseLogLine(text, &why);
        if (!record) {
            std::fprintf(stderr, "tqr7300-can: %s line %zu: %s\n", line.replayPath.c_str(), number, why.c_str());
            return 2;
        }
        records.push_back(*record);
    }
    if (records.empty()) {
        std::fprintf(stderr, "tqr7300-can: %s holds no frames\n", line.replayPath.c_str());
        return 2;
    }

    LogWriter log;
    if (!log.Open(line.logPath)) return 1;
    AdapterSession session(line);
    if (!session.Open()) return 1;
    // What the log records is everything on the bus, as dump shows it.
    if (!line.logPath.empty() && !session.ProgramFilters({})) return 1;

    const bool showProgress = TOOL_ISATTY(2) != 0;
    const auto start = std::chrono::steady_clock::now();
    const int64_t firstStamp = records.front().microseconds;
    size_t done = 0, pending = 0, failed = 0, received = 0, sent = 0;
    // Takes what has arrived, waiting up to waitMs for the first message.
    auto drain = [&](uint32_t waitMs) {
        CANMessage message{};
        // Only the first receive waits; after a message the wait drops to 0, so the rest of the
        // queue is emptied without delay.
        for (uint32_t wait = waitMs; TQR7300_CAN_Receive_Wait(&message, wait) == TQR7300_CAN_OK; wait = 0) {
            log.Write(NowMicroseconds(), message);
            ++received;
            message = CANMessage{};
        }
    };
    for (const LogRecord& record : records) {
        if (g_stop) break;
        if (!line.noWait) {
            // Recorded spacing; a log out of time order is sent as soon as possible.
            const int64_t offset = record.microseconds > firstStamp ? record.microseconds - firstStamp : 0;
            // Measured from the start, not from the previous frame, so small delays don't add up.
            // With a first stamp of 5000000 and a record at 5250000, the frame is due 250 ms after
            // the start.
            const auto due = start + std::chrono::microseconds(offset);
            // Sleeps in slices of at most 50 ms, so a long gap still notices a stop and keeps
            // emptying the receive queue when logging. A 120 ms gap takes about 50, 50 and 20 ms.
            while (!g_stop && std::chrono::steady_clock::now() < due) {
                if (!line.logPath.empty()) drain(0);
                std::this_thread::sleep_until(
                    std::min(due, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
            }
        }
        const int32_t result = SendFrame(record.message);
        // Counts attempts, refused ones included, so it equals done + pending + failed and doubles
        // as the frame's 1-based number in the message below.
        ++sent;
        if (result == TQR7300_CAN_OK) {
            ++done;
        } else if (result == TQR7300_CAN_TX_PENDING) {
            ++pending;
        } else {
            ++failed;
            // The leading line end moves off the progress line, which is redrawn in place with a
            // carriage return.
            std::fprintf(stderr, "%stqr7300-can: frame %zu (%s) not sent: %s\n", showProgress ? "\n" : "", sent,
                         FormatFrameText(record.message).c_str(), TransmitStatusInWords(result).c_str());
        }
        if (!line.logPath.empty()) drain(0);
        if (showProgress) std::fprintf(stderr, "\rreplaying: %zu/%zu", sent, records.size());
    }
    if (showProgress) std::fputc('\n', stderr);
    if (!line.logPath.empty()) {
        // The deadline is checked between drains, so the last wait may run somewhat past it.
        const auto until = std::chrono::steady_clock::now() + kTrailingRecord;
        while (!g_stop && std::chrono::steady_clock::now() < until) drain(static_cast<uint32_t>(kReceivePollMs));
    }

    std::string summary = "replayed " + std::to_string(sent) + " of " + std::to_string(records.size()) +
                          " frames: " + std::to_string(done) + " done, " + std::to_string(pending) + " pending, " +
                          std::to_string(failed) + " not sent";
    if (!line.logPath.empty()) summary += "; " + std::to_string(received) + " received";
    WriteLine(out, summary);
    // Pending frames don't count as failures, but an early stop does: 10 of 12 sent with none
    // refused still returns 1.
    return failed > 0 || sent < records.size() ? 1 : 0;
}

}  // namespace tqr7300::tool
