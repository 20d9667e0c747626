// Delivers the low-battery notice: calls the registered callback on a
// thread of its own, never on the caller's, and never while the device's
// lock is held (the callback may call the library back). The thread starts
// when there is a notice to deliver and ends when there is nothing left.
#pragma once

#include "TQR7300.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tqr7300::devsim {

class LowBatteryNotifier {
public:
    // beforeCallback runs on the notifier's thread ahead of each callback:
    // it lets the device's readings show the low battery first.
    explicit LowBatteryNotifier(std::function<void()> beforeCallback);
    ~LowBatteryNotifier();
    LowBatteryNotifier(const LowBatteryNotifier&) = delete;
    LowBatteryNotifier& operator=(const LowBatteryNotifier&) = delete;

    void SetCallback(TQR7300_LowBatteryCallback callback);
    bool HasCallback();
    // One notice, delivered as soon as the thread gets to it.
    void FireSoon();
    // One notice after delayMs, replacing a scheduled one.
    void FireAfter(int64_t delayMs);
    void CancelScheduled();
    // True once every notice raised so far has been delivered.
    bool WaitDelivered(int32_t timeoutMs);

private:
    void EnsureWorker();  // with mutex_ held
    void Run();

    std::function<void()> beforeCallback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    TQR7300_LowBatteryCallback callback_ = nullptr;
    int pending_ = 0;
    bool delivering_ = false;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool stopping_ = false;
    bool running_ = false;
    std::thread worker_;
};

}  // namespace tqr7300::devsim
