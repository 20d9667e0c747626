// General-purpose inputs and outputs (the "GPIO" page).
#include "TQR7300.h"
#include "setting_access.h"

using namespace tqr7300::devsim;

namespace {

// The one mode the MCU knows: every output takes its bit of the mask.
constexpr int32_t kSetAllOutputs = 1;

}  // namespace

extern "C" {

TQR7300_API int32_t TQR7300_CALL GetGPIStatus(uint8_t* mask) {
    return Call("GetGPIStatus").Out(mask).Run([&](SimulatedDevice& d) {
        *mask = d.ReadNow().gpiMask;
        return 1;
    });
}

TQR7300_API int32_t TQR7300_CALL GetGPOStatus(uint8_t* mask) {
    return Call("GetGPOStatus").Out(mask).Run([&](SimulatedDevice& d) {
        *mask = d.settings.gpoMask;
        return 1;
    });
}

// The mask travels as one byte: bits above 7 are not part of it.
TQR7300_API int32_t TQR7300_CALL SetGPOControl(int32_t mask, int32_t mode) {
    return Call("SetGPOControl").Arg(mask).Arg(mode).Run([&](SimulatedDevice& d) {
        if (mode != kSetAllOutputs) return 0;
        d.settings.gpoMask = static_cast<uint8_t>(mask & 0xFF);
        return 1;
    });
}

}  // extern "C"
