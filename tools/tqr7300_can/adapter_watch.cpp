#include "adapter_watch.h"

#include "can_library.h"

namespace tqr7300::tool {
namespace {

constexpr auto kSilenceBeforeAsking = std::chrono::milliseconds(1000);
constexpr int kQuestionsBeforeLost = 2;

}  // namespace

bool MeansAdapterLost(int32_t result) {
    return result == TQR7300_CAN_ERR_PORT || result == TQR7300_CAN_ERR_WRITE || result == TQR7300_CAN_ERR_TIMEOUT;
}

AdapterWatch::AdapterWatch(TQR7300_CAN_Adapter* adapter)
    : adapter_(adapter), lastSign_(std::chrono::steady_clock::now()) {}

void AdapterWatch::Heard() {
    lastSign_ = std::chrono::steady_clock::now();
}

bool AdapterWatch::StillThere() {
    if (lossResult_ != 0) return false;
    if (std::chrono::steady_clock::now() - lastSign_ < kSilenceBeforeAsking) return true;
    // One lost or garbled reply on a noisy line is no lost adapter: it is
    // asked once more, so a loss is declared within about three seconds.
    int32_t result = 0;
    for (int attempt = 0; attempt < kQuestionsBeforeLost; ++attempt) {
        int32_t errorCode = 0;
        result = TQR7300_CAN_Adapter_GetCANErrorCode(adapter_, &errorCode);
        if (!MeansAdapterLost(result)) break;
    }
    if (MeansAdapterLost(result)) {
        lossResult_ = result;
        return false;
    }
    // It answered (an answer that is not one of the nine codes is an answer too).
    lastSign_ = std::chrono::steady_clock::now();
    return true;
}

}  // namespace tqr7300::tool
