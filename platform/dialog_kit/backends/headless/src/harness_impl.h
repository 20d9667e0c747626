// What the headless test driver's Harness and DialogView share: the backend
// they drive, the UI thread, and the messages the driver sends as the user.
#pragma once

#include "dialog_kit/headless/harness.h"
#include "headless_backend.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace dlgkit {
namespace headless {

// Notification codes, system commands and button IDs the driver sends.
inline constexpr int kBnClicked = 0;
inline constexpr int kCbnSelChange = 1;
inline constexpr int kCbnEditChange = 5;
inline constexpr int kEnChange = 0x0300;
inline constexpr int kTcnSelChange = -551;
inline constexpr int kTcnSelChanging = -552;
inline constexpr std::uint32_t kScClose = 0xF060;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

struct Harness::Impl {
    HeadlessBackend backend;
    std::thread ui;
    int idleTimeoutMs = 10000;

    void WaitIdle() {
        if (!backend.WaitIdle(idleTimeoutMs)) {
            throw HarnessError("the UI thread did not become idle within the time limit");
        }
    }

    // Runs `work` on the UI thread (directly when none runs) and waits until
    // the UI thread is idle again.
    void Run(const std::function<void()>& work) {
        if (backend.UiFinished() || backend.OnUiThread()) {
            work();
            return;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto started = std::make_shared<std::atomic<bool>>(false);
        backend.PostTask([work, done, started] {
            started->store(true);
            work();
            done->store(true);
        });
        WaitIdle();
        if (!started->load() && backend.UiFinished()) {
            work();  // the program ended before it got to the task
        }
    }

    // The control `id` of `dialog` (a live one before a destroyed one); the
    // lookup runs on the UI thread, which owns the tree.
    Node* Control(Node* dialog, int id) {
        Node* found = nullptr;
        Run([&] {
            for (Node* c : dialog->children) {
                if (!c->isDialog && c->id == id && (found == nullptr || c->alive)) {
                    found = c;
                }
            }
        });
        if (found == nullptr) {
            std::ostringstream message;
            message << "dialog " << dialog->id << " has no control " << id;
            throw HarnessError(message.str());
        }
        return found;
    }
};

}  // namespace headless
}  // namespace dlgkit
