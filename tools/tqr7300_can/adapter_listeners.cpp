/*
 * Gathers messages from several adapters into one bounded queue. Each Listen thread receives
 * batches and hands them to Put, which blocks while the queue is full; Take empties the queue and
 * wakes the blocked threads. The queue is shared under lock_, while stopping_ is atomic because
 * Listen also reads it without the lock.
 */
#include "adapter_listeners.h"

#include "adapter_watch.h"
#include "capture_log.h"
#include "stop_signal.h"

#include <chrono>

namespace tqr7300::tool {
namespace {

// Messages taken from the library in one call.
constexpr uint32_t kBatch = 64;

}  // namespace

AdapterListeners::AdapterListeners(const std::vector<TQR7300_CAN_Adapter*>& adapters) {
    threads_.reserve(adapters.size());
    for (size_t number = 0; number < adapters.size(); ++number) {
        threads_.emplace_back(&AdapterListeners::Listen, this, number, adapters[number]);
    }
}

AdapterListeners::~AdapterListeners() {
    Stop();
}

void AdapterListeners::Stop() {
    {
        // Set under the lock, so a Put that has just found no room cannot miss the wake-up and
        // leave join waiting.
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    roomMade_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void AdapterListeners::Take(std::vector<Arrival>& taken, uint32_t waitMs) {
    taken.clear();
    std::unique_lock<std::mutex> guard(lock_);
    arrived_.wait_for(guard, std::chrono::milliseconds(waitMs), [this] { return !waiting_.empty(); });
    taken.assign(waiting_.begin(), waiting_.end());
    waiting_.clear();
    guard.unlock();
    // One Take can free room for several blocked listeners, so they are all woken.
    roomMade_.notify_all();
}

bool AdapterListeners::Put(const Arrival& arrival) {
    std::unique_lock<std::mutex> guard(lock_);
    roomMade_.wait(guard, [this] { return stopping_ || waiting_.size() < kMaxWaiting; });
    if (stopping_) return false;
    waiting_.push_back(arrival);
    guard.unlock();
    arrived_.notify_one();
    return true;
}

void AdapterListeners::Listen(size_t number, TQR7300_CAN_Adapter* adapter) {
    AdapterWatch watch(adapter);
    CANMessage batch[kBatch];
    while (!stopping_) {
        const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(adapter, batch, kBatch, kReceiveSliceMs);
        if (taken > 0) {
            watch.Heard();
            Arrival arrival;
            arrival.adapter = number;
            // One time serves the whole batch: 3 messages received together carry equal
            // microseconds.
            arrival.microseconds = NowMicroseconds();
            for (int32_t i = 0; i < taken; ++i) {
                arrival.message = batch[i];
                if (!Put(arrival)) return;
            }
            continue;
        }
        if (stopping_) return;
        if (taken == 0 && watch.StillThere()) continue;
        Arrival loss;
        loss.adapter = number;
        loss.lost = true;
        // A negative receive result is passed on as it is; after 0 the watch supplies the reason.
        loss.lossResult = taken < 0 ? taken : watch.LossResult();
        Put(loss);
        return;
    }
}

}  // namespace tqr7300::tool
