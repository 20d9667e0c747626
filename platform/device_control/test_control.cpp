// The test-control exports (tqr7300_test_control.h).
#include "function_names.h"
#include "simulated_device.h"
#include "tqr7300_test_control.h"

#include <cstring>
#include <string>

using namespace tqr7300::devsim;

namespace {

SimulatedDevice& Device() {
    return SimulatedDevice::Instance();
}

// Copies text with its terminator; false when it does not fit.
bool CopyText(const std::string& text, char* buffer, int32_t capacity) {
    // The terminator needs room too: five characters require a capacity of at least 6. On failure
    // the buffer is left untouched.
    if (buffer == nullptr || capacity < 1 || text.size() >= static_cast<size_t>(capacity)) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

extern "C" {

TQR7300_API int32_t TQR7300_CALL TQR7300Test_Reset(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    // ResetToDefaults does not lock, and must not start to: std::mutex is not recursive and is
    // already held here.
    Device().ResetToDefaults();
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_IsConnected(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    return Device().connected ? 1 : 0;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_SetStateDirectory(const char* directory) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    if (directory == nullptr || *directory == '\0') {
        Device().stateDirectoryOverride.reset();
    } else {
        // u8path reads the bytes as UTF-8; a path built straight from the char pointer would use
        // the native narrow encoding, which on Windows need not be UTF-8.
        Device().stateDirectoryOverride = std::filesystem::u8path(directory);
    }
    return 1;
}

// Gives 0 both when no state directory can be found and when the path with its terminator does not
// fit, so the two cases look the same to the caller. The path is worked out anew on each call and
// follows the current override and environment.
TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetSettingsFilePath(char* buffer, int32_t capacity) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    const std::filesystem::path file = Device().SettingsFile();
    if (file.empty()) return 0;
    return CopyText(file.u8string(), buffer, capacity) ? 1 : 0;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_FreezeTime(int64_t ms) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    Device().clock.Freeze(ms);
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_AdvanceTime(int64_t ms) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    Device().clock.Advance(ms);
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_UseRealTime(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    // Does nothing unless the clock is frozen, so an earlier shift by AdvanceTime in real-time
    // mode is kept.
    Device().clock.UseRealTime();
    return 1;
}

TQR7300_API int64_t TQR7300_CALL TQR7300Test_GetTime(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    return Device().clock.NowMs();
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_Force(const char* function, int32_t result, const int32_t* outValues,
                                                   int32_t outValueCount, const void* outBytes, int32_t outByteCount,
                                                   int32_t calls) {
    if (function == nullptr || !IsKnownFunction(function)) return 0;
    // A null pointer is accepted only with a count of zero or less, which means no values of that
    // kind. All arguments are checked before the table is touched, so a refused call changes
    // nothing.
    if ((outValues == nullptr && outValueCount > 0) || (outBytes == nullptr && outByteCount > 0)) return 0;
    Forcing forcing;
    forcing.result = result;
    if (outValueCount > 0) forcing.outValues.assign(outValues, outValues + outValueCount);
    if (outByteCount > 0) {
        const auto* bytes = static_cast<const uint8_t*>(outBytes);
        forcing.outBytes.assign(bytes, bytes + outByteCount);
    }
    // The forcing is filled in before the lock is taken, so copying the caller's arrays does not
    // hold up other users of the device.
    std::lock_guard<std::mutex> lock(Device().mutex);
    Device().forcing.Add(function, forcing, calls);
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceResult(const char* function, int32_t result) {
    // The last 0 is the number of calls and makes this a standing forcing. The null pointers pass
    // the check in TQR7300Test_Force because their counts are 0.
    return TQR7300Test_Force(function, result, nullptr, 0, nullptr, 0, 0);
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceOutValues(const char* function, const int32_t* values,
                                                            int32_t count) {
    return TQR7300Test_Force(function, 1, values, count, nullptr, 0, 0);
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceOutBytes(const char* function, const void* bytes, int32_t count) {
    return TQR7300Test_Force(function, 1, nullptr, 0, bytes, count, 0);
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_ClearForcing(const char* function) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    // Null is handled before the name check, which would otherwise be given a null name.
    if (function == nullptr) {
        Device().forcing.ClearAll();
        return 1;
    }
    if (!IsKnownFunction(function)) return 0;
    Device().forcing.Clear(function);
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetCallCount(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    return static_cast<int32_t>(Device().log.Size());
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetCall(int32_t index, TQR7300TestCall* call) {
    // A negative index has to be refused before the cast below, where -1 would turn into the
    // largest size_t.
    if (call == nullptr || index < 0) return 0;
    std::lock_guard<std::mutex> lock(Device().mutex);
    const LoggedCall* logged = Device().log.At(static_cast<size_t>(index));
    if (logged == nullptr) return 0;
    // The record is copied out while the lock is still held, because logged points at the log's
    // own entry, which another thread could otherwise clear in the meantime.
    ToTestRecord(*logged, *call);
    return 1;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_FormatCall(int32_t index, char* buffer, int32_t capacity) {
    if (index < 0) return 0;
    std::lock_guard<std::mutex> lock(Device().mutex);
    const LoggedCall* logged = Device().log.At(static_cast<size_t>(index));
    if (logged == nullptr) return 0;
    // A buffer that is too small gives 0, just like an index without a call.
    return CopyText(FormatCall(*logged), buffer, capacity) ? 1 : 0;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_CountCalls(const char* function) {
    if (function == nullptr) return 0;
    std::lock_guard<std::mutex> lock(Device().mutex);
    return static_cast<int32_t>(Device().log.CountOf(function));
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_ClearLog(void) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    Device().log.Clear();
    return 1;
}

// Not under the device's lock: the notifier's thread takes that lock
// before it calls back.
TQR7300_API int32_t TQR7300_CALL TQR7300Test_FireLowBattery(void) {
    // Asked before the notice is raised, so the answer tells whether a callback was registered at
    // that point. FireSoon runs in either case.
    const bool registered = Device().notifier.HasCallback();
    Device().notifier.FireSoon();
    return registered ? 1 : 0;
}

TQR7300_API int32_t TQR7300_CALL TQR7300Test_WaitLowBatteryDelivered(int32_t timeoutMs) {
    // Must not hold the device's mutex: the notifier's thread needs it to set lowBattery, so the
    // wait would block the very delivery it waits for.
    return Device().notifier.WaitDelivered(timeoutMs) ? 1 : 0;
}

}  // extern "C"
