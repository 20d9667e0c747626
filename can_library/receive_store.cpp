/*
 * Keeps the records in a circular array, the oldest at head_ and the rest following, wrapping past
 * the last slot to 0. Push and Reserve enlarge it through Grow, which lays the records out
 * straight again.
 */
#include "receive_store.h"

#include <new>

namespace tqr7300::can {

void ReceiveStore::Push(const CANMessage& message) {
    // Must come before the tail is computed, because Grow resets head_ to 0.
    if (count_ == slots_.size()) Grow(slots_.empty() ? 1 : 2 * slots_.size());
    size_t tail = head_ + count_;
    // With 4 slots, head_ 3 and count_ 2, tail 5 wraps to 1.
    if (tail >= slots_.size()) tail -= slots_.size();
    slots_[tail] = message;
    ++count_;
}

bool ReceiveStore::Pop(CANMessage& message) {
    if (count_ == 0) return false;
    const CANMessage& oldest = slots_[head_];
    message.IDE = oldest.IDE;
    message.ID = oldest.ID;
    message.DLC = oldest.DLC;
    for (size_t i = 0; i < sizeof(message.Data); ++i) message.Data[i] = oldest.Data[i];
    message.RTR = oldest.RTR;
    if (++head_ == slots_.size()) head_ = 0;
    --count_;
    return true;
}

void ReceiveStore::Clear() {
    head_ = 0;
    count_ = 0;
}

void ReceiveStore::Reserve(size_t records) {
    if (records > slots_.size()) Grow(records);
}

// Moves the records, oldest first, to the front of a larger array.
void ReceiveStore::Grow(size_t newCapacity) {
    // This throw and a failed allocation below both precede any change to the members, so the held
    // records survive.
    if (newCapacity > capacityLimit_) throw std::bad_alloc();
    std::vector<CANMessage> grown(newCapacity);
    for (size_t i = 0; i < count_; ++i) {
        size_t from = head_ + i;
        if (from >= slots_.size()) from -= slots_.size();
        grown[i] = slots_[from];
    }
    slots_.swap(grown);
    head_ = 0;
}

}  // namespace tqr7300::can
