#include "trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tqr7300::can {
namespace {

void WriteToStdout(const char* text, size_t length) {
    std::fwrite(text, 1, length, stdout);
}

std::atomic<TraceSink> g_sink{&WriteToStdout};

}  // namespace

void TraceText(const char* text, size_t length) {
    g_sink.load(std::memory_order_acquire)(text, length);
}

void Trace(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof(buffer)) {
        TraceText(buffer, static_cast<size_t>(length));
        return;
    }
    // Longer than the stack buffer: format again into one of the right size.
    std::vector<char> large(static_cast<size_t>(length) + 1);
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    TraceText(large.data(), static_cast<size_t>(length));
}

void SetTraceSinkForTesting(TraceSink sink) {
    g_sink.store(sink != nullptr ? sink : &WriteToStdout, std::memory_order_release);
}

}  // namespace tqr7300::can
