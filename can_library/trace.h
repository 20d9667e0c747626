// Diagnostic trace lines, on standard output unless TQR7300_CAN_TRACE says
// otherwise. Every line the library prints goes through here, so a test can
// capture them with its own sink.
#pragma once

#include <cstddef>

namespace tqr7300::can {

// printf-style; the formatted text goes to the sink unchanged.
void Trace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Passes already formatted text to the sink.
void TraceText(const char* text, size_t length);

// The environment variable that chooses where the trace goes: unset, empty
// or "stdout", "stderr", "off", or a file path (appended).
constexpr char kTraceVariable[] = "TQR7300_CAN_TRACE";
// Reads kTraceVariable and sends the trace there from now on. Connect calls
// it first, so each connection follows the variable as it is then.
void SelectTraceTargetFromEnvironment();
// Writes out what the target buffers (Disconnect: a trace file is complete
// once the host has disconnected).
void FlushTrace();

// Receives each piece of trace text. The default writes to the target.
using TraceSink = void (*)(const char* text, size_t length);
// Installs `sink` (nullptr restores stdout). For tests only.
void SetTraceSinkForTesting(TraceSink sink);

}  // namespace tqr7300::can
