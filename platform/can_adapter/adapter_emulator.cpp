/*
 * Connects a serial line to the adapter model by means of one background thread. Start opens the
 * line and launches the thread; Run then calls ServiceLine while the line is up and WaitWhileDown
 * while it is down, until Stop ends and joins it. The mutex guards the endpoint, the model and the
 * line state shared with the control methods. Controls that need a prompt reaction also write to
 * the wake-up pipe, which ends the thread's current poll. While the thread runs, only it opens or
 * closes the line.
 */
#include "adapter_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tqr7300::can_adapter {
namespace {

// The thread looks at the line at least this often even when nothing is due.
constexpr Micros kMaxIdleWait = Millis(200);
constexpr size_t kReadChunk = 4096;

// A due time already past gives a negative wait, which ppoll would reject, so it becomes 0. A wait
// of 150000 microseconds gives 0 s and 150000000 ns.
timespec ToTimespec(Micros wait) {
    wait = std::clamp<Micros>(wait, 0, kMaxIdleWait);
    return timespec{static_cast<time_t>(wait / kMicrosPerSecond), static_cast<long>((wait % kMicrosPerSecond) * 1000)};
}

void LogBytes(const char* what, const uint8_t* bytes, size_t count) {
    std::fprintf(stderr, "%s", what);
    for (size_t i = 0; i < count; ++i) std::fprintf(stderr, " %02X", bytes[i]);
    std::fprintf(stderr, "\n");
}

}  // namespace

AdapterEmulator::AdapterEmulator(EmulatorOptions options)
    : options_(std::move(options)), epoch_(std::chrono::steady_clock::now()), model_(options_.adapter, 0) {
    model_.SetFault(options_.fault, options_.faultCount);
}

AdapterEmulator::~AdapterEmulator() {
    Stop();
}

// Microseconds since construction, the common time base of the model's events and restoreAt_. The
// steady clock keeps them unaffected by changes to the system time.
Micros AdapterEmulator::Now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - epoch_).count();
}

// Returns true without changing anything if the thread already exists. When the line cannot be
// opened, the pipe is closed again, so a later call starts afresh.
bool AdapterEmulator::Start(std::string* error) {
    if (thread_.joinable()) return true;
    // Both ends are non-blocking: the drain loops end when the pipe is empty, and Wake cannot
    // stall on a full one.
    if (pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (error) *error = "cannot create the wake-up pipe";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!OpenLine(error)) {
            close(wakePipe_[0]);
            close(wakePipe_[1]);
            wakePipe_[0] = wakePipe_[1] = -1;
            return false;
        }
    }
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The join comes before the lock because the thread needs the mutex to finish its pass, and before
// the pipe is closed because the thread polls it. A repeated call finds nothing left to release.
void AdapterEmulator::Stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        Wake();
        thread_.join();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    endpoint_.Close();
    if (!options_.linkPath.empty() && !linkTarget_.empty()) RemoveLink(options_.linkPath, linkTarget_);
    linkTarget_.clear();
    for (int& fd : wakePipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

// The caller holds the mutex. If the link cannot be placed the endpoint is closed again, so the
// line is not left up without its link.
bool AdapterEmulator::OpenLine(std::string* error) {
    if (!endpoint_.Open(options_.device, error)) return false;
    if (!options_.linkPath.empty()) {
        if (!PlaceLink(options_.linkPath, endpoint_.DevicePath(), error)) {
            endpoint_.Close();
            return false;
        }
        linkTarget_ = endpoint_.DevicePath();
    }
    pending_.clear();
    restoreAt_ = kNever;
    // Rises with each successful opening, which lets WaitForGeneration tell a reopened line from
    // the one before it.
    ++generation_;
    lineChanged_.notify_all();
    return true;
}

// The caller holds the mutex. Output not yet written is discarded, so it does not appear on the
// next line.
void AdapterEmulator::DropLine(Micros now, uint32_t downMs) {
    endpoint_.Close();
    // The device is gone while the line is down, as an unplugged adapter is.
    if (!options_.linkPath.empty() && !linkTarget_.empty()) RemoveLink(options_.linkPath, linkTarget_);
    linkTarget_.clear();
    pending_.clear();
    // A time of 0 keeps the line down until Restore is called; 500 schedules the reopening half a
    // second from now.
    restoreAt_ = downMs == 0 ? kNever : now + Millis(downMs);
    lineChanged_.notify_all();
    if (options_.verbose) std::fprintf(stderr, "line hung up\n");
}

void AdapterEmulator::Wake() {
    if (wakePipe_[1] >= 0) {
        const char byte = 1;
        // The byte's value does not matter. A full pipe refuses it, but then already holds bytes
        // that wake the poll.
        [[maybe_unused]] const ssize_t ignored = write(wakePipe_[1], &byte, 1);
    }
}

std::string AdapterEmulator::DevicePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return endpoint_.DevicePath();
}

bool AdapterEmulator::IsUp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return endpoint_.IsOpen();
}

bool AdapterEmulator::WaitForGeneration(uint32_t generation, uint32_t timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return lineChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return endpoint_.IsOpen() && generation_ >= generation; });
}

void AdapterEmulator::SetFault(FaultMode mode, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    model_.SetFault(mode, count);
}

void AdapterEmulator::SetErrorByte(uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    model_.SetErrorByte(value);
}

void AdapterEmulator::SetTransmitStatus(uint8_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    model_.SetTransmitStatus(value);
}

void AdapterEmulator::SetLoopback(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    model_.SetLoopback(on);
}

void AdapterEmulator::SetTraffic(bool on) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        model_.SetTraffic(on, Now());
    }
    // Lets the thread work out its timeout again from the model's new schedule; otherwise it could
    // sleep on for up to 200 ms.
    Wake();
}

void AdapterEmulator::StartFlood(uint32_t count, bool paced) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        model_.StartFlood(count, paced, Now());
    }
    Wake();
}

// Does nothing when the line is down or no thread runs. The wait releases the mutex, which the
// thread needs to carry out the request, and gives up after 2 seconds.
void AdapterEmulator::HangUp(uint32_t downMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!endpoint_.IsOpen() || !thread_.joinable()) return;
    // The line's thread closes it; wait until it has.
    hangUpRequested_ = true;
    hangUpDownMs_ = downMs;
    Wake();
    lineChanged_.wait_for(lock, std::chrono::seconds(2), [&] { return !endpoint_.IsOpen(); });
}

void AdapterEmulator::Restore() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A restore time of now makes the next pass of WaitWhileDown reopen the line.
        if (!endpoint_.IsOpen()) restoreAt_ = Now();
    }
    Wake();
}

void AdapterEmulator::Run() {
    while (!stopping_) {
        bool up;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The answer stays valid after the unlock, because only this thread changes the line's
            // state while it runs.
            up = endpoint_.IsOpen();
        }
        if (up) {
            ServiceLine();
        } else {
            WaitWhileDown();
        }
    }
}

void AdapterEmulator::WaitWhileDown() {
    Micros wait;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Micros now = Now();
        if (restoreAt_ != kNever && now >= restoreAt_) {
            std::string error;
            if (OpenLine(&error)) {
                model_.Restart(Now());
                if (options_.verbose) std::fprintf(stderr, "line back at %s\n", endpoint_.DevicePath().c_str());
                return;
            }
            std::fprintf(stderr, "cannot bring the line back: %s\n", error.c_str());
            // After a failed opening the next attempt is 200 ms away, which keeps the loop from
            // retrying without a pause.
            restoreAt_ = now + kMaxIdleWait;
        }
        // Without a restore time the wait is still limited, so Run regularly gets back to its stop
        // check.
        wait = restoreAt_ == kNever ? kMaxIdleWait : restoreAt_ - now;
    }
    pollfd wake{wakePipe_[0], POLLIN, 0};
    const timespec timeout = ToTimespec(wait);
    if (ppoll(&wake, 1, &timeout, nullptr) > 0) {
        char drain[64];
        while (read(wakePipe_[0], drain, sizeof drain) > 0) {
        }
    }
}

// One pass: wait for input, a wake-up or the model's next event, hand received bytes to the model,
// write its output, then drop the line if needed.
void AdapterEmulator::ServiceLine() {
    pollfd fds[2] = {};
    std::unique_lock<std::mutex> lock(mutex_);
    Micros now = Now();
    const Micros next = model_.NextEventTime();
    const timespec timeout = ToTimespec(next == kNever ? kMaxIdleWait : next - now);
    // Asks for writability only while output is waiting; an idle line is nearly always writable
    // and would make the poll return at once.
    fds[0] = {endpoint_.Fd(), static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
    fds[1] = {wakePipe_[0], POLLIN, 0};
    // Poll without the lock. Only this thread closes the line, so the
    // descriptor stays valid meanwhile; controls wake the poll through the pipe.
    lock.unlock();
    const int ready = ppoll(fds, 2, &timeout, nullptr);
    lock.lock();
    // An interrupted poll goes on with revents still 0, so model events that are due are handled
    // anyway.
    if (ready < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wakePipe_[0], drain, sizeof drain) > 0) {
        }
    }

    if (hangUpRequested_) {
        hangUpRequested_ = false;
        DropLine(Now(), hangUpDownMs_);
        return;
    }
    now = Now();
    bool lineFailed = (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
    if (fds[0].revents & POLLIN) {
        uint8_t buffer[kReadChunk];
        // At most 16 reads of 4096 bytes, 64 KiB a pass, so a host that sends without pause cannot
        // hold up output and the control methods.
        for (int round = 0; round < 16; ++round) {
            const ssize_t count = endpoint_.Read(buffer, sizeof buffer);
            if (count < 0) lineFailed = true;
            if (count <= 0) break;
            if (options_.verbose) LogBytes("host:", buffer, static_cast<size_t>(count));
            model_.ReceiveFromHost(buffer, static_cast<size_t>(count), now);
        }
    }
    // The configured flood waits for the first request from the host, and the flag keeps later
    // passes from starting it again.
    if (options_.floodCount > 0 && !floodStarted_ && model_.Counters().requests > 0) {
        floodStarted_ = true;
        model_.StartFlood(options_.floodCount, options_.floodPaced, now);
    }
    now = Now();
    const Bytes out = model_.TakeOutput(now);
    pending_.insert(pending_.end(), out.begin(), out.end());
    if (!pending_.empty()) {
        const ssize_t written = endpoint_.Write(pending_.data(), pending_.size());
        if (written < 0) lineFailed = true;
        // A write may take only part: if 60 of 100 bytes go out, the other 40 stay in order and
        // the next pass polls for writability.
        if (written > 0) pending_.erase(pending_.begin(), pending_.begin() + written);
    }
    model_.HoldLine(!pending_.empty(), now);
    if (model_.TakeHangUpRequest()) {
        DropLine(now, options_.hangUpMs);
    } else if (lineFailed) {
        // A serial device that went away (a USB adapter unplugged): try to
        // open it again after the hang-up time instead of spinning on errors.
        std::fprintf(stderr, "the line failed; opening it again in %u ms\n", options_.hangUpMs);
        // A failed line is always given a restore time, 1000 ms in place of 0, whereas a hang-up
        // requested by the model with 0 stays down until Restore.
        DropLine(now, options_.hangUpMs == 0 ? 1000 : options_.hangUpMs);
    }
}

}  // namespace tqr7300::can_adapter
