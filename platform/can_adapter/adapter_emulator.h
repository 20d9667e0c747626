// The emulated adapter behind a real serial line: the protocol model, a
// pseudo-terminal (or serial device) and a thread that moves bytes between
// them in real time. Programs and tests use it in-process; the command-line
// program is a thin shell around it.
#pragma once

#include "adapter_model.h"
#include "serial_endpoint.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tqr7300::can_adapter {

struct EmulatorOptions {
    std::string device;    // empty: create a pseudo-terminal
    std::string linkPath;  // empty: no symbolic link
    AdapterSettings adapter;
    FaultMode fault = FaultMode::kNone;
    int faultCount = -1;       // requests the fault applies to; < 0: all
    uint32_t hangUpMs = 2000;  // how long the line stays down after a hang-up fault
    uint32_t floodCount = 0;   // flood frames to send after the host's first request
    bool floodPaced = true;
    bool verbose = false;  // log the host's bytes on standard error
};

class AdapterEmulator {
public:
    explicit AdapterEmulator(EmulatorOptions options);
    ~AdapterEmulator();
    AdapterEmulator(const AdapterEmulator&) = delete;
    AdapterEmulator& operator=(const AdapterEmulator&) = delete;

    // Opens the line, places the link and starts the thread.
    bool Start(std::string* error = nullptr);
    // Stops the thread, closes the line and removes the link. Idempotent.
    void Stop();

    // The device path clients open (changes when the line comes back after a hang-up).
    std::string DevicePath() const;
    bool IsUp() const;
    // Waits until the line is up and has been opened at least `generation`
    // times (1 after Start, +1 per return after a hang-up); false on time-out.
    bool WaitForGeneration(uint32_t generation, uint32_t timeoutMs) const;

    // Controls; safe from any thread while running.
    void SetFault(FaultMode mode, int count = -1);
    void SetErrorByte(uint8_t value);
    void SetTransmitStatus(uint8_t value);
    void SetLoopback(bool on);
    void SetTraffic(bool on);
    void StartFlood(uint32_t count, bool paced = true);
    // Drops the line now; it comes back after `downMs` (0: only on Restore()).
    void HangUp(uint32_t downMs);
    void Restore();

    // Runs `inspect` on the model under the emulator's lock.
    template <typename Inspect>
    auto WithModel(Inspect&& inspect) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return inspect(static_cast<const AdapterModel&>(model_));
    }

private:
    Micros Now() const;
    void Run();
    void Wake();
    bool OpenLine(std::string* error);           // mutex held
    void DropLine(Micros now, uint32_t downMs);  // mutex held
    void ServiceLine();
    void WaitWhileDown();

    EmulatorOptions options_;
    const std::chrono::steady_clock::time_point epoch_;
    mutable std::mutex mutex_;
    mutable std::condition_variable lineChanged_;
    AdapterModel model_;
    SerialEndpoint endpoint_;
    std::string linkTarget_;
    uint32_t generation_ = 0;
    Micros restoreAt_ = kNever;
    bool floodStarted_ = false;
    bool hangUpRequested_ = false;
    uint32_t hangUpDownMs_ = 0;
    Bytes pending_;  // bytes taken from the model that the line has not accepted yet

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int wakePipe_[2] = {-1, -1};
};

}  // namespace tqr7300::can_adapter
