// Worker threads: AfxBeginThread and its thread objects and handles.
#include "dialog_kit/app.h"
#include "dialog_kit/test_hooks.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace dlgkit {

// Shared through shared_ptr by the CWinThread, the running thread and callers waiting on the
// handle, so it can outlive the CWinThread. The mutex guards the flags, exitCode and owner;
// changed is signalled when a thread is resumed or finishes.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable changed;
    AFX_THREADPROC proc = nullptr;
    LPVOID param = nullptr;
    bool suspended = false;
    bool abandoned = false;  // the object went before a suspended thread ran
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    CWinThread* owner = nullptr;  // null once the object is gone
    std::thread thread;
};

namespace {

// Thrown by AfxEndThread, caught where the thread began.
struct ThreadExit {
    UINT code;
    bool deleteObject;
};

// Set only while the proc runs; AfxEndThread reads it to tell whether a ThreadExit would be
// caught.
thread_local ThreadState* t_currentThread = nullptr;
std::atomic<int> g_startFailures{0};
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<int> g_attachedThreads{0};
std::atomic<int> g_joinedThreads{0};

// Thread handles that may be waited on.
std::mutex g_handlesMutex;
// Weak, so that a listed handle does not keep its state alive. The CWinThread destructor removes
// the entry, after which StateOf gives null for that handle.
std::map<const ThreadState*, std::weak_ptr<ThreadState>> g_handles;

// Waits until resumed, runs the proc, records the exit code, then may delete the CWinThread. The
// shared_ptr argument keeps the state alive after the object is gone.
void ThreadMain(std::shared_ptr<ThreadState> state) {
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->changed.wait(lock, [&] { return !state->suspended; });
        if (state->abandoned) {
            state->finished = true;
            state->changed.notify_all();
            return;
        }
    }
    t_currentThread = state.get();
    UINT code = 0;
    bool deleteObject = true;
    try {
        code = state->proc(state->param);
    } catch (const ThreadExit& exit) {
        code = exit.code;
        deleteObject = exit.deleteObject;
    }
    // Cleared before the object is deleted, so that AfxEndThread called from a destructor is
    // ignored and not thrown outside the try block.
    t_currentThread = nullptr;
    CWinThread* toDelete = nullptr;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        state->exitCode = code;
        if (state->owner != nullptr && deleteObject && state->owner->m_bAutoDelete) {
            toDelete = state->owner;
        }
        state->changed.notify_all();
    }
    // Deleting must wait until the lock is released, because the CWinThread destructor locks the
    // same mutex.
    delete toDelete;
}

std::shared_ptr<ThreadState> StateOf(HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto found = g_handles.find(reinterpret_cast<const ThreadState*>(handle));
    return found == g_handles.end() ? nullptr : found->second.lock();
}

}  // namespace

void SetThreadStartFailures(int count) {
    g_startFailures.store(count < 0 ? 0 : count);
}

int AttachedThreadCount() {
    return g_attachedThreads.load();
}

int JoinedThreadCount() {
    return g_joinedThreads.load();
}

}  // namespace dlgkit

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() = default;

CWinThread::~CWinThread() {
    if (!state_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Keeps ThreadMain from choosing this object for deletion later.
        state_->owner = nullptr;
        // A thread still suspended is woken to leave without calling its proc; otherwise it would
        // wait for good.
        if (state_->suspended) {
            state_->abandoned = true;
            state_->suspended = false;
            state_->changed.notify_all();
        }
    }
    {
        std::lock_guard<std::mutex> lock(dlgkit::g_handlesMutex);
        dlgkit::g_handles.erase(state_.get());
    }
    if (state_->thread.joinable()) {
        bool finished = false;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            finished = state_->finished;
        }
        // Joins only after finished is set, so the destructor does not wait for a running proc. An
        // auto-deleted object is destroyed on its own thread, which cannot join itself. Detaching
        // is needed because destroying a joinable std::thread ends the program.
        if (finished && state_->thread.get_id() != std::this_thread::get_id()) {
            state_->thread.join();
            ++dlgkit::g_joinedThreads;
        } else {
            // Still running (or deleting itself): it keeps its own state alive.
            state_->thread.detach();
        }
        --dlgkit::g_attachedThreads;
    }
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::ExitInstance() {
    return 0;
}

int CWinThread::Run() {
    return ExitInstance();
}

// Returns the earlier suspend state, 1 or 0, or -1 as a DWORD when there is no thread state.
// Suspension is a single flag tested before the proc starts, so a second call returns 0.
DWORD CWinThread::ResumeThread() {
    if (!state_) {
        return static_cast<DWORD>(-1);
    }
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->suspended) {
        return 0;
    }
    state_->suspended = false;
    state_->changed.notify_all();
    return 1;
}

BOOL CWinThread::SetThreadPriority(int) {
    return state_ ? TRUE : FALSE;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int, UINT, DWORD createFlags, void*) {
    if (proc == nullptr) {
        return nullptr;
    }
    int failures = dlgkit::g_startFailures.load();
    // Takes one planned failure without letting two threads take the same one; a failed exchange
    // reloads failures. After SetThreadStartFailures(2) the next two calls with a proc return null
    // and the third goes on.
    while (failures > 0 && !dlgkit::g_startFailures.compare_exchange_weak(failures, failures - 1)) {
    }
    if (failures > 0) {
        return nullptr;
    }
    auto thread = std::make_unique<CWinThread>();
    auto state = std::make_shared<dlgkit::ThreadState>();
    state->proc = proc;
    state->param = param;
    state->owner = thread.get();
    state->suspended = (createFlags & CREATE_SUSPENDED) != 0;
    thread->state_ = state;
    thread->m_hThread = reinterpret_cast<HANDLE>(state.get());
    thread->m_nThreadID = dlgkit::g_nextThreadId.fetch_add(1);
    {
        std::lock_guard<std::mutex> lock(dlgkit::g_handlesMutex);
        dlgkit::g_handles[state.get()] = state;
    }
    try {
        // Hold the state lock so that a thread ending at once cannot delete
        // its object before this function has handed it out.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->thread = std::thread(dlgkit::ThreadMain, state);
        ++dlgkit::g_attachedThreads;
    } catch (const std::system_error&) {
        // Unwinding has already released the state lock, so the destructor can take it. No thread
        // is joinable then, so the thread counts stay as they were.
        return nullptr;  // the unique_ptr deletes the object
    }
    return thread.release();
}

void AfxEndThread(UINT exitCode, BOOL deleteThreadObject) {
    if (dlgkit::t_currentThread == nullptr) {
        std::fprintf(stderr, "dialog kit: AfxEndThread called outside a worker thread; ignored\n");
        return;
    }
    // Thrown so that the proc's locals are destroyed on the way to ThreadMain; a catch (...) in
    // the proc that does not rethrow would stop it there.
    throw dlgkit::ThreadExit{exitCode, deleteThreadObject != FALSE};
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    // Holding the shared_ptr keeps the mutex and condition variable alive if the CWinThread is
    // deleted during the wait.
    const std::shared_ptr<dlgkit::ThreadState> state = dlgkit::StateOf(handle);
    if (state == nullptr) {
        return WAIT_FAILED;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    const auto finished = [&] { return state->finished; };
    if (milliseconds == INFINITE) {
        state->changed.wait(lock, finished);
        return WAIT_OBJECT_0;
    }
    return state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), finished) ? WAIT_OBJECT_0
                                                                                            : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    const std::shared_ptr<dlgkit::ThreadState> state = dlgkit::StateOf(handle);
    if (state == nullptr || exitCode == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(state->mutex);
    *exitCode = state->exitCode;
    return TRUE;
}
