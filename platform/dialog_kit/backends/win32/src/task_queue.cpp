/*
 * Runs queued functions on the UI thread by pairing them with posted window messages. Post appends
 * a task and announces it; the window procedure turns each announcement into one RunOne, which
 * takes the oldest task. Tasks posted before AttachToThisThread wait in the deque until the window
 * exists. The mutex is held while the deque and the announcement count are used.
 */
#include "task_queue.h"

namespace dlgkit {
namespace win32 {
namespace {

constexpr wchar_t kClassName[] = L"TQR7300DialogKitTasks";
constexpr UINT kRunTask = WM_APP + 0x3A1;

}  // namespace

TaskQueue::~TaskQueue() {
    if (window_ != nullptr) {
        // Cleared before the window goes, so a kRunTask arriving during destruction finds null in
        // WindowProc and leaves the queue alone.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

bool TaskQueue::AttachToThisThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (window_ != nullptr) {
            return true;
        }
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TaskQueue::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly when registered already
    HWND window =
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return false;
    }
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window;
    AnnounceLocked();
    return true;
}

void TaskQueue::Post(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    AnnounceLocked();
}

void TaskQueue::AnnounceLocked() {
    // A full message queue refuses the post; the task then waits for the
    // next announcement that gets through (see RunOne), so none is lost.
    while (window_ != nullptr && announced_ < tasks_.size()) {
        if (!PostMessageW(window_, kRunTask, 0, 0)) {
            break;
        }
        ++announced_;
    }
}

void TaskQueue::RunOne() {
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Lowered before AnnounceLocked runs, so tasks refused earlier get another try: with 5
        // queued and 3 announced, this run leaves 4 and 2, and two more messages are posted.
        if (announced_ > 0) {
            --announced_;
        }
        if (tasks_.empty()) {
            return;
        }
        task = std::move(tasks_.front());
        tasks_.pop_front();
        AnnounceLocked();
    }
    // Called after the lock is released, so the task can itself call Post, which takes the same
    // non-recursive mutex.
    task();
}

LRESULT CALLBACK TaskQueue::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunTask) {
        if (auto* queue = reinterpret_cast<TaskQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            queue->RunOne();
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace win32
}  // namespace dlgkit
