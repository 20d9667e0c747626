// The library version check made at start-up.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>

// The receive log's version line, "DLL ver <major>.<minor>".
CString FormatVersionLine(std::int32_t major, std::int32_t minor);

// True when the warning box is due: the program was written for 1.7 and
// accepts any 1.x and any x.7, so only a version differing in both numbers
// (2.8, but not 1.8, 1.0 or 2.7) brings the box.
bool IsUnexpectedLibraryVersion(std::int32_t major, std::int32_t minor);
