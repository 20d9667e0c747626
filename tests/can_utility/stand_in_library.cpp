/*
 * Takes the place of the CAN library's open, close and receive calls with an in-memory queue, so
 * that the receive worker runs without an adapter. Tests put messages in with Arrive, the worker's
 * receive call takes them out, and Recorded tells what was called. Everything is kept in one
 * Library object under one mutex, and one condition variable wakes both the worker and the waiting
 * tests. Reset belongs before the program starts, since it marks the adapter closed and forgets
 * earlier calls.
 */
#include "stand_in_library.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace stand_in {
namespace {

struct Library {
    std::mutex mutex;
    std::condition_variable changed;
    bool connected = false;
    std::deque<CANMessage> arrived;
    // Counts receives inside the ordinary wait; a held receive is not among them.
    int receivesWaiting = 0;
    bool holdNext = false;
    CANMessage late = {};
    // Called without the mutex and from the receiving thread, so it must read only state that is
    // safe to share, such as an atomic.
    bool (*release)() = nullptr;
    bool heldReturned = false;
    Calls calls;
};

// Built on first use and kept until the process exits, so a worker that outlives the window can
// still lock it.
Library& TheLibrary() {
    static Library library;
    return library;
}

// The receive that HoldNextReceive set up.
std::int32_t HeldReceive(std::unique_lock<std::mutex>& lock, CANMessage* message) {
    Library& library = TheLibrary();
    // Copied while the mutex is held, because HoldNextReceive may overwrite both once it is let
    // go.
    const CANMessage late = library.late;
    bool (*release)() = library.release;
    // TQR7300_CAN_Close needs this mutex. If it stayed locked, a release that turns true only
    // after shutdown would never come, as shutdown would be stuck in the close. The loop has no
    // time limit and ignores the caller's time-out.
    lock.unlock();
    while (!release()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    lock.lock();
    *message = late;
    ++library.calls.receivesTaken;
    library.heldReturned = true;
    library.changed.notify_all();
    return TQR7300_CAN_OK;
}

}  // namespace

// receivesWaiting is left alone: a receive still waiting takes itself off the count later, and
// zeroing it here would bring it to -1.
void Reset() {
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.connected = false;
    library.arrived.clear();
    library.holdNext = false;
    library.heldReturned = false;
    library.calls = Calls();
}

void Arrive(const std::vector<CANMessage>& messages) {
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    library.arrived.insert(library.arrived.end(), messages.begin(), messages.end());
    // Tests and the worker wait on the same variable; waking just one could pick a test and leave
    // the receive asleep until its time-out.
    library.changed.notify_all();
}

bool WaitUntilTakenAndWaiting(int realMs) {
    Library& library = TheLibrary();
    std::unique_lock<std::mutex> lock(library.mutex);
    // Both conditions are needed. Right after Arrive the receive still counts as waiting though
    // messages are queued, and an empty queue alone could mean the worker is still busy with what
    // it took.
    return library.changed.wait_for(lock, std::chrono::milliseconds(realMs),
                                    [&] { return library.arrived.empty() && library.receivesWaiting > 0; });
}

void HoldNextReceive(const CANMessage& late, bool (*release)()) {
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    // Looked at only when a receive begins, so one already waiting is not held; it has to return
    // before the next one is caught.
    library.holdNext = true;
    library.late = late;
    library.release = release;
    library.heldReturned = false;
}

bool WaitUntilHeldReceiveReturned(int realMs) {
    Library& library = TheLibrary();
    std::unique_lock<std::mutex> lock(library.mutex);
    return library.changed.wait_for(lock, std::chrono::milliseconds(realMs), [&] { return library.heldReturned; });
}

Calls Recorded() {
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    return library.calls;
}

// The sequence number goes into the data low byte first, so each message differs: 500 is 0x1F4 and
// gives F4 01 00 00.
CANMessage Numbered(std::uint32_t sequence) {
    CANMessage message = {};
    message.ID = 0x100;
    message.DLC = 4;
    for (int i = 0; i < 4; ++i) {
        message.Data[i] = static_cast<std::uint8_t>(sequence >> (8 * i));
    }
    return message;
}

}  // namespace stand_in

using stand_in::TheLibrary;

namespace {
// The one adapter the stand-in opens: only its address is ever used.
struct StandInAdapter {
    int unused = 0;
} g_adapter;

TQR7300_CAN_Adapter* TheAdapter() {
    return reinterpret_cast<TQR7300_CAN_Adapter*>(&g_adapter);
}
}  // namespace

extern "C" std::int32_t TQR7300_CAN_CALL TQR7300_CAN_Open(const char*, TQR7300_CAN_Adapter** adapter) {
    if (adapter == nullptr) {
        return TQR7300_CAN_ERR_NULL;
    }
    auto& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    ++library.calls.connects;
    library.connected = true;
    *adapter = TheAdapter();
    return TQR7300_CAN_OK;
}

extern "C" std::int32_t TQR7300_CAN_CALL TQR7300_CAN_Close(TQR7300_CAN_Adapter* adapter) {
    if (adapter != TheAdapter()) {
        return TQR7300_CAN_ERR_HANDLE;
    }
    auto& library = TheLibrary();
    std::lock_guard<std::mutex> lock(library.mutex);
    ++library.calls.disconnects;
    // Read before the waiting receive is woken; it needs the mutex to leave the count, so this is
    // the state at the moment of the call.
    library.calls.receiveWaitingAtDisconnect = library.receivesWaiting > 0;
    library.connected = false;
    // Lets a waiting receive return 0 at once instead of sitting out its time-out.
    library.changed.notify_all();
    return TQR7300_CAN_OK;
}

// As the library's: the messages that arrived, oldest first, up to
// `capacity`, once at least one is there; 0 when the time-out passed or the
// adapter is not open.
extern "C" std::int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_WaitMany(TQR7300_CAN_Adapter* adapter,
                                                                              CANMessage* messages,
                                                                              std::uint32_t capacity,
                                                                              std::uint32_t timeoutMs) {
    if (adapter != TheAdapter()) {
        return TQR7300_CAN_ERR_HANDLE;
    }
    if (messages == nullptr) {
        return TQR7300_CAN_ERR_NULL;
    }
    if (capacity == 0) {
        return TQR7300_CAN_ERR_ARGUMENT;
    }
    auto& library = TheLibrary();
    std::unique_lock<std::mutex> lock(library.mutex);
    library.calls.timeouts.push_back(timeoutMs);
    if (library.holdNext) {
        library.holdNext = false;
        return stand_in::HeldReceive(lock, messages);
    }
    ++library.receivesWaiting;
    library.changed.notify_all();
    library.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return !library.connected || !library.arrived.empty(); });
    --library.receivesWaiting;
    // Closing wins over queued messages, which stay in the queue until Reset.
    if (!library.connected) {
        return 0;
    }
    std::int32_t taken = 0;
    // What exceeds the capacity stays queued for the next call: 40 messages with room for 16 go
    // out as 16, 16 and 8. After a time-out the queue is empty and 0 is returned.
    while (!library.arrived.empty() && static_cast<std::uint32_t>(taken) < capacity) {
        messages[taken++] = library.arrived.front();
        library.arrived.pop_front();
    }
    library.calls.receivesTaken += taken;
    library.changed.notify_all();
    return taken;
}
