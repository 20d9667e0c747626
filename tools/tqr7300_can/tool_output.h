// The tool's own output: frames, statuses and summaries on standard output,
// every write checked, and its messages on standard error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tqr7300::tool {

// "tqr7300-can: TEXT" on standard error.
void Complain(const std::string& text);
// "tqr7300-can: WHAT failed: WORDS (CODE)" on standard error.
void ReportFailure(const std::string& what, int32_t result);

class ToolOutput {
public:
    explicit ToolOutput(std::FILE* stream) : stream_(stream) {}
    ToolOutput(const ToolOutput&) = delete;
    ToolOutput& operator=(const ToolOutput&) = delete;

    // Writes `text` and a line end and flushes, so each line reaches a pipe
    // at once. False once a write has failed (a full disk, a closed
    // descriptor): nothing more is written then.
    bool Line(const std::string& text);
    bool Failed() const { return failedErrno_ != 0; }
    // "writing standard output failed: REASON" on standard error, once.
    void ReportWriteFailure();

private:
    std::FILE* stream_;
    int failedErrno_ = 0;
    bool reported_ = false;
};

}  // namespace tqr7300::tool
