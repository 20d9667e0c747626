#include "trace.h"

#include "port/port.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace tqr7300::can {
namespace {

// Where the trace goes. The receiver thread may trace while a Connect on
// another thread changes the target, so both hold the lock: a file being
// closed is never written to.
struct TraceTarget {
    std::mutex mutex;
    std::FILE* stream = stdout;  // nullptr: trace off
    bool ownsStream = false;     // a file the library opened
};

TraceTarget& Target() {
    // Never destroyed: the receiver may still trace during the library's
    // own tear-down at unload.
    static TraceTarget* const target = new TraceTarget;
    return *target;
}

void WriteToTarget(const char* text, size_t length) {
    TraceTarget& target = Target();
    std::lock_guard<std::mutex> guard(target.mutex);
    if (target.stream != nullptr) std::fwrite(text, 1, length, target.stream);
}

std::atomic<TraceSink> g_sink{&WriteToTarget};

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

void SelectTraceTargetFromEnvironment() {
    const char* chosen = port::EnvironmentValue(kTraceVariable);
    std::FILE* stream = stdout;
    bool owns = false;
    if (chosen == nullptr || chosen[0] == '\0' || std::strcmp(chosen, "stdout") == 0) {
        stream = stdout;
    } else if (std::strcmp(chosen, "stderr") == 0) {
        stream = stderr;
    } else if (std::strcmp(chosen, "off") == 0) {
        stream = nullptr;
    } else {
        // Appended, so that several runs (or processes) share one log. A
        // file that cannot be opened turns the trace off rather than fail
        // the Connect; the user is told once, on standard error.
        const char* why = "";
        stream = port::OpenTraceFile(chosen, why);
        owns = stream != nullptr;
        if (stream == nullptr) std::fprintf(stderr, "%s: %s %s; trace off\n", kTraceVariable, chosen, why);
    }
    TraceTarget& target = Target();
    std::lock_guard<std::mutex> guard(target.mutex);
    if (target.ownsStream) std::fclose(target.stream);
    target.stream = stream;
    target.ownsStream = owns;
}

void FlushTrace() {
    TraceTarget& target = Target();
    std::lock_guard<std::mutex> guard(target.mutex);
    if (target.stream != nullptr) std::fflush(target.stream);
}

void SetTraceSinkForTesting(TraceSink sink) {
    g_sink.store(sink != nullptr ? sink : &WriteToTarget, std::memory_order_release);
}

}  // namespace tqr7300::can
