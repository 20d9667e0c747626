// The frame of every exported function: describe the call (its integer
// arguments, input data and out targets, in parameter order), then run its
// body under the device's lock. RunCall answers from a forcing when a test
// has set one, refuses calls before Connect and calls with a null pointer,
// and logs every call with its result.
//
//   return Call("SetWWANControl").Arg(wwan).Arg(wakeup).Run([&](SimulatedDevice& d) { ...; return 1; });
#pragma once

#include "call_log.h"
#include "simulated_device.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tqr7300::devsim {

class Call {
public:
    explicit Call(const char* function);

    Call& Arg(int32_t value);
    // Integer out values, targets of forced out values.
    Call& Out(int32_t* target);
    Call& Out(uint8_t* target);
    // The out buffer, bytes long (0 when the call's size is not valid).
    Call& OutBuffer(void* target, std::ptrdiff_t bytes);
    // Input data, logged at this position among the arguments. Only the
    // given number of bytes (units) is read; the caller has vouched for them.
    Call& InBytes(const void* data, size_t bytes);
    Call& InText(const char* text, size_t length);
    Call& InUtf16(const TQR7300_UTF16* text, size_t length);
    // The call works without a connection (version, callback, Connect).
    Call& AnyTime();
    // Fails the call (result 0) before its body when the pointer is null.
    Call& Require(const void* pointer);

    int32_t Run(const std::function<int32_t(SimulatedDevice&)>& body);

private:
    void SetData(int32_t kind, const void* data, size_t bytes);
    void ApplyForcedOut(const Forcing& forcing) const;

    struct OutTarget {
        int32_t* i32 = nullptr;
        uint8_t* u8 = nullptr;
    };
    LoggedCall entry_;
    std::vector<OutTarget> outs_;
    void* outBuffer_ = nullptr;
    size_t outBufferBytes_ = 0;
    bool anyTime_ = false;
    bool nullPointer_ = false;
};

}  // namespace tqr7300::devsim
