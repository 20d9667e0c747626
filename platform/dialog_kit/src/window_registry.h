// Kit-internal: the table of live windows by HWND, and the hand-off of work
// from other threads to the user-interface thread.
#pragma once

#include "dialog_kit/backend.h"
#include "dialog_kit/types.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class CWnd;

namespace dlgkit {

// One hand-off: queued by a thread, run (or dropped) on the UI thread.
struct PendingCall {
    enum class State { Queued, Running, Done, Dropped };
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Queued;
};

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    // Attaches `object` to `native`; returns the window's HWND, which stays
    // the same while any object is attached to that window.
    HWND Attach(CWnd* object, NativeHandle native, bool temporary);
    void Detach(CWnd* object, NativeHandle native);

    // The preferred object of a window (a permanent one before temporaries).
    CWnd* Find(HWND hWnd);
    CWnd* FindByNative(NativeHandle native);
    bool IsLive(HWND hWnd);

    // From now on hand-offs to this window return at once; queued ones are
    // dropped and their senders released.
    void MarkClosing(HWND hWnd);
    bool IsClosing(HWND hWnd);

    bool Send(HWND hWnd, std::function<void()> work);
    bool Post(HWND hWnd, std::function<void()> work);

private:
    struct Entry {
        NativeHandle native = nullptr;
        std::vector<std::pair<CWnd*, bool>> objects;  // object, temporary
        bool closing = false;
        std::thread::id thread;  // the thread the window belongs to (its creator)
        std::vector<std::shared_ptr<PendingCall>> pending;
    };

    Entry* FindEntry(HWND hWnd);
    void RunCall(HWND hWnd, const std::shared_ptr<PendingCall>& call);
    std::shared_ptr<PendingCall> Queue(HWND hWnd, std::function<void()> work);
    static void Release(PendingCall& call, PendingCall::State state);

    std::mutex mutex_;
    std::map<std::uintptr_t, Entry> entries_;
    std::unordered_map<NativeHandle, std::uintptr_t> byNative_;
    std::uintptr_t nextHandle_ = 0x10000;
};

}  // namespace dlgkit
