/*
 * Carries one exported call from its description to its logged result. The chained methods collect
 * arguments, data and targets and merely note a null pointer; Run then takes the device lock and
 * picks the answer. The entry is moved into the log at the end, so a Call object is good for one
 * Run.
 */
#include "call_runner.h"

#include "forcing.h"

#include <algorithm>
#include <cstring>

namespace tqr7300::devsim {

Call::Call(const char* function) {
    entry_.function = function;
}

Call& Call::Arg(int32_t value) {
    entry_.args.push_back(value);
    return *this;
}

Call& Call::Out(int32_t* target) {
    outs_.push_back({target, nullptr});
    return Require(target);
}

Call& Call::Out(uint8_t* target) {
    outs_.push_back({nullptr, target});
    return Require(target);
}

Call& Call::OutBuffer(void* target, std::ptrdiff_t bytes) {
    outBuffer_ = target;
    outBufferBytes_ = bytes > 0 ? static_cast<size_t>(bytes) : 0;
    return Require(target);
}

void Call::SetData(int32_t kind, const void* data, size_t bytes) {
    entry_.dataKind = kind;
    // The arguments added so far give the data its place, so the order of the chain must follow
    // the parameter order.
    entry_.dataArgIndex = static_cast<int32_t>(entry_.args.size());
    Require(data);
    if (data == nullptr) return;
    const auto* p = static_cast<const uint8_t*>(data);
    entry_.data.assign(p, p + std::min<size_t>(bytes, TQR7300_TEST_MAX_DATA));
}

Call& Call::InBytes(const void* data, size_t bytes) {
    SetData(TQR7300_TEST_DATA_BYTES, data, bytes);
    return *this;
}

Call& Call::InText(const char* text, size_t length) {
    SetData(TQR7300_TEST_DATA_TEXT, text, length);
    return *this;
}

Call& Call::InUtf16(const TQR7300_UTF16* text, size_t length) {
    // Capping the length before doubling keeps the byte count from overflowing; SetData then cuts
    // to the limit in bytes.
    SetData(TQR7300_TEST_DATA_UTF16, text, std::min<size_t>(length, TQR7300_TEST_MAX_DATA) * 2);
    return *this;
}

Call& Call::AnyTime() {
    anyTime_ = true;
    return *this;
}

Call& Call::Require(const void* pointer) {
    if (pointer == nullptr) nullPointer_ = true;
    return *this;
}

void Call::ApplyForcedOut(const Forcing& forcing) const {
    // Values pair with targets in the order of the Out calls. A shorter list leaves the remaining
    // targets untouched: one value for GetMDOStatus sets output1 alone.
    const size_t n = std::min(outs_.size(), forcing.outValues.size());
    for (size_t i = 0; i < n; ++i) {
        if (outs_[i].i32 != nullptr) *outs_[i].i32 = forcing.outValues[i];
        if (outs_[i].u8 != nullptr) *outs_[i].u8 = static_cast<uint8_t>(forcing.outValues[i] & 0xFF);
    }
    if (outBuffer_ != nullptr && !forcing.outBytes.empty()) {
        std::memcpy(outBuffer_, forcing.outBytes.data(), std::min(outBufferBytes_, forcing.outBytes.size()));
    }
}

int32_t Call::Run(const std::function<int32_t(SimulatedDevice&)>& body) {
    SimulatedDevice& device = SimulatedDevice::Instance();
    std::lock_guard<std::mutex> lock(device.mutex);
    entry_.timeMs = device.clock.NowMs();
    int32_t result = 0;
    // A forcing comes before the connection and null checks, so it answers even a call that would
    // be refused, and the body does not run.
    if (const std::optional<Forcing> forcing = device.forcing.Take(entry_.function)) {
        ApplyForcedOut(*forcing);
        result = forcing->result;
        entry_.forced = true;
    } else if ((!anyTime_ && !device.connected) || nullPointer_) {
        result = 0;
    } else {
        result = body(device);
    }
    entry_.result = result;
    device.log.Append(std::move(entry_));
    return result;
}

}  // namespace tqr7300::devsim
