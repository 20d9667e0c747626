// The headless test driver: the program's UI thread, time and message boxes.
#include "harness_impl.h"

#include <chrono>
#include <cstdio>
#include <future>

namespace dlgkit {
namespace headless {

// ---- Harness ----------------------------------------------------------------------

Harness::Harness() : impl_(std::make_shared<Impl>()) {
    // Makes this harness's backend the current one for the whole process. A second harness created
    // meanwhile takes its place, which the destructor allows for.
    SetBackend(&impl_->backend);
}

// Ends a program that is still running by cancelling its open modal dialogs, then aborts if that
// was not enough.
Harness::~Harness() {
    Impl& impl = *impl_;
    if (impl.ui.joinable()) {
        // Close whatever modal dialogs are still open, innermost first.
        for (int attempt = 0; attempt < 16 && !impl.backend.UiFinished(); ++attempt) {
            // Waiting first lets the dialog cancelled in the previous round unwind, so that the
            // next task finds the one below it. If the thread stays busy past the limit, further
            // tasks would be pointless.
            if (!impl.backend.WaitIdle(impl.idleTimeoutMs)) {
                break;
            }
            auto* backend = &impl.backend;
            // Posted because dialogs may only be changed on the UI thread. The top dialog is
            // looked up inside the task, since it may have changed by the time the task runs.
            backend->PostTask([backend] {
                if (Node* top = backend->TopModal()) {
                    backend->EndModalDialog(AsHandle(top), kIdCancel);
                }
            });
        }
        if (!impl.backend.UiFinished()) {
            impl.backend.Abort();
        }
        // Joining only after the program is known to have finished keeps a stuck UI thread from
        // blocking the test for good.
        if (impl.backend.WaitFinished(impl.idleTimeoutMs)) {
            impl.ui.join();
        } else {
            impl.ui.detach();  // it keeps the backend alive through its own reference
        }
    }
    // Done last, so dialogs closing above still find a backend. The comparison leaves a backend
    // installed by someone else in place.
    if (GetBackend() == &impl.backend) {
        SetBackend(nullptr);
    }
}

void Harness::SetProgramName(const std::string& name) {
    impl_->backend.SetProgramName(name);
}

void Harness::SetProgramArguments(std::vector<std::string> arguments) {
    impl_->backend.SetProgramArguments(std::move(arguments));
}

void Harness::SetStartTime(const LocalTime& time) {
    impl_->backend.SetStartTime(time);
}

void Harness::SetMessageBoxAnswer(int answer) {
    impl_->backend.SetMessageBoxAnswer(answer);
}

void Harness::Start(std::function<int()> uiMain) {
    if (impl_->ui.joinable()) {
        if (!impl_->backend.UiFinished()) {
            throw HarnessError("a program is running already");
        }
        // The previous program has ended but its thread is still joinable, and assigning to a
        // joinable std::thread terminates the process.
        impl_->ui.join();
    }
    // Holds Start back until the new thread has recorded its id in the backend, so the idle wait
    // below does not begin before the UI thread is known.
    std::promise<void> started;
    std::future<void> startedFuture = started.get_future();
    // The thread's own reference keeps the backend alive if the destructor has to detach the
    // thread.
    std::shared_ptr<Impl> impl = impl_;
    impl_->ui = std::thread([impl, uiMain = std::move(uiMain), started = std::move(started)]() mutable {
        impl->backend.SetUiThread(std::this_thread::get_id());
        started.set_value();
        // Stays -1 when uiMain throws. The handlers below are needed because an exception leaving
        // a thread's function terminates the process.
        int code = -1;
        try {
            code = uiMain();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "headless UI thread: uncaught exception: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "headless UI thread: uncaught exception\n");
        }
        // Reached after an exception as well, so waits for the program's end do not hang.
        impl->backend.MarkUiFinished(code);
    });
    startedFuture.wait();
    impl_->WaitIdle();
}

bool Harness::IsRunning() const {
    return !impl_->backend.UiFinished();
}

bool Harness::WaitForExit(int realMilliseconds) {
    return impl_->backend.WaitFinished(realMilliseconds);
}

int Harness::ExitCode() const {
    return impl_->backend.ExitCode();
}

void Harness::RunOnUiThread(const std::function<void()>& work) {
    impl_->Run(work);
}

void Harness::WaitIdle() {
    impl_->WaitIdle();
}

// The limit is in real time, not on the backend's clock. The condition runs on the UI thread and
// is tested before the deadline, so it is tried at least once even with a limit of 0.
bool Harness::PumpUntil(const std::function<bool()>& condition, int realMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMilliseconds);
    for (;;) {
        bool holds = false;
        impl_->Run([&] { holds = condition(); });
        if (holds) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Moves the clock from one due timer to the next instead of in one jump, so each handler runs at
// its own time. From 500, advancing by 100 with timers due at 530 and 630 stops at 530, then ends
// at 600. A negative amount counts as 0.
void Harness::AdvanceTime(std::int64_t milliseconds) {
    HeadlessBackend& backend = impl_->backend;
    const std::int64_t target = backend.Clock() + std::max<std::int64_t>(0, milliseconds);
    for (;;) {
        impl_->WaitIdle();
        // Asked again after each idle wait, because a handler may have set or stopped timers.
        const std::optional<std::int64_t> next = backend.NextTimerDue();
        if (next && *next <= target && !backend.UiFinished()) {
            backend.SetClockAtLeast(*next);  // the UI thread runs what is due
            continue;
        }
        backend.SetClockAtLeast(target);
        impl_->WaitIdle();
        return;
    }
}

std::int64_t Harness::Now() const {
    return impl_->backend.Clock();
}

std::vector<PauseRecord> Harness::Pauses() const {
    return impl_->backend.Pauses();
}

void Harness::ClearPauses() {
    impl_->backend.ClearPauses();
}

std::vector<Harness::TimerInfo> Harness::Timers() const {
    return impl_->backend.Timers();
}

DialogView Harness::Dialog(int templateId) {
    Node* node = nullptr;
    // The lookup can return a destroyed dialog, so its final state stays readable. Use
    // HasLiveDialog to test for an open one.
    impl_->Run([&] { node = impl_->backend.FindDialog(templateId); });
    if (node == nullptr) {
        throw HarnessError("no dialog of template " + std::to_string(templateId) + " was ever created");
    }
    return DialogView(this, node);
}

bool Harness::HasLiveDialog(int templateId) const {
    bool live = false;
    impl_->Run([&] {
        Node* node = impl_->backend.FindDialog(templateId);
        live = node != nullptr && node->alive;
    });
    return live;
}

DialogView Harness::Top() {
    // Only dialogs run by RunModalDialog are on this stack; modeless ones are reached through
    // Dialog.
    Node* node = impl_->backend.TopModal();
    if (node == nullptr) {
        throw HarnessError("no modal dialog is open");
    }
    return DialogView(this, node);
}

std::vector<MessageBoxRecord> Harness::MessageBoxes() const {
    return impl_->backend.MessageBoxes();
}

void Harness::ClearMessageBoxes() {
    impl_->backend.ClearMessageBoxes();
}

std::uint32_t Harness::RegisteredControlClasses() const {
    return impl_->backend.RegisteredClasses();
}

Backend& Harness::GetBackendObject() {
    return impl_->backend;
}

}  // namespace headless
}  // namespace dlgkit
