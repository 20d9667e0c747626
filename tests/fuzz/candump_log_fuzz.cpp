// tqr7300-can's candump log reader and frame text parser on any file. The
// input is read as a log, as replay reads it (from a temporary file),
// and each line and each word of it goes through the line and frame
// parsers. Checked:
//   - every frame read is one the library takes for sending (IDE and RTR 0
//     or 1, DLC at most 8, the identifier within its kind's range) with a
//     time stamp in range;
//   - written back as a log line it reads back the same;
//   - frame text is accepted exactly when it follows the grammar, restated
//     here independently: 1-8 hex digits, '#', then R, R0..R8, or at most
//     eight hex byte pairs with single dots only between two of them;
//   - the reader never holds a line over its limit, and ends.
#include "frame_text.h"
#include "log_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using tqr7300::tool::ClassifyLogLine;
using tqr7300::tool::FormatFrameText;
using tqr7300::tool::FormatLogLine;
using tqr7300::tool::LogLineKind;
using tqr7300::tool::LogReader;
using tqr7300::tool::LogRecord;
using tqr7300::tool::ParseFrameText;
using tqr7300::tool::ParseLogLine;

constexpr int64_t kLargestStamp = 999999999999999999;  // 12 digits of seconds

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "candump log: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned long HexValue(const std::string& digits) {
    return std::strtoul(digits.c_str(), nullptr, 16);
}

// The frame text grammar, independently of the parser.
bool FollowsGrammar(const std::string& text) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos || hash == 0 || hash > 8) return false;
    const std::string id = text.substr(0, hash);
    for (char c : id) {
        if (!IsHex(c)) return false;
    }
    if (HexValue(id) > (id.size() <= 3 ? 0x7FFul : 0x1FFFFFFFul)) return false;
    const std::string data = text.substr(hash + 1);
    if (!data.empty() && (data[0] == 'R' || data[0] == 'r')) {
        return data.size() == 1 || (data.size() == 2 && data[1] >= '0' && data[1] <= '8');
    }
    size_t bytes = 0;
    for (size_t i = 0; i < data.size();) {
        if (data[i] == '.') {
            // One dot, between two bytes.
            if (bytes == 0 || i + 1 >= data.size() || data[i + 1] == '.') return false;
            ++i;
        }
        if (i + 2 > data.size() || !IsHex(data[i]) || !IsHex(data[i + 1])) return false;
        i += 2;
        if (++bytes > 8) return false;
    }
    return true;
}

bool Sendable(const CANMessage& m) {
    return m.IDE <= 1 && m.RTR <= 1 && m.DLC <= 8 && m.ID <= (m.IDE != 0 ? 0x1FFFFFFFu : 0x7FFu);
}

bool SameMessage(const CANMessage& a, const CANMessage& b) {
    return a.IDE == b.IDE && a.ID == b.ID && a.RTR == b.RTR && a.DLC == b.DLC &&
           std::memcmp(a.Data, b.Data, sizeof(a.Data)) == 0;
}

void CheckFrame(const LogRecord& record, const std::string& source) {
    if (!Sendable(record.message)) Fail("a frame the library would refuse", source);
    if (record.microseconds < 0 || record.microseconds > kLargestStamp) Fail("time stamp out of range", source);
    const std::string written = FormatLogLine(record.microseconds, record.interfaceName, record.message);
    std::string why;
    const auto again = ParseLogLine(written, &why);
    if (!again || again->microseconds != record.microseconds || !SameMessage(again->message, record.message)) {
        Fail("written back, it reads back otherwise", written);
    }
}

void CheckWord(const std::string& word) {
    std::string why;
    const auto message = ParseFrameText(word, &why);
    if (message.has_value() != FollowsGrammar(word)) Fail(message ? "accepted off the grammar" : "refused", word);
    if (!message) {
        if (why.empty()) Fail("refused without a reason", word);
        return;
    }
    if (!Sendable(*message)) Fail("a frame the library would refuse", word);
    const auto again = ParseFrameText(FormatFrameText(*message), &why);
    if (!again || !SameMessage(*again, *message)) Fail("formatted, it parses otherwise", word);
}

void CheckLine(const std::string& line) {
    LogRecord record;
    std::string why;
    switch (ClassifyLogLine(line, record, &why)) {
        case LogLineKind::kFrame:
            CheckFrame(record, line);
            break;
        case LogLineKind::kBad:
            if (why.empty()) Fail("a line refused without a reason", line);
            break;
        case LogLineKind::kBlankOrComment:
        case LogLineKind::kErrorFrame:
            break;
    }
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find_first_of(" \t", start);
        const std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!word.empty()) CheckWord(word);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // As a file, the way replay reads it.
    if (size > 0) {
        // A real file: the reader reads through its descriptor, which a
        // memory stream has not.
        std::FILE* file = std::tmpfile();
        if (file == nullptr) return 0;
        if (std::fwrite(text.data(), 1, size, file) != size || std::fflush(file) != 0 ||
            std::fseek(file, 0, SEEK_SET) != 0) {
            std::fclose(file);
            return 0;
        }
        LogReader reader(file);
        LogRecord record;
        std::string why;
        size_t frames = 0;
        LogReader::Outcome outcome;
        while ((outcome = reader.Next(record, &why)) == LogReader::Outcome::kFrame) {
            CheckFrame(record, "frame " + std::to_string(frames));
            if (++frames > size) Fail("more frames than bytes", "");
        }
        if (outcome == LogReader::Outcome::kBad && why.rfind("line ", 0) != 0) Fail("no line number", why);
        std::fclose(file);
    }
    // Line by line, each word as frame text too.
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.size() <= tqr7300::tool::kMaxLogLineLength) CheckLine(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}
