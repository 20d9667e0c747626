// dump's receiving from one adapter or several at once: a thread per adapter
// waits in the library for that adapter's messages (taking every message
// waiting at once) and watches whether the adapter is still there; the
// caller takes what arrived from all of them, in the order it arrived.
#pragma once

#include "can_library.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tqr7300::tool {

// A message from adapter number `adapter`, or the news that it is lost.
struct Arrival {
    size_t adapter = 0;
    bool lost = false;  // then lossResult says what showed it
    int32_t lossResult = 0;
    int64_t microseconds = 0;  // wall clock when it was taken from the library
    CANMessage message{};
};

class AdapterListeners {
public:
    // Starts listening on each adapter (open, filters programmed).
    explicit AdapterListeners(const std::vector<TQR7300_CAN_Adapter*>& adapters);
    // Stops and joins the threads.
    ~AdapterListeners();
    AdapterListeners(const AdapterListeners&) = delete;
    AdapterListeners& operator=(const AdapterListeners&) = delete;

    // Waits up to waitMs for something to arrive, then moves everything that
    // has into `taken` (emptied first).
    void Take(std::vector<Arrival>& taken, uint32_t waitMs);
    // Ends the threads (each within a wait slice, or once a question to its
    // adapter is answered); nothing arrives after it.
    void Stop();

private:
    void Listen(size_t number, TQR7300_CAN_Adapter* adapter);
    // False when stopping while it waited for room.
    bool Put(const Arrival& arrival);

    // Arrivals the caller has not taken yet are bounded: a listener whose
    // caller falls behind waits, and the library's store takes the rest.
    static constexpr size_t kMaxWaiting = 65536;

    std::mutex lock_;
    std::condition_variable arrived_;
    std::condition_variable roomMade_;
    std::deque<Arrival> waiting_;  // guarded by lock_
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace tqr7300::tool
