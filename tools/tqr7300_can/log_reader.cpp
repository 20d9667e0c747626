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
    auto refuse = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNumber_) + ": " + why;
        return Outcome::kBad;
    };
    for (;;) {
        const LineRead read = ReadLine(line_);
        if (read == LineRead::kEnd) return Outcome::kEnd;
        ++lineNumber_;
        if (read == LineRead::kFailed)
            return refuse(std::string("reading failed: ") + std::strerror(errno != 0 ? errno : EIO));
        if (read == LineRead::kTooLong) {
            return refuse("longer than " + std::to_string(kMaxLogLineLength) + " characters");
        }
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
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
