#include "library_state.h"

namespace tqr7300::can {

ReplySlot::ReplySlot() : event(port::NewManualResetEvent(true)) {}
ReplySlot::~ReplySlot() {
    port::DestroyEvent(event);
}

OwnedEvent::OwnedEvent(bool signalled) : event_(port::NewManualResetEvent(signalled)) {}
OwnedEvent::~OwnedEvent() {
    port::DestroyEvent(event_);
}

OwnedMutex::OwnedMutex() : mutex_(port::NewMutex()) {}
OwnedMutex::~OwnedMutex() {
    port::DestroyMutex(mutex_);
}

LibraryState::~LibraryState() {
#if !defined(_WIN32)
    // A host that ends without Disconnect would leave the receiver thread
    // running on the locks and store being destroyed here; stop it first.
    // (On Windows the process's other threads are already gone by now, and
    // joining from the unload notification would deadlock.)
    running.store(false);
    if (receiverThread != nullptr) {
        port::JoinThread(receiverThread);
        receiverThread = nullptr;
    }
    const port::SerialHandle handle = portHandle.exchange(port::kInvalidSerialHandle);
    if (handle != port::kInvalidSerialHandle) port::ActiveSerialPort().Close(handle);
#endif
}

namespace {
LibraryState g_state;
}  // namespace

LibraryState& State() {
    return g_state;
}

}  // namespace tqr7300::can
