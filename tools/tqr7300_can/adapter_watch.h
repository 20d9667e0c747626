// Whether the adapter is still there, judged from what the library's exports
// show (the rule is written down in can_library.h): once the line has been
// silent for a second, the adapter is asked for its bus error code. An
// adapter that is there answers, however quiet its bus; -1 (the port is no
// longer open), -2 (the request cannot be written: the line hung up) or -4
// (no answer within 1000 ms) from that request and from one more asked at
// once mean it is lost. So a loss is known about three seconds after the
// last sign of life at the latest (at once when the line has hung up), and a
// silent line costs one request a second.
#pragma once

#include "can_library.h"

#include <chrono>
#include <cstdint>

namespace tqr7300::tool {

class AdapterWatch {
public:
    explicit AdapterWatch(TQR7300_CAN_Adapter* adapter);
    // A message came from the adapter.
    void Heard();
    // Asks the adapter when the line has been silent long enough; false once
    // it is lost (LossResult says what showed it).
    bool StillThere();
    int32_t LossResult() const { return lossResult_; }

private:
    TQR7300_CAN_Adapter* const adapter_;
    std::chrono::steady_clock::time_point lastSign_;
    int32_t lossResult_ = 0;
};

// Whether a request's result means the adapter is gone.
bool MeansAdapterLost(int32_t result);

}  // namespace tqr7300::tool
