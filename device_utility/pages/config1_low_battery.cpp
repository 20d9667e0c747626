// The low-battery relay; see config1_low_battery.h.
#include "config1_low_battery.h"

#include "TQR7300.h"

#include <atomic>
#include <cstdint>

struct LowBatteryRelay::State {
    // 1 while the notice shows: one 32-bit word, written whole from any thread.
    std::atomic<std::int32_t> raised{0};
    HWND window = nullptr;
    std::function<void()> show;  // window thread only; empty once detached
};

namespace {

// The attached relay's state, for the callback on whatever thread it runs.
std::shared_ptr<LowBatteryRelay::State> g_attached;

}  // namespace

void LowBatteryCallback() {
    const std::shared_ptr<LowBatteryRelay::State> state = std::atomic_load(&g_attached);
    if (state == nullptr) {
        return;
    }
    state->raised.store(1);
    // "Clear" may come between this report and the hand-off: the flag decides.
    dlgkit::PostToWindowThread(state->window, [state] {
        if (state->show && state->raised.load() == 1) {
            state->show();
        }
    });
}

LowBatteryRelay::LowBatteryRelay(HWND window, std::function<void()> show) : state_(std::make_shared<State>()) {
    state_->window = window;
    state_->show = std::move(show);
    std::atomic_store(&g_attached, state_);
    RegisterCallBackFunction(&LowBatteryCallback);
}

LowBatteryRelay::~LowBatteryRelay() {
    state_->show = nullptr;
    std::shared_ptr<State> expected = state_;
    std::atomic_compare_exchange_strong(&g_attached, &expected, std::shared_ptr<State>());
}

bool LowBatteryRelay::Raised() const {
    return state_->raised.load() == 1;
}

void LowBatteryRelay::Clear() {
    state_->raised.store(0);
}

bool LowBatteryRelay::Attached() {
    return std::atomic_load(&g_attached) != nullptr;
}
