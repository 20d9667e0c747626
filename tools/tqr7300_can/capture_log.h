// The candump log that dump and replay write with --log FILE.
//
// Nothing is opened before Open, which the subcommands call once the adapter
// is connected, so a port that fails leaves FILE alone; what can be known
// before (a folder, a missing folder, no permission) is refused before
// connecting. A new log is written under a temporary name beside FILE
// (FILE.partial, made exclusively and locked: a second run writing the same
// log is refused) and takes FILE's place only when Finish completes it; with
// --append the lines go to the end of FILE, each one whole or not at all,
// after a line end when FILE's last line has none. A FILE that is a
// symbolic link is followed, for a new log and with --append alike: the log
// is the file the link leads to, and the link stays. A device or a pipe
// (/dev/stdout) is written directly. A failed write is reported with its
// reason.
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
    // folder, a folder that does not exist, the same file as `input` (the
    // log a replay reads), a file or folder this user may not write (as the
    // shell's `>` refuses it; with `append` only FILE itself must be
    // writable when it exists); "" when it can.
    static std::string Refusal(const std::string& path, const std::string& input = "", bool append = false);

    bool Enabled() const { return !path_.empty(); }
    // Opens the file; false with the reason on standard error.
    bool Open();
    // One line; false once writing has failed (reported on standard error).
    bool Write(int64_t microseconds, const CANMessage& message);
    // One line naming the interface (tqr1 for the second adapter ...).
    bool Write(int64_t microseconds, const std::string& interfaceName, const CANMessage& message);
    // Completes the log: the new file takes FILE's place. False with the
    // reason on standard error (then FILE is as it was before).
    bool Finish();

private:
    enum class Mode { kReplace, kAppend, kDirect };
    bool OpenForAppending();
    // Opens FILE itself for appending, unbuffered (appending, or a device
    // or pipe written directly); false, said on standard error, when it
    // cannot be written.
    bool OpenTargetInPlace();
    // The partial file takes FILE's place; false (reported) when it cannot.
    bool PutInPlace();
    bool WriteText(const std::string& text);
    void Fail(const std::string& doing, int error);
    void Discard();

    const std::string path_;    // as given, for messages
    const std::string target_;  // where its links lead: the file written
    const bool append_;
    Mode mode_ = Mode::kReplace;
    std::string writtenPath_;  // FILE.partial when replacing, else FILE
    std::FILE* file_ = nullptr;
    long long wholeBytes_ = 0;  // appending: the size after the last whole line
    bool failed_ = false;
};

}  // namespace tqr7300::tool
