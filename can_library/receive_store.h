// The receive store: received CAN messages, oldest first. A growable ring
// buffer, so taking the oldest record costs the same however many wait
// behind it. It grows when full (nothing is ever dropped for lack of room)
// and never shrinks; clearing keeps the capacity. Not thread-safe by itself:
// the library guards it with the store lock (store_operations.h).
#pragma once

#include "can_library.h"

#include <cstddef>
#include <vector>

namespace tqr7300::can {

class ReceiveStore {
public:
    void Push(const CANMessage& message);
    // Copies the oldest record into `message` and removes it; false when empty.
    bool Pop(CANMessage& message);
    void Clear();
    // Makes room for at least `records` without growing again.
    void Reserve(size_t records);

    size_t Size() const { return count_; }
    size_t Capacity() const { return slots_.size(); }

    // Growing beyond `records` fails with std::bad_alloc, as it would when
    // memory runs out. For tests only.
    void LimitCapacityForTesting(size_t records) { capacityLimit_ = records; }

private:
    void Grow(size_t newCapacity);

    std::vector<CANMessage> slots_;
    size_t head_ = 0;   // index of the oldest record
    size_t count_ = 0;  // records held
    size_t capacityLimit_ = static_cast<size_t>(-1);
};

}  // namespace tqr7300::can
