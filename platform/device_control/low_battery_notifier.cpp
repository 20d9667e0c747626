#include "low_battery_notifier.h"

namespace tqr7300::devsim {

LowBatteryNotifier::LowBatteryNotifier(std::function<void()> beforeCallback)
    : beforeCallback_(std::move(beforeCallback)) {}

LowBatteryNotifier::~LowBatteryNotifier() {
#if defined(_WIN32)
    // The library is unloaded only at process exit, when Windows has already
    // ended every other thread, possibly inside the condition variable's
    // own bookkeeping: touching the mutex or the condition here could wait
    // for ever, and joining would wait under the loader lock.
    if (worker_.joinable()) worker_.detach();
#else
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        deadline_.reset();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
#endif
}

void LowBatteryNotifier::SetCallback(TQR7300_LowBatteryCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    callback_ = callback;
}

bool LowBatteryNotifier::HasCallback() {
    std::lock_guard<std::mutex> lock(mutex_);
    return callback_ != nullptr;
}

void LowBatteryNotifier::FireSoon() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    ++pending_;
    EnsureWorker();
    wake_.notify_all();
}

void LowBatteryNotifier::FireAfter(int64_t delayMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs);
    EnsureWorker();
    wake_.notify_all();
}

void LowBatteryNotifier::CancelScheduled() {
    std::lock_guard<std::mutex> lock(mutex_);
    deadline_.reset();
    wake_.notify_all();
}

bool LowBatteryNotifier::WaitDelivered(int32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                          [this] { return pending_ == 0 && !delivering_; });
}

void LowBatteryNotifier::EnsureWorker() {
    if (running_) return;
    // A former worker has left its loop (it cleared running_ under the
    // mutex); joining it only waits for its thread to finish ending.
    if (worker_.joinable()) worker_.join();
    running_ = true;
    worker_ = std::thread(&LowBatteryNotifier::Run, this);
}

void LowBatteryNotifier::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (pending_ > 0) {
            --pending_;
            delivering_ = true;
            const TQR7300_LowBatteryCallback callback = callback_;
            lock.unlock();
            if (beforeCallback_) beforeCallback_();
            if (callback != nullptr) callback();
            lock.lock();
            delivering_ = false;
            idle_.notify_all();
        } else if (deadline_) {
            if (std::chrono::steady_clock::now() >= *deadline_) {
                deadline_.reset();
                ++pending_;
            } else {
                wake_.wait_until(lock, *deadline_);
            }
        } else {
            break;
        }
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace tqr7300::devsim
