// Reads a candump log one line at a time, whatever its size: only the line
// being read is held, and a line longer than kMaxLogLineLength is refused
// (so /dev/zero or a binary file ends with an error, not without bound).
// A line ends at LF, CR or CR LF, so a log from any system reads line by
// line. The file is read through its descriptor, a chunk as it comes, so a
// pipe's frames are taken as they arrive and a stop signal ends a wait for
// a writer that has stalled.
#pragma once

#include "frame_text.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace tqr7300::tool {

// A CAN FD line of candump is under 200 characters.
constexpr size_t kMaxLogLineLength = 4096;

class LogReader {
public:
    // Reads `file` from where it stands; does not close it. `stopped`, when
    // given, is asked while the reader waits for more of the file.
    explicit LogReader(std::FILE* file, std::function<bool()> stopped = {});
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    enum class Outcome { kFrame, kEnd, kBad, kStopped };
    // The next frame, skipping blank lines, comments and error frames.
    // kBad: `error` says why, "line N: ..." with the line's number.
    // kStopped: `stopped` said so while the reader waited.
    Outcome Next(LogRecord& record, std::string* error);
    // Back to the file's beginning, for another pass over a regular file;
    // false when the file cannot seek.
    bool Restart();
    // Error frames skipped so far.
    size_t SkippedErrorFrames() const { return skippedErrorFrames_; }

private:
    enum class LineRead { kLine, kEnd, kTooLong, kFailed, kStopped };
    LineRead ReadLine(std::string& line);

    int fd_;
    std::function<bool()> stopped_;
    bool afterCarriageReturn_ = false;  // a LF that follows is the same line end
    std::string line_;                  // the line being read, its room kept from line to line
    std::string why_;
    char buffer_[65536];
    size_t position_ = 0;
    size_t length_ = 0;
    size_t lineNumber_ = 0;
    size_t skippedErrorFrames_ = 0;
};

}  // namespace tqr7300::tool
