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
#include "partial_file.h"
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

CaptureLog::CaptureLog(std::string path, bool append)
    : path_(std::move(path)), target_(path_.empty() ? "" : FollowLinks(path_)), append_(append) {}

CaptureLog::~CaptureLog() {
    Discard();
}

std::string CaptureLog::Refusal(const std::string& path, const std::string& input, bool append) {
    if (path.empty()) return "";
    const std::string target = FollowLinks(path);
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status)) return "the log file " + path + " is a folder";
    const fs::path folder = fs::path(target).parent_path();
    const std::string noFolderPermission = "cannot write the log file " + path +
                                           ": no permission to create files in its folder " +
                                           (folder.empty() ? std::string(".") : folder.string());
    if (!fs::exists(status)) {
        if (!folder.empty() && !fs::is_directory(folder, error)) {
            return "the folder of the log file " + path + " does not exist";
        }
        return MayCreateIn(folder.string()) ? "" : noFolderPermission;
    }
    if (!input.empty() && fs::equivalent(path, input, error)) {
        return "the log file " + path + " is the file being replayed";
    }
    if (!fs::is_regular_file(status)) return "";  // a device or a pipe, written directly
    // As the shell's `>` refuses it: a read-only log stays as it is.
    if (!MayWriteFile(target)) return "cannot write the log file " + path + ": " + std::strerror(EACCES);
    // A new log is made beside FILE and then takes its place.
    if (!append && !MayCreateIn(folder.string())) return noFolderPermission;
    return "";
}

bool CaptureLog::Open() {
    if (!Enabled()) return true;
    std::error_code error;
    const fs::file_status status = fs::status(target_, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        mode_ = Mode::kDirect;
    } else {
        mode_ = append_ ? Mode::kAppend : Mode::kReplace;
    }
    if (mode_ == Mode::kAppend) return OpenForAppending();
    if (mode_ == Mode::kReplace) {
        std::string why;
        file_ = ClaimPartialFile(target_ + kPartialSuffix, path_, &why);
        if (file_ == nullptr) {
            Complain(why);  // the partial file is not this run's: it stays
            return false;
        }
        writtenPath_ = target_ + kPartialSuffix;
        std::setvbuf(file_, nullptr, _IONBF, 0);  // unbuffered, as OpenTargetInPlace says why
    } else if (!OpenTargetInPlace()) {
        return false;
    }
    if (mode_ == Mode::kReplace && fs::exists(status)) {
        // The new log keeps the old one's permissions.
        fs::permissions(writtenPath_, status.permissions(), error);
    }
    return true;
}

bool CaptureLog::OpenTargetInPlace() {
    writtenPath_ = target_;
    file_ = std::fopen(writtenPath_.c_str(), "a");
    if (file_ == nullptr) {
        Complain("cannot write the log file " + path_ + ": " + std::strerror(errno));
        return false;
    }
    // Unbuffered: each line is one write, so a failed one leaves nothing
    // behind in a buffer that closing would write later.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    return true;
}

bool CaptureLog::OpenForAppending() {
    // Whether the last line lacks its line end (a log cut off, or written
    // by hand): the first new line must not be glued to it.
    bool needsLineEnd = false;
    if (std::FILE* old = std::fopen(target_.c_str(), "rb")) {
        if (std::fseek(old, -1, SEEK_END) == 0) {
            const int last = std::fgetc(old);
            needsLineEnd = last != EOF && last != '\n' && last != '\r';
        }
        std::fclose(old);
    }
    if (!OpenTargetInPlace()) return false;
    if (std::fseek(file_, 0, SEEK_END) == 0) wholeBytes_ = std::ftell(file_);
    return !needsLineEnd || WriteText("\n");
}

bool CaptureLog::Write(int64_t microseconds, const CANMessage& message) {
    return Write(microseconds, kInterfaceName, message);
}

bool CaptureLog::Write(int64_t microseconds, const std::string& interfaceName, const CANMessage& message) {
    if (file_ == nullptr || failed_) return !failed_;
    return WriteText(FormatLogLine(microseconds, interfaceName, message) + "\n");
}

bool CaptureLog::WriteText(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        Fail("writing", errno != 0 ? errno : EIO);
        return false;
    }
    wholeBytes_ += static_cast<long long>(text.size());
    return true;
}

bool CaptureLog::Finish() {
    if (file_ == nullptr || failed_) return !failed_;
    // Put in place while the partial file is still locked, so no other run
    // takes it over in between (where an open file can be renamed).
    if (mode_ == Mode::kReplace && kRenameWhileOpen && !PutInPlace()) return false;
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        Fail("writing", errno != 0 ? errno : EIO);
        return false;
    }
    return mode_ != Mode::kReplace || writtenPath_.empty() || PutInPlace();
}

bool CaptureLog::PutInPlace() {
    std::error_code error;
    fs::rename(writtenPath_, target_, error);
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
    if (mode_ == Mode::kReplace && !writtenPath_.empty()) {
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
    std::error_code error;
    if (mode_ == Mode::kReplace && !writtenPath_.empty() && file_ != nullptr && kRenameWhileOpen) {
        // Removed under its lock, like every change of a partial file's name.
        fs::remove(writtenPath_, error);
        writtenPath_.clear();
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (mode_ == Mode::kReplace && !writtenPath_.empty()) {
        fs::remove(writtenPath_, error);
        writtenPath_.clear();
    }
}

}  // namespace tqr7300::tool
