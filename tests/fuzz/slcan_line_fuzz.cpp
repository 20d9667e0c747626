// The slcan bridge's client side on any bytes: cut into lines in pieces of
// the size the first byte gives, each line parsed and answered (against an
// adapter that accepts everything), and each frame formatted back. Checked:
//   - no line holds a line end or runs over its limit, and a line over the
//     limit is reported exactly once, whatever the pieces;
//   - a line is accepted exactly when it follows the grammar, restated here
//     independently;
//   - an accepted frame is one the library takes for sending (IDE and RTR 0
//     or 1, DLC at most 8, the identifier within its kind's range, no data
//     in a remote frame), and formatted back it is the line itself, in
//     capitals, which the kernel's 33 characters hold;
//   - every answer is nothing (an empty line only), BEL alone, or ends in
//     CR without LF; a frame reaches the adapter only while open.
#include "can_ids.h"
#include "slcan_answers.h"
#include "slcan_line.h"
#include "slcan_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tqr7300::tool;

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "slcan line: %s: \"%s\"\n", what, text.c_str());
    std::abort();
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool AllHex(const std::string& text, size_t from, size_t count) {
    if (text.size() != from + count) return false;
    for (size_t i = from; i < text.size(); ++i) {
        if (!IsHex(text[i])) return false;
    }
    return true;
}

// Whether `c` is one of `letters` (a NUL is none of them).
bool OneOf(char c, std::string_view letters) {
    return letters.find(c) != std::string_view::npos;
}

// The lines a client may send, independently of the parser.
bool FollowsGrammar(const std::string& line) {
    if (line.empty()) return true;
    const char c = line[0];
    if (OneOf(c, "OLCFVvNPA")) return line.size() == 1;
    if (OneOf(c, "SZXQU")) return line.size() == 2 && line[1] >= '0' && line[1] <= '9';
    if (c == 's' || c == 'W') return AllHex(line, 1, 4);
    if (c == 'M' || c == 'm') return AllHex(line, 1, 8);
    if (!OneOf(c, "tTrR")) return false;
    const bool extended = c == 'T' || c == 'R';
    const size_t idDigits = extended ? 8 : 3;
    if (line.size() < 2 + idDigits || !AllHex(line.substr(0, 1 + idDigits), 1, idDigits)) return false;
    const unsigned long id = std::strtoul(line.substr(1, idDigits).c_str(), nullptr, 16);
    if (id > (extended ? kCanExtendedIdMax : kCanStandardIdMax)) return false;
    const char length = line[1 + idDigits];
    if (length < '0' || length > '8') return false;
    const size_t dataDigits = (c == 'r' || c == 'R') ? 0 : 2 * static_cast<size_t>(length - '0');
    return AllHex(line, 2 + idDigits, dataDigits);
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

class AcceptingBackend : public SlcanBackend {
public:
    int32_t SetSpeed(uint32_t speedCode) override { return speedCode <= 15 ? 1 : -6; }
    int32_t Send(const CANMessage& message) override {
        ++sent;
        if (message.IDE > 1 || message.RTR > 1 || message.DLC > 8) Fail("sent a record the library refuses", "");
        return 1;
    }
    int32_t ReadErrorCode(int32_t* errorCode) override {
        *errorCode = 1;
        return 1;
    }
    int32_t ClearReceiveFifo() override { return 1; }
    void LibraryVersion(int32_t* major, int32_t* minor) override {
        *major = 1;
        *minor = 8;
    }
    QueueStatus TakeQueueStatus() override { return {}; }
    int sent = 0;
};

void CheckFrame(const SlcanRequest& request, const std::string& line) {
    const CANMessage& frame = request.frame;
    if (frame.IDE > 1 || frame.RTR > 1 || frame.DLC > 8) Fail("a frame the library refuses", line);
    if (frame.ID > (frame.IDE ? kCanExtendedIdMax : kCanStandardIdMax)) Fail("identifier beyond its kind", line);
    for (int i = frame.RTR ? 0 : frame.DLC; i < 8; ++i) {
        if (frame.Data[i] != 0) Fail("data beyond the frame's bytes", line);
    }
    std::string formatted = FormatSlcanFrame(frame, std::nullopt);
    if (formatted.size() > kSlcanFrameLineMax + 1 || formatted.back() != '\r') Fail("formatted too long", line);
    formatted.pop_back();
    if (formatted != Upper(line)) Fail("formatted back, it is another line", line);
}

void CheckAnswer(const SlcanAnswer& answer, const SlcanRequest& request, const std::string& line) {
    const std::string& reply = answer.reply;
    if (reply.empty()) {
        if (request.kind != SlcanKind::kEmpty) Fail("no answer", line);
        return;
    }
    if (reply == kSlcanError) return;
    if (reply.back() != '\r' || reply.find('\n') != std::string::npos || reply.find('\a') != std::string::npos) {
        Fail("an answer not ending in CR alone", line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = (data[0] % 16) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t count = size - 1;

    SlcanLineSplitter splitter;
    std::vector<SlcanLineSplitter::Line> lines;
    for (size_t at = 0; at < count; at += piece) splitter.Feed(bytes + at, std::min(piece, count - at), lines);

    // The lines and overlong reports the whole input must give, counted
    // apart from the splitter.
    size_t wantLines = 0;
    size_t wantOverlong = 0;
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (run <= kSlcanMaxLineLength) ++wantLines;
            run = 0;
        } else if (++run == kSlcanMaxLineLength + 1) {
            ++wantOverlong;
        }
    }
    size_t gotOverlong = 0;
    for (const auto& line : lines) gotOverlong += line.overlong ? 1 : 0;
    if (gotOverlong != wantOverlong || lines.size() - gotOverlong != wantLines) Fail("lines miscounted", "");

    AcceptingBackend backend;
    SlcanResponder responder(backend);
    for (const auto& line : lines) {
        if (line.overlong) continue;
        if (line.text.size() > kSlcanMaxLineLength) Fail("a line over the limit", line.text);
        if (line.text.find_first_of("\r\n") != std::string::npos) Fail("a line end inside a line", line.text);
        const SlcanRequest request = ParseSlcanLine(line.text);
        if ((request.kind != SlcanKind::kMalformed) != FollowsGrammar(line.text)) {
            Fail(request.kind == SlcanKind::kMalformed ? "refused" : "accepted off the grammar", line.text);
        }
        if (request.kind == SlcanKind::kFrame) CheckFrame(request, line.text);
        const bool wasOpen = responder.Open();
        const int sentBefore = backend.sent;
        CheckAnswer(responder.Answer(request), request, line.text);
        if (backend.sent != sentBefore && (!wasOpen || request.kind != SlcanKind::kFrame)) {
            Fail("sent without an open channel and a frame", line.text);
        }
    }
    return 0;
}
