// Work handed to the user-interface thread from any thread. Each task is
// announced by one message posted to a hidden message-only window of the UI
// thread, so it runs in whichever message loop that thread is in (the modal
// loops of dialogs and message boxes dispatch it too), after the messages
// queued before it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace dlgkit {
namespace win32 {

class TaskQueue {
public:
    TaskQueue() = default;
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // Creates the hidden window on the calling thread, which becomes the
    // thread that runs the tasks. Tasks posted before are announced now.
    // Does nothing once the window exists.
    bool AttachToThisThread();
    // Any thread.
    void Post(std::function<void()> task);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunOne();
    // Posts announcements until each queued task has one. Caller holds mutex_.
    void AnnounceLocked();

    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::size_t announced_ = 0;  // messages in flight
    HWND window_ = nullptr;
};

}  // namespace win32
}  // namespace dlgkit
