/*
 * Writes checked output lines and remembers the first failure's errno, which blocks later lines
 * and supplies the reason for a single report.
 */
#include "tool_output.h"

#include "result_words.h"

#include <cerrno>
#include <cstring>

namespace tqr7300::tool {

void Complain(const std::string& text) {
    std::fprintf(stderr, "tqr7300-can: %s\n", text.c_str());
}

void ReportFailure(const std::string& what, int32_t result) {
    Complain(what + " failed: " + ResultInWords(result));
}

bool ToolOutput::Line(const std::string& text) {
    if (Failed()) return false;
    // Cleared so that an older error isn't taken for this write's reason.
    errno = 0;
    const bool written =
        std::fputs(text.c_str(), stream_) >= 0 && std::fputc('\n', stream_) != EOF && std::fflush(stream_) == 0;
    if (!written) {
        // EIO stands in when no reason was set, since zero would mean no failure.
        failedErrno_ = errno != 0 ? errno : EIO;
        std::clearerr(stream_);
    }
    return written;
}

void ToolOutput::ReportWriteFailure() {
    if (!Failed() || reported_) return;
    reported_ = true;
    Complain(std::string("writing standard output failed: ") + std::strerror(failedErrno_));
}

}  // namespace tqr7300::tool
