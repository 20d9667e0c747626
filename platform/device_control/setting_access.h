// The common shapes of the exported functions: one stored integer setting
// read or written, one reading taken.
#pragma once

#include "call_runner.h"

namespace tqr7300::devsim {

inline int32_t GetSetting(const char* function, int32_t* out, int32_t DeviceSettings::*field) {
    return Call(function).Out(out).Run([&](SimulatedDevice& d) {
        *out = d.settings.*field;
        return 1;
    });
}

inline int32_t SetSetting(const char* function, int32_t value, int32_t DeviceSettings::*field) {
    return Call(function).Arg(value).Run([&](SimulatedDevice& d) {
        d.settings.*field = value;
        return 1;
    });
}

inline int32_t GetReading(const char* function, int32_t* out, int32_t Readings::*field) {
    return Call(function).Out(out).Run([&](SimulatedDevice& d) {
        *out = d.ReadNow().*field;
        return 1;
    });
}

inline int32_t GetConstant(const char* function, int32_t* out, int32_t value) {
    return Call(function).Out(out).Run([&](SimulatedDevice&) {
        *out = value;
        return 1;
    });
}

}  // namespace tqr7300::devsim
