// The library prints its diagnostic trace lines on the process's standard
// output. The tool moves them away before the library is used, so that its
// own output (frames, reports) stays clean for pipes and scripts.
#pragma once

#include <cstdio>

namespace tqr7300::tool {

// Points file descriptor 1 at standard error (verbose) or at the null
// device, and returns a stream on the original standard output for the
// tool's own output. Falls back to stdout if the descriptors cannot be
// moved.
std::FILE* KeepLibraryTraceOffStdout(bool verbose);

}  // namespace tqr7300::tool
