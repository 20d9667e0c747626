/*
 * Formats the library's version for the log and tests it against 1.7.
 */
#include "library_version.h"

namespace {
constexpr std::int32_t kExpectedMajor = 1;
constexpr std::int32_t kExpectedMinor = 7;
}  // namespace

CString FormatVersionLine(std::int32_t major, std::int32_t minor) {
    CString line;
    // The casts give %d the int it reads.
    line.Format("DLL ver %d.%d", static_cast<int>(major), static_cast<int>(minor));
    return line;
}

bool IsUnexpectedLibraryVersion(std::int32_t major, std::int32_t minor) {
    return major != kExpectedMajor && minor != kExpectedMinor;
}
