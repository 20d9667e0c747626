#include "library_state.h"

#include "adapter_handles.h"
#include "connection.h"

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
    EndLinkQuietly(*this);
}

LibraryState& State() {
    static LibraryState* const state = new LibraryState;
    return *state;
}

void StopAllAtUnload() {
    EndLinkQuietly(State());
    ForEachOpenAdapter([](LibraryState& state) { EndLinkQuietly(state); });
}

namespace {

// A host that ends (or unloads the library) without Disconnect or Close
// leaves receivers waiting on their lines with no time limit: each is woken
// and ended here, and its line given back as it was found. On Windows the
// process's other threads are gone by the time the library is unloaded at
// exit, and waiting for a thread from the unload notification would
// deadlock: there the system ends them and closes the lines.
struct StopAtUnload {
    StopAtUnload() { State(); }
    ~StopAtUnload() {
#if !defined(_WIN32)
        StopAllAtUnload();
#endif
    }
} g_stopAtUnload;

}  // namespace

}  // namespace tqr7300::can
