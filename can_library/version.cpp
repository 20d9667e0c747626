// The library's version, 1.8.
#include "can_library.h"

namespace {
constexpr int32_t kVersionMajor = 1;
constexpr int32_t kVersionMinor = 8;
}  // namespace

extern "C" TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Get_DLL_Version(int32_t* major, int32_t* minor) {
    // Both pointers are checked before either is written, so a call with one null pointer changes
    // nothing.
    if (major == nullptr || minor == nullptr) return;
    *major = kVersionMajor;
    *minor = kVersionMinor;
}
