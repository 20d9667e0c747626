#include "capture_log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "frame_text.h"
#include "tool_output.h"

namespace tqr7300::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPartialSuffix = ".partial";

bool CutBackTo(std::FILE* file, long long size) {
#if defined(_WIN32)
    return _chsize_s(_fileno(file), size) == 0;
#else
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
#endif
}

}  // namespace

int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

CaptureLog::CaptureLog(std::string path, bool append) : path_(std::move(path)), append_(append) {}

CaptureLog::~CaptureLog() {
    Discard();
}

std::string CaptureLog::Refusal(const std::string& path, const std::string& input) {
    if (path.empty()) return "";
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) return "the log file " + path + " is a folder";
    if (!fs::exists(status)) {
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, error)) {
            return "the folder of the log file " + path + " does not exist";
        }
        return "";
    }
    if (!input.empty() && fs::equivalent(path, input, error)) {
        return "the log file " + path + " is the file being replayed";
    }
    return "";
}

bool CaptureLog::Open() {
    if (!Enabled()) return true;
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        mode_ = Mode::kDirect;
    } else {
        mode_ = append_ ? Mode::kAppend : Mode::kReplace;
    }
    writtenPath_ = mode_ == Mode::kReplace ? path_ + kPartialSuffix : path_;
    file_ = std::fopen(writtenPath_.c_str(), mode_ == Mode::kReplace ? "w" : "a");
    if (file_ == nullptr) {
        Complain("cannot write the log file " + writtenPath_ + ": " + std::strerror(errno));
        return false;
    }
    // Unbuffered: each line is one write, so a failed one leaves nothing
    // behind in a buffer that closing would write later.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    if (mode_ == Mode::kReplace && fs::exists(status)) {
        // The new log keeps the old one's permissions.
        fs::permissions(writtenPath_, status.permissions(), error);
    }
    if (mode_ == Mode::kAppend && std::fseek(file_, 0, SEEK_END) == 0) wholeBytes_ = std::ftell(file_);
    return true;
}

bool CaptureLog::Write(int64_t microseconds, const CANMessage& message) {
    if (file_ == nullptr || failed_) return !failed_;
    const std::string line = FormatLogLine(microseconds, kInterfaceName, message) + "\n";
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        Fail("writing", errno != 0 ? errno : EIO);
        return false;
    }
    wholeBytes_ += static_cast<long long>(line.size());
    return true;
}

bool CaptureLog::Finish() {
    if (file_ == nullptr || failed_) return !failed_;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        Fail("writing", errno != 0 ? errno : EIO);
        return false;
    }
    if (mode_ != Mode::kReplace) return true;
    std::error_code error;
    fs::rename(writtenPath_, path_, error);
    if (error) {
        Complain("cannot put the log file " + path_ + " in place: " + error.message());
        Discard();
        failed_ = true;
        return false;
    }
    writtenPath_.clear();
    return true;
}

void CaptureLog::Fail(const std::string& doing, int error) {
    failed_ = true;
    std::string outcome;
    if (mode_ == Mode::kReplace) {
        outcome = "; " + path_ + " is left as it was";
    } else if (mode_ == Mode::kAppend) {
        // The cut line goes, so the file ends with a whole line.
        if (file_ != nullptr) std::clearerr(file_);
        if (file_ != nullptr && CutBackTo(file_, wholeBytes_)) outcome = "; the lines before it are kept";
    }
    Complain(doing + " the log file " + path_ + " failed: " + std::strerror(error) + outcome);
    Discard();
}

void CaptureLog::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (mode_ == Mode::kReplace && !writtenPath_.empty()) {
        std::error_code error;
        fs::remove(writtenPath_, error);
        writtenPath_.clear();
    }
}

}  // namespace tqr7300::tool
