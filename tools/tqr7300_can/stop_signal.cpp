#include "stop_signal.h"

#include <atomic>
#include <csignal>

namespace tqr7300::tool {
namespace {

std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void OnStopSignal(int number) {
    g_stopSignal.store(number);
}

}  // namespace

void WatchStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
#if defined(SIGPIPE)
    // A reader that goes away (dump | head) is a failed write like any other:
    // the log is completed and the failure reported, rather than the process
    // ending in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool StopRequested() {
    return g_stopSignal.load() != 0;
}

int StopExitStatus() {
    return 128 + g_stopSignal.load();
}

}  // namespace tqr7300::tool
