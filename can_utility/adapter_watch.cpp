/*
 * Measures quiet time from the last message or the last probe, and once it reaches the limit runs
 * the probe, a second time if the first result means a loss.
 */
#include "adapter_watch.h"

#include "can_library.h"

#include <chrono>
#include <utility>

AdapterWatch::AdapterWatch(std::function<std::int32_t()> probe, Milliseconds now)
    : probe_(std::move(probe)), quietSince_(now) {}

bool AdapterWatch::MeansLost(std::int32_t probeResult) {
    // Any other result, even another error code, counts as an adapter that is still there.
    return probeResult == TQR7300_CAN_ERR_PORT || probeResult == TQR7300_CAN_ERR_WRITE ||
           probeResult == TQR7300_CAN_ERR_TIMEOUT;
}

std::int32_t AdapterWatch::Check(bool messagesCame, Milliseconds now) {
    // With quietSince_ at 5000, a check at 5999 returns here without a probe, and one at 6000 asks
    // the adapter.
    if (messagesCame || now - quietSince_ < kQuietBeforeProbeMs) {
        if (messagesCame) {
            quietSince_ = now;
        }
        return TQR7300_CAN_OK;
    }
    // The next question comes a quiet second after this one.
    quietSince_ = now;
    std::int32_t result = probe_();
    if (MeansLost(result)) {
        result = probe_();
    }
    return MeansLost(result) ? result : TQR7300_CAN_OK;
}

AdapterWatch::Milliseconds SteadyClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
