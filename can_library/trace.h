// Diagnostic trace lines on standard output. Every line the library prints
// goes through here, so a test can capture them with its own sink.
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

// Receives each piece of trace text. The default writes to stdout.
using TraceSink = void (*)(const char* text, size_t length);
// Installs `sink` (nullptr restores stdout). For tests only.
void SetTraceSinkForTesting(TraceSink sink);

}  // namespace tqr7300::can
