#include "log_reader.h"

#include <cerrno>
#include <cstring>

namespace tqr7300::tool {

bool LogReader::Restart() {
    if (std::fseek(file_, 0, SEEK_SET) != 0) return false;
    std::clearerr(file_);
    position_ = length_ = lineNumber_ = skippedErrorFrames_ = 0;
    return true;
}

LogReader::LineRead LogReader::ReadLine(std::string& line) {
    line.clear();
    bool readSomething = false;
    for (;;) {
        if (position_ == length_) {
            errno = 0;
            length_ = std::fread(buffer_, 1, sizeof(buffer_), file_);
            position_ = 0;
            if (length_ == 0) {
                if (std::ferror(file_)) return LineRead::kFailed;
                return readSomething ? LineRead::kLine : LineRead::kEnd;
            }
        }
        readSomething = true;
        const char* start = buffer_ + position_;
        const size_t available = length_ - position_;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', available));
        const size_t taken = end != nullptr ? static_cast<size_t>(end - start) : available;
        if (line.size() + taken > kMaxLogLineLength) return LineRead::kTooLong;
        line.append(start, taken);
        position_ += taken;
        if (end != nullptr) {
            ++position_;  // the line end
            return LineRead::kLine;
        }
    }
}

LogReader::Outcome LogReader::Next(LogRecord& record, std::string* error) {
    std::string line;
    for (;;) {
        const LineRead read = ReadLine(line);
        if (read == LineRead::kEnd) return Outcome::kEnd;
        ++lineNumber_;
        const std::string where = "line " + std::to_string(lineNumber_) + ": ";
        if (read == LineRead::kFailed) {
            if (error) *error = where + "reading failed: " + std::strerror(errno != 0 ? errno : EIO);
            return Outcome::kBad;
        }
        if (read == LineRead::kTooLong) {
            if (error) *error = where + "longer than " + std::to_string(kMaxLogLineLength) + " characters";
            return Outcome::kBad;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        switch (ClassifyLogLine(line, record, &why)) {
            case LogLineKind::kFrame:
                return Outcome::kFrame;
            case LogLineKind::kBlankOrComment:
                break;
            case LogLineKind::kErrorFrame:
                ++skippedErrorFrames_;
                break;
            case LogLineKind::kBad:
                if (error) *error = where + why;
                return Outcome::kBad;
        }
    }
}

}  // namespace tqr7300::tool
