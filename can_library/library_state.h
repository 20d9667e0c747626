// The state of one adapter: its line, receiver thread, reply slots, receive
// store and locks. The twelve plain exports work on the default adapter's
// (State()), which lives as long as the process; each handle of the handle
// API has its own (adapter_handles.h). The members are declared in set-up
// order so that tear-down runs in exactly the reverse order.
#pragma once

#include "port/port.h"
#include "receive_store.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace tqr7300::can {

// One reply slot per request kind, in the order their events are created.
enum class ReplySlotKind {
    kErrorCode,
    kSpeed,
    kFilter,
    kTransmit,
    kStopTransmit,
    kClearFifo,
    kCount,  // not a slot: the number of them
};
constexpr int kReplySlotCount = static_cast<int>(ReplySlotKind::kCount);

// Filled by the receiver thread, read by the waiting request after the event
// was signalled (the event orders the writes before the reads). The words are
// atomics because a late reply may land while the next request resets them.
struct ReplySlot {
    ReplySlot();
    ~ReplySlot();
    ReplySlot(const ReplySlot&) = delete;
    ReplySlot& operator=(const ReplySlot&) = delete;

    port::Event* event;  // manual reset, created signalled
    std::atomic<int32_t> status{0};
    std::atomic<int32_t> value{0};  // used by the error-code and transmit slots
};

class OwnedEvent {
public:
    explicit OwnedEvent(bool signalled);
    ~OwnedEvent();
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;
    port::Event* get() const { return event_; }

private:
    port::Event* event_;
};

class OwnedMutex {
public:
    OwnedMutex();
    ~OwnedMutex();
    OwnedMutex(const OwnedMutex&) = delete;
    OwnedMutex& operator=(const OwnedMutex&) = delete;
    port::Mutex* get() const { return mutex_; }

private:
    port::Mutex* mutex_;
};

struct LibraryState {
    LibraryState() = default;
    // Stops the receiver and closes the line if still connected.
    ~LibraryState();
    LibraryState(const LibraryState&) = delete;
    LibraryState& operator=(const LibraryState&) = delete;

    std::atomic<port::SerialHandle> portHandle{port::kInvalidSerialHandle};
    // Raised while the receiver thread should keep looping and the waiting
    // receive functions should keep waiting.
    std::atomic<bool> running{false};
    // Purges of the port's input while connected (the FIFO clearing): the
    // receiver drops bytes it read before one.
    std::atomic<uint32_t> inputPurges{0};
    // Written only by Connect and Disconnect, under the lifecycle lock.
    port::Thread* receiverThread = nullptr;
    // The port the line was opened on, as named by the host or chosen as the
    // default; under the lifecycle lock.
    std::string portName;

    // Set-up order at load: command lock, store, store lock, the six events.
    OwnedMutex commandLock;
    ReceiveStore store;
    OwnedMutex storeLock;
    ReplySlot slots[kReplySlotCount];
    // Keeps a Connect and a Disconnect from two host threads from tearing the
    // same receiver thread and port down twice. Only they take it.
    OwnedMutex lifecycleLock;
    // Wakes the waiting receive functions: signalled when a record is stored
    // and when the receiver is stopped; a waiter that finds the store empty
    // resets it under the store lock before it sleeps on it.
    OwnedEvent receiveWake{false};
    // Which connection the store's records belong to: a number never used
    // before, given by Connect, and 0 while not connected. Under the store
    // lock. A waiting receive takes records only of the connection it began
    // in, so one that outlives a Disconnect ends, whatever Connect follows.
    uint64_t connection = 0;

    ReplySlot& Slot(ReplySlotKind kind) { return slots[static_cast<int>(kind)]; }
    bool PortOpen() const { return portHandle.load() != port::kInvalidSerialHandle; }
};

// The default adapter's state, the one the twelve plain exports use. Never
// destroyed: a host thread may still wait on it while the process ends.
LibraryState& State();

// Ends every adapter's receiver and closes its line, for a host that ends
// without Disconnect (on Linux from the library's unload; see
// library_state.cpp).
void StopAllAtUnload();

}  // namespace tqr7300::can
