#include "replay_command.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#define TOOL_ISATTY _isatty
#else
#include <unistd.h>
#define TOOL_ISATTY isatty
#endif

#include "adapter_session.h"
#include "adapter_watch.h"
#include "capture_log.h"
#include "echo_tracker.h"
#include "frame_text.h"
#include "log_reader.h"
#include "result_words.h"
#include "shared_options.h"
#include "stop_signal.h"

namespace tqr7300::tool {
namespace {

using Clock = std::chrono::steady_clock;

// A full transmit buffer is retried this long before the frame counts as lost.
constexpr auto kBufferFullPatience = std::chrono::milliseconds(1000);
// After the last frame the log records on until every echo is in, or none
// has come for this long.
constexpr auto kEchoQuiet = std::chrono::milliseconds(1000);

// Sends one frame; a full transmit buffer is tried again for a while.
int32_t SendFrame(TQR7300_CAN_Adapter* adapter, const CANMessage& message) {
    const auto giveUp = Clock::now() + kBufferFullPatience;
    for (;;) {
        const int32_t result = TQR7300_CAN_Adapter_SetCANSendMessage(adapter, &message);
        if (result != TQR7300_CAN_TX_BUFFER_FULL || Clock::now() >= giveUp || StopRequested()) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// How a replay ended.
enum class Ending { kComplete, kStopped, kAdapterLost, kLogFailed, kBadLine };

// One replay from the first frame read to the summary.
class Replay {
public:
    Replay(const ReplaySettings& settings, LogReader& reader, CaptureLog& log)
        : settings_(settings), reader_(reader), log_(log), showProgress_(TOOL_ISATTY(2) != 0) {}

    // Sends `first` and every frame after it to `adapter`; the reader stands
    // after `first`.
    Ending Run(TQR7300_CAN_Adapter* adapter, const LogRecord& first, std::optional<size_t> total);
    std::string Summary(Ending ending) const;
    // Whether the adapter took every frame of the log.
    bool EveryFrameTaken() const { return failed_ == 0 && (!total_ || sent_ == *total_); }
    int32_t LossResult() const { return lossResult_; }
    const std::string& BadLine() const { return badLine_; }
    // Asked while the reader waits for more of a pipe: records what arrives
    // and watches the adapter meanwhile; false ends the wait (a stop signal,
    // a failed log, a lost adapter).
    bool KeepWaitingForInput();

private:
    // Waits until the frame's time after the start, taking what arrives.
    Ending WaitFor(int64_t offsetMicroseconds);
    Ending Send(const CANMessage& message);
    // Takes what has arrived, waiting up to waitMs for the first message.
    bool Take(uint32_t waitMs);
    Ending RecordEchoes();

    const ReplaySettings& settings_;
    LogReader& reader_;
    CaptureLog& log_;
    const bool showProgress_;
    TQR7300_CAN_Adapter* adapter_ = nullptr;
    std::optional<AdapterWatch> watch_;
    EchoTracker echoes_;
    Clock::time_point start_;
    std::optional<size_t> total_;
    size_t sent_ = 0, done_ = 0, pending_ = 0, failed_ = 0, received_ = 0;
    int32_t lossResult_ = 0;
    std::string badLine_;
    Ending waitEnding_ = Ending::kStopped;  // why KeepWaitingForInput said no
};

bool Replay::KeepWaitingForInput() {
    if (StopRequested()) {
        waitEnding_ = Ending::kStopped;
        return false;
    }
    if (!Take(0)) {
        waitEnding_ = Ending::kLogFailed;
        return false;
    }
    if (!watch_->StillThere()) {
        lossResult_ = watch_->LossResult();
        waitEnding_ = Ending::kAdapterLost;
        return false;
    }
    return true;
}

Ending Replay::Run(TQR7300_CAN_Adapter* adapter, const LogRecord& first, std::optional<size_t> total) {
    adapter_ = adapter;
    watch_.emplace(adapter);
    total_ = total;
    start_ = Clock::now();
    LogRecord record = first;
    Ending ending = Ending::kComplete;
    for (;;) {
        // Recorded spacing; a frame stamped before the first goes at once.
        if (!settings_.noWait) ending = WaitFor(std::max<int64_t>(0, record.microseconds - first.microseconds));
        if (ending == Ending::kComplete && StopRequested()) ending = Ending::kStopped;
        if (ending == Ending::kComplete) ending = Send(record.message);
        if (ending != Ending::kComplete) break;
        const LogReader::Outcome next = reader_.Next(record, &badLine_);
        if (next == LogReader::Outcome::kEnd) break;
        if (next == LogReader::Outcome::kStopped) {
            ending = waitEnding_;
            break;
        }
        if (next == LogReader::Outcome::kBad) {
            ending = Ending::kBadLine;
            break;
        }
    }
    if (showProgress_) std::fputc('\n', stderr);
    if (ending == Ending::kComplete && log_.Enabled()) ending = RecordEchoes();
    return ending;
}

Ending Replay::WaitFor(int64_t offsetMicroseconds) {
    while (!StopRequested()) {
        const int64_t elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
        const int64_t left = offsetMicroseconds - elapsed;
        if (left <= 0) return Ending::kComplete;
        const auto slice = static_cast<uint32_t>(std::min<int64_t>((left + 999) / 1000, kReceiveSliceMs));
        if (!Take(slice)) return Ending::kLogFailed;
        if (!watch_->StillThere()) {
            lossResult_ = watch_->LossResult();
            return Ending::kAdapterLost;
        }
    }
    return Ending::kStopped;
}

Ending Replay::Send(const CANMessage& message) {
    const int32_t result = SendFrame(adapter_, message);
    ++sent_;
    if (result == TQR7300_CAN_OK) {
        ++done_;
    } else if (result == TQR7300_CAN_TX_PENDING) {
        ++pending_;
    } else {
        ++failed_;
        std::fprintf(stderr, "%stqr7300-can: frame %zu (%s) not sent: %s\n", showProgress_ ? "\n" : "", sent_,
                     FormatFrameText(message).c_str(), TransmitStatusInWords(result).c_str());
    }
    if (TransmitAccepted(result)) echoes_.Sent(message);
    if (result >= 0) watch_->Heard();  // the adapter answered
    // A request that cannot be written, or one unanswered by an adapter
    // that then does not answer either, means the adapter is gone.
    if (MeansAdapterLost(result) && (result != TQR7300_CAN_ERR_TIMEOUT || !watch_->StillThere())) {
        lossResult_ = result != TQR7300_CAN_ERR_TIMEOUT ? result : watch_->LossResult();
        return Ending::kAdapterLost;
    }
    if (!Take(0)) return Ending::kLogFailed;
    if (showProgress_) {
        std::fprintf(stderr, "\rreplaying: %zu", sent_);
        if (total_) std::fprintf(stderr, "/%zu", *total_);
    }
    return Ending::kComplete;
}

bool Replay::Take(uint32_t waitMs) {
    // Without a log the store is emptied all the same, so a long replay on a
    // busy bus does not pile messages up in the library.
    CANMessage message{};
    for (uint32_t wait = waitMs; TQR7300_CAN_Adapter_Receive_Wait(adapter_, &message, wait) == TQR7300_CAN_OK;
         wait = 0) {
        watch_->Heard();
        ++received_;
        if (log_.Enabled()) {
            echoes_.Received(message);
            if (!log_.Write(NowMicroseconds(), message)) return false;
        }
        message = CANMessage{};
    }
    return true;
}

Ending Replay::RecordEchoes() {
    auto lastEcho = Clock::now();
    while (!echoes_.AllBack() && Clock::now() - lastEcho < kEchoQuiet) {
        if (StopRequested()) return Ending::kStopped;
        const size_t before = echoes_.EchoedCount();
        if (!Take(kReceiveSliceMs)) return Ending::kLogFailed;
        if (echoes_.EchoedCount() != before) lastEcho = Clock::now();
    }
    return Ending::kComplete;
}

std::string Replay::Summary(Ending ending) const {
    std::string summary = "replayed " + std::to_string(sent_);
    if (total_) summary += " of " + std::to_string(*total_);
    summary += " frames";
    if (ending == Ending::kStopped) summary += " (interrupted)";
    if (ending == Ending::kAdapterLost) summary += " (adapter lost)";
    summary += ": " + std::to_string(done_) + " done, " + std::to_string(pending_) + " pending, " +
               std::to_string(failed_) + " not sent";
    const size_t skipped = reader_.SkippedErrorFrames();
    if (skipped > 0)
        summary += ", " + std::to_string(skipped) + (skipped == 1 ? " error frame" : " error frames") + " skipped";
    if (log_.Enabled()) {
        summary += "; " + std::to_string(received_) + " received, " + std::to_string(echoes_.EchoedCount()) + " of " +
                   std::to_string(echoes_.SentCount()) + " echoed";
    }
    return summary;
}

}  // namespace

std::vector<OptionSpec> ReplayCommand::Options() {
    return {
        SpeedOption(settings_.speedCode),
        {"--no-wait", "", "send the frames back to back",
         [this](const std::string&, std::string*) { return settings_.noWait = true; }},
        LogOption(settings_.logPath),
        AppendOption(settings_.append),
    };
}

bool ReplayCommand::TakeOperands(const std::vector<std::string>& operands, std::string* error) {
    if (operands.size() != 1) {
        if (error) *error = "replay needs exactly one log file";
        return false;
    }
    if (settings_.append && settings_.logPath.empty()) {
        if (error) *error = "--append needs --log FILE";
        return false;
    }
    settings_.replayPath = operands[0];
    return true;
}

int ReplayCommand::Run(const CommonOptions& common, ToolOutput& out) {
    namespace fs = std::filesystem;
    const std::string& path = settings_.replayPath;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        Complain(path + " is a folder, not a log file");
        return kExitUsage;
    }
    if (const std::string refusal = CaptureLog::Refusal(settings_.logPath, path, settings_.append); !refusal.empty()) {
        Complain(refusal);
        return kExitUsage;
    }
    const std::unique_ptr<std::FILE, FileCloser> input(std::fopen(path.c_str(), "rb"));
    if (!input) {
        Complain("cannot read the log file " + path + ": " + std::strerror(errno));
        return kExitUsage;
    }
    auto unusable = [&](const std::string& why) {
        Complain(path + " " + why);
        return kExitUsage;
    };

    // A regular file is checked whole first, so no frame goes out from a log
    // that turns out bad halfway; a pipe or device is read once, as it comes.
    // A pipe whose writer stalls is waited for until a stop signal; once the
    // replay runs, what arrives meanwhile is recorded and the adapter watched.
    Replay* replaying = nullptr;
    LogReader reader(input.get(), [&replaying] {
        return replaying != nullptr ? !replaying->KeepWaitingForInput() : StopRequested();
    });
    std::optional<size_t> total;
    LogRecord first;
    std::string why;
    CaptureLog log(settings_.logPath, settings_.append);
    Replay replay(settings_, reader, log);
    auto stoppedBeforeTheFirstFrame = [&] {
        out.Line(replay.Summary(Ending::kStopped));
        return StopExitStatus();
    };
    if (fs::is_regular_file(path, error)) {
        size_t frames = 0;
        LogReader::Outcome outcome;
        while ((outcome = reader.Next(first, &why)) == LogReader::Outcome::kFrame) ++frames;
        if (outcome == LogReader::Outcome::kBad) return unusable(why);
        if (outcome == LogReader::Outcome::kStopped) return stoppedBeforeTheFirstFrame();
        if (!reader.Restart()) return unusable("cannot be read a second time");
        total = frames;
    }
    const LogReader::Outcome outcome = reader.Next(first, &why);
    if (outcome == LogReader::Outcome::kBad) return unusable(why);
    if (outcome == LogReader::Outcome::kEnd) return unusable("holds no frames");
    if (outcome == LogReader::Outcome::kStopped) return stoppedBeforeTheFirstFrame();

    AdapterSession session(common, settings_.speedCode);
    if (const int opened = session.Open(); opened != kExitDone) return opened;
    // What the log records is everything on the bus, as dump shows it.
    if (log.Enabled() && !session.ProgramFilters({})) return kExitFailed;
    if (!log.Open()) return kExitFailed;

    replaying = &replay;
    Ending ending = replay.Run(session.Adapter(), first, total);
    replaying = nullptr;
    if (!log.Finish() && ending == Ending::kComplete) ending = Ending::kLogFailed;
    if (ending == Ending::kAdapterLost) {
        Complain("lost the adapter on " + session.PortName() + ": " + ResultInWords(replay.LossResult()));
    }
    out.Line(replay.Summary(ending));
    switch (ending) {
        case Ending::kComplete:
            break;
        case Ending::kStopped:
            return StopExitStatus();
        case Ending::kBadLine:
            return unusable(replay.BadLine());
        case Ending::kAdapterLost:
        case Ending::kLogFailed:
            return kExitFailed;
    }
    return replay.EveryFrameTaken() ? kExitDone : kExitFailed;
}

}  // namespace tqr7300::tool
