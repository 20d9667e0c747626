// The candump log that dump and replay write with --log FILE.
//
// Nothing is opened before Open, which the subcommands call once the adapter
// is connected, so a port that fails leaves FILE alone. A new log is written
// under a temporary name beside FILE (FILE.partial) and takes FILE's place
// only when Finish completes it; with --append the lines go to the end of
// FILE, each one whole or not at all. A device or a pipe (/dev/stdout) is
// written directly. A failed write is reported with its reason.
#pragma once

#include "can_library.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace tqr7300::tool {

// The wall clock in microseconds since the epoch, as candump stamps lines.
int64_t NowMicroseconds();

class CaptureLog {
public:
    // An empty path: no log; every call succeeds and writes nothing.
    CaptureLog(std::string path, bool append);
    ~CaptureLog();
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    // Why `path` cannot be a log, checked before anything is opened: a
    // folder, a folder that does not exist, or the same file as `input` (the
    // log a replay reads); "" when it can.
    static std::string Refusal(const std::string& path, const std::string& input = "");

    bool Enabled() const { return !path_.empty(); }
    // Opens the file; false with the reason on standard error.
    bool Open();
    // One line; false once writing has failed (reported on standard error).
    bool Write(int64_t microseconds, const CANMessage& message);
    // Completes the log: the new file takes FILE's place. False with the
    // reason on standard error (then FILE is as it was before).
    bool Finish();

private:
    enum class Mode { kReplace, kAppend, kDirect };
    void Fail(const std::string& doing, int error);
    void Discard();

    const std::string path_;
    const bool append_;
    Mode mode_ = Mode::kReplace;
    std::string writtenPath_;  // FILE.partial when replacing, else FILE
    std::FILE* file_ = nullptr;
    long long wholeBytes_ = 0;  // appending: the size after the last whole line
    bool failed_ = false;
};

}  // namespace tqr7300::tool
