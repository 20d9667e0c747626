#include "trace_redirect.h"

#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#define TOOL_DUP _dup
#define TOOL_DUP2 _dup2
#define TOOL_OPEN _open
#define TOOL_CLOSE _close
#define TOOL_FDOPEN _fdopen
constexpr const char* kNullDevice = "NUL";
#else
#include <unistd.h>
#define TOOL_DUP dup
#define TOOL_DUP2 dup2
#define TOOL_OPEN open
#define TOOL_CLOSE close
#define TOOL_FDOPEN fdopen
constexpr const char* kNullDevice = "/dev/null";
#endif

namespace tqr7300::tool {

std::FILE* KeepLibraryTraceOffStdout(bool verbose) {
    std::fflush(stdout);
    const int original = TOOL_DUP(1);
    if (original < 0) return stdout;
    std::FILE* output = TOOL_FDOPEN(original, "w");
    if (output == nullptr) {
        // Standard output cannot be written (it was closed): descriptor 1
        // stays as it is, so the tool's writes fail and are reported, and
        // the trace goes nowhere.
        TOOL_CLOSE(original);
        return stdout;
    }
    if (verbose) {
        // Unbuffered, so trace lines and the tool's messages on standard
        // error appear in the order they happened.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        TOOL_DUP2(2, 1);
    } else {
        const int null = TOOL_OPEN(kNullDevice, O_WRONLY);
        if (null >= 0) {
            TOOL_DUP2(null, 1);
            TOOL_CLOSE(null);
        }
    }
    return output;
}

}  // namespace tqr7300::tool
