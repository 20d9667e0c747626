// Session functions: version, connection, flash and the low-battery callback.
#include "TQR7300.h"
#include "call_runner.h"
#include "device_identity.h"

#include <cstdlib>
#include <string>

using namespace tqr7300::devsim;

namespace {

// TQR7300_LOW_BATTERY_AFTER_MS=<delay>: raise one low-battery notice that
// long after Connect, to show the notice without a real battery.
std::optional<int64_t> LowBatteryDemoDelay() {
    // The variable is read anew each time Connect opens a connection.
    const char* text = std::getenv("TQR7300_LOW_BATTERY_AFTER_MS");
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    const long long delay = std::strtoll(text, &end, 10);
    // The whole text must be a number: "500" gives 500, while "500ms", "abc" and "-1" give no
    // delay. Zero is accepted.
    if (end == text || *end != '\0' || delay < 0) return std::nullopt;
    return delay;
}

}  // namespace

extern "C" {

TQR7300_API int32_t TQR7300_CALL Get_DLL_Version(int32_t* major, int32_t* minor) {
    return Call("Get_DLL_Version").AnyTime().Out(major).Out(minor).Run([&](SimulatedDevice&) {
        *major = kLibraryVersionMajor;
        *minor = kLibraryVersionMinor;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL Connect(void) {
    return Call("Connect").AnyTime().Run([](SimulatedDevice& d) {
        // A second Connect succeeds without loading the flash again, so settings changed since the
        // first one survive and no further notice is scheduled. A forced Connect skips this body
        // and leaves the connection state as it was.
        if (d.connected) return 1;
        d.LoadFromFlash();
        d.connected = true;
        if (const auto delay = LowBatteryDemoDelay()) d.notifier.FireAfter(*delay);
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL Disconnect(void) {
    // Without AnyTime, a Disconnect while not connected returns 0.
    return Call("Disconnect").Run([](SimulatedDevice& d) {
        d.connected = false;
        // A notice scheduled by Connect belongs to that connection and is cancelled with it.
        d.notifier.CancelScheduled();
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL SetFlashUpdate(void) {
    return Call("SetFlashUpdate").Run([](SimulatedDevice& d) { return d.StoreToFlash() ? 1 : 0; });
}

TQR7300_API int32_t TQR7300_CALL RegisterCallBackFunction(TQR7300_LowBatteryCallback callback) {
    return Call("RegisterCallBackFunction").AnyTime().Run([&](SimulatedDevice& d) {
        // The pointer does not go through Require, so a null callback also reaches SetCallback;
        // the answer is then 0.
        d.notifier.SetCallback(callback);
        return callback != nullptr ? 1 : 0;
    });
}

}  // extern "C"
