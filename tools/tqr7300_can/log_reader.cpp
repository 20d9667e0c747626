/*
 * Reads a log from a file descriptor line by line and hands out its frames. Next asks ReadLine for
 * a line, has it classified and passes over blanks, comments and error frames until there is
 * something to return. The buffer, its position and the carriage return flag carry over from call
 * to call, so the descriptor must not be read or moved elsewhere in between; Restart resets them
 * together with it.
 */
#include "log_reader.h"

#include "stoppable_read.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace tqr7300::tool {

LogReader::LogReader(std::FILE* file, std::function<bool()> stopped)
#if defined(_WIN32)
    : fd_(_fileno(file)),
#else
    : fd_(fileno(file)),
#endif
      stopped_(std::move(stopped)) {
}

bool LogReader::Restart() {
    if (!RewindInput(fd_)) return false;
    position_ = length_ = lineNumber_ = skippedErrorFrames_ = 0;
    afterCarriageReturn_ = false;
    return true;
}

LogReader::LineRead LogReader::ReadLine(std::string& line) {
    line.clear();
    bool readSomething = false;
    for (;;) {
        if (position_ == length_) {
            // Cleared so that Next does not report a stale error; if it is still 0 after a
            // failure, Next falls back to EIO.
            errno = 0;
            const long count = ReadUnlessStopped(fd_, buffer_, sizeof(buffer_), stopped_);
            if (count == kReadStopped) return LineRead::kStopped;
            if (count < 0) return LineRead::kFailed;
            length_ = static_cast<size_t>(count);
            position_ = 0;
            // A last line without a line end is still delivered; the call after it finds nothing
            // and reports the end.
            if (length_ == 0) return readSomething ? LineRead::kLine : LineRead::kEnd;
        }
        // Joins "\r\n" into one line end, even when the two characters fall into different
        // buffers. "a\r\n\nb" gives "a", an empty line and "b".
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (buffer_[position_] == '\n') {
                ++position_;
                // Back to the top, since the line feed may have been the last character in the
                // buffer.
                continue;
            }
        }
        readSomething = true;
        const char* start = buffer_ + position_;
        const char* stop = buffer_ + length_;
        const char* end = start;
        while (end != stop && *end != '\n' && *end != '\r') ++end;
        const size_t taken = static_cast<size_t>(end - start);
        // Tested before appending, so line never grows beyond the limit, however long the input
        // runs without a line end.
        if (line.size() + taken > kMaxLogLineLength) return LineRead::kTooLong;
        line.append(start, taken);
        position_ += taken;
        if (end != stop) {
            afterCarriageReturn_ = *end == '\r';
            ++position_;  // the line end
            return LineRead::kLine;
        }
    }
}

LogReader::Outcome LogReader::Next(LogRecord& record, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber_) + ": " + why;
        return Outcome::kBad;
    };
    for (;;) {
        const LineRead read = ReadLine(line_);
        if (read == LineRead::kEnd) return Outcome::kEnd;
        if (read == LineRead::kStopped) return Outcome::kStopped;
        // Counts skipped and failed lines too, so the number in a message is the line's place in
        // the file, starting at 1.
        ++lineNumber_;
        if (read == LineRead::kFailed)
            return refuse(std::string("reading failed: ") + std::strerror(errno != 0 ? errno : EIO));
        if (read == LineRead::kTooLong) {
            return refuse("longer than " + std::to_string(kMaxLogLineLength) + " characters");
        }
        switch (ClassifyLogLine(line_, record, &why_)) {
            case LogLineKind::kFrame:
                return Outcome::kFrame;
            case LogLineKind::kBlankOrComment:
                break;
            case LogLineKind::kErrorFrame:
                ++skippedErrorFrames_;
                break;
            case LogLineKind::kBad:
                return refuse(why_);
        }
    }
}

}  // namespace tqr7300::tool
