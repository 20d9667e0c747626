// Tells a lost adapter from a quiet bus, for the receive worker. The library
// reports no loss by itself: its receives just find nothing. So when no
// message has come for about a second, the watch asks the adapter for its
// error code (the cheapest request, which changes nothing); -1, -2 or -4 twice
// in a row (one retry, so one lost reply is not taken for a loss) means the
// adapter is gone. A loss is known within about three seconds; a silent bus
// costs one request a second.
#pragma once

#include <cstdint>
#include <functional>

class AdapterWatch {
public:
    using Milliseconds = std::int64_t;

    // How long the bus stays quiet before the adapter is asked.
    static constexpr Milliseconds kQuietBeforeProbeMs = 1000;

    // `probe` asks the adapter (GetCANErrorCode) and returns the library's result.
    AdapterWatch(std::function<std::int32_t()> probe, Milliseconds now);

    // After each wait for messages, with whether messages came and the time
    // on a steady clock. Returns 1 while the adapter is there, or the failing
    // result of the retry once it is lost.
    std::int32_t Check(bool messagesCame, Milliseconds now);

    // Whether a probe's result means the adapter is gone.
    static bool MeansLost(std::int32_t probeResult);

private:
    const std::function<std::int32_t()> probe_;
    Milliseconds quietSince_;
};

// Milliseconds on the steady clock, as the watch and the log's pacing count them.
AdapterWatch::Milliseconds SteadyClockMs();
