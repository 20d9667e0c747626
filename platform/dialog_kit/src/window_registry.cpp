/*
 * Tracks live windows by HWND and carries work from other threads to the backend's task queue.
 * Attach gives a native window its HWND, and the entry goes when Detach removes the last object.
 * Post, and Send from another thread, use Queue, which lists a PendingCall on the window and posts
 * RunCall; MarkClosing or the last Detach drops listed calls and wakes their senders. mutex_
 * guards the tables and each call has its own mutex; where both are held, mutex_ is taken first.
 */
#include "window_registry.h"

#include <algorithm>

namespace dlgkit {

WindowRegistry& WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

// Call with mutex_ held, and do not use the pointer after releasing it, as another thread may
// erase the entry.
WindowRegistry::Entry* WindowRegistry::FindEntry(HWND hWnd) {
    auto it = entries_.find(reinterpret_cast<std::uintptr_t>(hWnd));
    return it == entries_.end() ? nullptr : &it->second;
}

HWND WindowRegistry::Attach(CWnd* object, NativeHandle native, bool temporary) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::uintptr_t key;
    auto found = byNative_.find(native);
    if (found != byNative_.end()) {
        key = found->second;
    } else {
        // Numbers only go up, so an old HWND does not come to mean a later window.
        key = nextHandle_++;
        byNative_[native] = key;
        entries_[key].native = native;
        // Windows are created and attached on the thread that runs them.
        entries_[key].thread = std::this_thread::get_id();
    }
    Entry& entry = entries_[key];
    // With P permanent and T temporary listed, adding permanent Q gives P, Q, T, and Find stays on
    // P. An object attached twice is listed twice, and one Detach removes both.
    entry.objects.emplace_back(object, temporary);
    // Permanent objects go before temporary ones.
    std::stable_sort(entry.objects.begin(), entry.objects.end(),
                     [](const auto& a, const auto& b) { return !a.second && b.second; });
    return reinterpret_cast<HWND>(key);
}

void WindowRegistry::Detach(CWnd* object, NativeHandle native) {
    std::vector<std::shared_ptr<PendingCall>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = byNative_.find(native);
        if (found == byNative_.end()) {
            return;
        }
        Entry& entry = entries_[found->second];
        entry.objects.erase(std::remove_if(entry.objects.begin(), entry.objects.end(),
                                           [&](const auto& o) { return o.first == object; }),
                            entry.objects.end());
        if (!entry.objects.empty()) {
            return;
        }
        // Taken out before the entry is erased, so that senders are woken below and need not wait
        // for the posted RunCall.
        dropped.swap(entry.pending);
        entries_.erase(found->second);
        byNative_.erase(found);
    }
    for (auto& call : dropped) {
        Release(*call, PendingCall::State::Dropped);
    }
}

CWnd* WindowRegistry::Find(HWND hWnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = FindEntry(hWnd);
    return (entry && !entry->objects.empty()) ? entry->objects.front().first : nullptr;
}

CWnd* WindowRegistry::FindByNative(NativeHandle native) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = byNative_.find(native);
    if (found == byNative_.end()) {
        return nullptr;
    }
    Entry& entry = entries_[found->second];
    return entry.objects.empty() ? nullptr : entry.objects.front().first;
}

bool WindowRegistry::IsLive(HWND hWnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    return FindEntry(hWnd) != nullptr;
}

void WindowRegistry::MarkClosing(HWND hWnd) {
    std::vector<std::shared_ptr<PendingCall>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = FindEntry(hWnd);
        if (entry == nullptr) {
            return;
        }
        entry->closing = true;
        dropped.swap(entry->pending);
    }
    for (auto& call : dropped) {
        Release(*call, PendingCall::State::Dropped);
    }
}

bool WindowRegistry::IsClosing(HWND hWnd) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry* entry = FindEntry(hWnd);
    // An unknown HWND counts as closing.
    return entry == nullptr || entry->closing;
}

void WindowRegistry::Release(PendingCall& call, PendingCall::State state) {
    std::lock_guard<std::mutex> lock(call.mutex);
    // Done and Dropped are final, so a late Release cannot change the result a sender sees.
    if (call.state == PendingCall::State::Queued || call.state == PendingCall::State::Running) {
        call.state = state;
    }
    call.changed.notify_all();
}

std::shared_ptr<PendingCall> WindowRegistry::Queue(HWND hWnd, std::function<void()> work) {
    Backend* backend = GetBackend();
    if (backend == nullptr) {
        return nullptr;
    }
    auto call = std::make_shared<PendingCall>();
    call->work = std::move(work);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = FindEntry(hWnd);
        if (entry == nullptr || entry->closing) {
            return nullptr;
        }
        // Listed before it is posted, so MarkClosing can find it in between. Posting is done
        // without mutex_, because RunCall locks it and a backend that ran the task at once would
        // deadlock.
        entry->pending.push_back(call);
    }
    backend->PostTask([this, hWnd, call] { RunCall(hWnd, call); });
    return call;
}

void WindowRegistry::RunCall(HWND hWnd, const std::shared_ptr<PendingCall>& call) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = FindEntry(hWnd);
        if (entry != nullptr) {
            auto& pending = entry->pending;
            pending.erase(std::remove(pending.begin(), pending.end(), call), pending.end());
        }
        // Both locks are held until the state is Running, so the window cannot be marked closing
        // between the check and that step. The call has also left the pending list, so once
        // started it is left to finish.
        std::lock_guard<std::mutex> callLock(call->mutex);
        if (call->state != PendingCall::State::Queued) {
            return;  // dropped when the window began closing
        }
        if (entry == nullptr || entry->closing) {
            call->state = PendingCall::State::Dropped;
            call->changed.notify_all();
            return;
        }
        call->state = PendingCall::State::Running;
    }
    // Run with no lock held, so the work may itself call the registry.
    call->work();
    Release(*call, PendingCall::State::Done);
}

bool WindowRegistry::Send(HWND hWnd, std::function<void()> work) {
    bool ownThread = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry* entry = FindEntry(hWnd);
        if (entry == nullptr) {
            return false;
        }
        ownThread = entry->thread == std::this_thread::get_id();
    }
    // Queueing here would make the thread wait for itself. This path does not look at closing,
    // whereas Queue refuses a closing window.
    if (ownThread) {
        // Sent from the window's own thread: handled at once, as SendMessage does.
        work();
        return true;
    }
    std::shared_ptr<PendingCall> call = Queue(hWnd, std::move(work));
    if (!call) {
        return false;
    }
    std::unique_lock<std::mutex> lock(call->mutex);
    // Waits through Running as well, so the work may refer to the sender's locals. The predicate
    // also covers a call that ended before the wait began.
    call->changed.wait(
        lock, [&] { return call->state == PendingCall::State::Done || call->state == PendingCall::State::Dropped; });
    return call->state == PendingCall::State::Done;
}

bool WindowRegistry::Post(HWND hWnd, std::function<void()> work) {
    // True means queued, not run: the work is still dropped if the window closes first.
    return Queue(hWnd, std::move(work)) != nullptr;
}

}  // namespace dlgkit
