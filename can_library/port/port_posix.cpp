// The port layer on POSIX systems: termios serial lines, pthreads, events
// made of a mutex and a condition variable, and the monotonic clock.
#include "port/first_byte_wait.h"
#include "port/line_registry.h"
#include "port/platform_serial_port.h"
#include "port/port.h"
#include "port/posix_device_name.h"
#include "port/posix_system_calls.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace tqr7300::port {

namespace {

// The monotonic clock in whole milliseconds, cut down or, with `roundUp`,
// rounded up to the next whole one.
int64_t MonotonicMs(bool roundUp = false) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t partial = roundUp && now.tv_nsec % 1000000 != 0 ? 1 : 0;
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000 + partial;
}

// The end of a wait of `waitMs` milliseconds from now; -1 for no limit
// (kWaitNoLimit). Rounded up: a deadline counted from the cut-down clock
// would end a wait up to a millisecond short of what was asked. A wait of
// nothing has passed already.
int64_t DeadlineAfter(uint32_t waitMs) {
    if (waitMs == kWaitNoLimit) return -1;
    return waitMs == 0 ? MonotonicMs() : MonotonicMs(true) + waitMs;
}

// What is left until `deadline` as a poll() time-out: -1 for no limit, 0
// once it has passed.
int MsLeftUntil(int64_t deadline) {
    if (deadline < 0) return -1;
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return 0;
    return left < 0x7FFFFFFF ? static_cast<int>(left) : 0x7FFFFFFF;
}

// Per open line: its descriptor, the settings it had when opened (given
// back at close), a pipe that wakes an operation blocked on it when its
// waits are interrupted or it is closed, its time-outs, and a count of the
// purges of its input, so that a read overtaken by a purge hands out nothing
// from before it.
struct Line {
    Line(int descriptor, dev_t deviceNumber, const termios& settingsAtOpen, int wakeReadEnd, int wakeWriteEnd)
        : fd(descriptor),
          device(deviceNumber),
          settingsBefore(settingsAtOpen),
          wakeRead(wakeReadEnd),
          wakeWrite(wakeWriteEnd) {}
    ~Line() {
        // The line goes back as it was found (a terminal the user typed on
        // must not stay raw at 115200 baud), except for echo: a device still
        // sending would be answered with its own bytes, and the adapter
        // would take its echoed replies for requests.
        termios restored = settingsBefore;
        restored.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        const PosixSystemCalls& system = SystemCalls();
        system.tcsetattr(fd, TCSANOW, &restored);
        system.ioctl(fd, TIOCNXCL, nullptr);
        system.close(fd);
        system.close(wakeRead);
        system.close(wakeWrite);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // Makes every wait on the line return at once, now and from now on: the
    // pipe is never drained.
    void WakeWaits() const {
        const uint8_t wake = 1;
        (void)!SystemCalls().write(wakeWrite, &wake, 1);
    }

    const int fd;
    // The terminal's device number: the same device under any of its names
    // (a /dev/serial/by-id link, a pty's /dev/pts name or a link to it).
    const dev_t device;
    const termios settingsBefore;
    const int wakeRead;
    const int wakeWrite;
    // Until ConfigureTimeouts sets them: the library's own values, so that a
    // read never waits without limit.
    std::atomic<uint32_t> readWaitMs{600};
    std::atomic<uint32_t> writeMultiplier{0};
    std::atomic<uint32_t> writeConstant{1500};
    std::atomic<uint32_t> purges{0};

    // Waits until the descriptor is ready for `events`, `deadline` passes
    // (-1: no limit) or the line is being closed. A signal that cuts the
    // wait short does not end it. 1 ready, 0 time-out, -1 failure or closing.
    int WaitReady(short events, int64_t deadline) const {
        for (;;) {
            pollfd waitFor[2] = {{fd, events, 0}, {wakeRead, POLLIN, 0}};
            const int ready = SystemCalls().poll(waitFor, 2, MsLeftUntil(deadline));
            if (ready < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (waitFor[1].revents != 0) return -1;
            if (ready == 0) return 0;
            if ((waitFor[0].revents & (POLLERR | POLLNVAL)) != 0) return -1;
            if ((waitFor[0].revents & events) == 0 && (waitFor[0].revents & POLLHUP) != 0) {
                // Hung up with nothing left to read: reading tells the caller so.
                return events == POLLIN ? 1 : -1;
            }
            return 1;
        }
    }

    // Waits until the line's waits are interrupted or `deadline` passes
    // (-1: no limit), without looking at the line itself.
    void RestOnDeadLine(int64_t deadline) const {
        pollfd wake{wakeRead, POLLIN, 0};
        while (SystemCalls().poll(&wake, 1, MsLeftUntil(deadline)) < 0 && errno == EINTR) {
        }
    }

    // Waits until bytes can be read, the time runs out or the waits are
    // interrupted. A line that hung up or failed is only reported once the
    // time is up (or on interruption), so a caller that loops sleeps.
    WaitResult WaitReadable(uint32_t timeoutMs) const {
        const int64_t deadline = DeadlineAfter(timeoutMs);
        bool lineDead = false;
        for (;;) {
            const int waitMs = MsLeftUntil(deadline);
            pollfd waitFor[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
            // A dead line would report itself at once on every poll: then
            // only the wake-up is waited for.
            const int ready =
                lineDead ? SystemCalls().poll(&waitFor[1], 1, waitMs) : SystemCalls().poll(waitFor, 2, waitMs);
            if (ready < 0) {
                if (errno == EINTR) continue;
                return WaitResult::kFailed;
            }
            if (waitFor[1].revents != 0) return WaitResult::kFailed;
            if (ready == 0) return lineDead ? WaitResult::kFailed : WaitResult::kTimeout;
            if (lineDead) continue;
            const short events = waitFor[0].revents;
            if ((events & (POLLHUP | POLLERR | POLLNVAL)) == 0) return WaitResult::kReadable;
            // Hung up or failed: what is still buffered is read first.
            int waiting = 0;
            if ((events & POLLIN) != 0 && SystemCalls().ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) {
                return WaitResult::kReadable;
            }
            lineDead = true;
        }
    }
};

// Closes `fd` when it is open.
void CloseIfOpen(int fd) {
    if (fd >= 0) SystemCalls().close(fd);
}

// Moves a descriptor the system handed out as 0, 1 or 2 above them: a
// program started with a standard stream closed must not find its output
// written into the adapter's line. -1 when it cannot be moved.
int AboveStandardStreams(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = SystemCalls().fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    SystemCalls().close(fd);
    return moved;
}

// Why a device was refused: its kind, for the trace line.
const char* FileKind(int fd) {
    struct stat status {};
    if (SystemCalls().fstat(fd, &status) != 0) return "unknown file";
    if (S_ISREG(status.st_mode)) return "regular file";
    if (S_ISFIFO(status.st_mode)) return "FIFO";
    if (S_ISSOCK(status.st_mode)) return "socket";
    if (S_ISDIR(status.st_mode)) return "directory";
    if (S_ISCHR(status.st_mode)) return "character device";
    if (S_ISBLK(status.st_mode)) return "block device";
    return "file";
}

// Why the calling thread's last Open failed; each thread its own, as hosts
// may open several adapters at once.
struct OpenFailure {
    std::string reason;
    bool heldHere = false;
};
thread_local OpenFailure t_openFailure;

class PosixSerialPort : public SerialPort {
public:
    SerialHandle Open(const char* name) override {
        t_openFailure = OpenFailure{};
        const std::string device = DeviceNameForPort(name);
        const PosixSystemCalls& system = SystemCalls();
        // Non-blocking: waits are done with poll() under the line's time-outs,
        // and opening never hangs on a modem line (nor on a FIFO).
        const int fd = AboveStandardStreams(system.open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (fd < 0) return kInvalidSerialHandle;
        // Only a terminal is a serial line. Anything else (a regular file, a
        // FIFO, /dev/null) would take the request frames as data, or hand
        // them back as if the adapter had answered.
        termios line{};
        struct stat status {};
        if (system.isatty(fd) != 1 || system.tcgetattr(fd, &line) != 0 || system.fstat(fd, &status) != 0) {
            t_openFailure.reason = device + " is not a terminal device (" + FileKind(fd) + "); not opened";
            system.close(fd);
            return kInvalidSerialHandle;
        }
        // One open at a time, so that two threads opening the same device
        // cannot both miss each other's line below.
        std::lock_guard<std::mutex> opening(openLock_);
        if (lines_.Any([&status](const Line& open) { return open.device == status.st_rdev; })) {
            t_openFailure.reason = device + " is already open in this process; not opened again";
            t_openFailure.heldHere = true;
            system.close(fd);
            return kInvalidSerialHandle;
        }
        // The exclusive mode below keeps other users out but not root; the
        // advisory lock keeps out every program that locks its port too,
        // root's included (this library in another process, for one).
        if (system.flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
            t_openFailure.reason = device + " is in use by another program; not opened";
            system.close(fd);
            return kInvalidSerialHandle;
        }
        int wake[2] = {-1, -1};
        if (system.pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
            system.close(fd);
            return kInvalidSerialHandle;
        }
        wake[0] = AboveStandardStreams(wake[0]);
        wake[1] = AboveStandardStreams(wake[1]);
        if (wake[0] < 0 || wake[1] < 0) {
            CloseIfOpen(wake[0]);
            CloseIfOpen(wake[1]);
            system.close(fd);
            return kInvalidSerialHandle;
        }
        system.ioctl(fd, TIOCEXCL, nullptr);  // not shared; a pty may refuse, which is fine
        return lines_.Add(std::make_unique<Line>(fd, status.st_rdev, line, wake[0], wake[1]));
    }

    const char* LastOpenFailure() const override { return t_openFailure.reason.c_str(); }
    bool LastOpenHeldHere() const override { return t_openFailure.heldHere; }

    void Close(SerialHandle handle) override {
        // The descriptor closes with the line, once no operation holds it.
        lines_.Remove(handle, [](Line& line) { line.WakeWaits(); });
    }

    WaitResult WaitReadable(SerialHandle handle, uint32_t timeoutMs) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return WaitResult::kFailed;
        return line->WaitReadable(timeoutMs);
    }

    void InterruptWaits(SerialHandle handle) override {
        const Use line = lines_.Acquire(handle);
        if (line) line->WakeWaits();
    }

    bool SetQueueSizes(SerialHandle handle, uint32_t, uint32_t) override {
        // The kernel sizes its own tty queues; succeed for an open terminal.
        const Use line = lines_.Acquire(handle);
        return line && SystemCalls().isatty(line->fd) == 1;
    }

    void ConfigureLine(SerialHandle handle) override {
        const Use held = lines_.Acquire(handle);
        if (!held) return;
        const int fd = held->fd;
        const PosixSystemCalls& system = SystemCalls();
        termios line{};
        if (system.tcgetattr(fd, &line) != 0) return;
        ::cfmakeraw(&line);
        line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
        line.c_cflag |= CS8 | CLOCAL | CREAD;
        line.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);
        line.c_cc[VMIN] = 0;
        line.c_cc[VTIME] = 0;
        ::cfsetispeed(&line, B115200);
        ::cfsetospeed(&line, B115200);
        system.tcsetattr(fd, TCSANOW, &line);
        int modemLines = TIOCM_DTR | TIOCM_RTS;
        system.ioctl(fd, TIOCMBIC, &modemLines);  // DTR and RTS not asserted; a pty has none
    }

    void ConfigureTimeouts(SerialHandle handle, const SerialTimeouts& timeouts) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return;
        line->readWaitMs.store(FirstByteWaitMs(timeouts));
        line->writeMultiplier.store(timeouts.writeTotalMultiplier);
        line->writeConstant.store(timeouts.writeTotalConstant);
    }

    void Purge(SerialHandle handle, uint32_t flags) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return;
        const bool input = (flags & (kPurgeRxClear | kPurgeRxAbort)) != 0;
        const bool output = (flags & (kPurgeTxClear | kPurgeTxAbort)) != 0;
        if (input && output) {
            SystemCalls().tcflush(line->fd, TCIOFLUSH);
        } else if (input) {
            SystemCalls().tcflush(line->fd, TCIFLUSH);
        } else if (output) {
            SystemCalls().tcflush(line->fd, TCOFLUSH);
        }
        if (input) line->purges.fetch_add(1, std::memory_order_release);
    }

    bool InputQueueBytes(SerialHandle handle, uint32_t& bytes) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        int waiting = 0;
        if (SystemCalls().ioctl(line->fd, FIONREAD, &waiting) != 0) return false;
        bytes = static_cast<uint32_t>(waiting);
        return true;
    }

    ReadResult Read(SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) override {
        got = 0;
        const Use line = lines_.Acquire(handle);
        if (!line || capacity == 0) return ReadResult::kFailed;
        const int64_t deadline = DeadlineAfter(line->readWaitMs.load());
        for (;;) {
            const int ready = line->WaitReady(POLLIN, deadline);
            if (ready < 0) {
                // Interrupted (the rest below returns at once then), or a line
                // in error, which would answer every read at once.
                line->RestOnDeadLine(deadline);
                return ReadResult::kFailed;
            }
            if (ready == 0) return ReadResult::kTimeout;
            // A purge while this thread waited emptied the queue before these
            // bytes came; only one during the read itself makes them suspect.
            const uint32_t purgesBefore = line->purges.load(std::memory_order_acquire);
            ssize_t read = 0;
            do {
                read = SystemCalls().read(line->fd, buffer, capacity);
            } while (read < 0 && errno == EINTR);
            if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Someone else took the bytes: nothing is waiting after all,
                // and the wait goes on for what is left of the read's time.
                if (MsLeftUntil(deadline) == 0) return ReadResult::kTimeout;
                continue;
            }
            if (read <= 0) {
                // Failed, or ready with nothing to read: the other end hung up.
                // Such a line answers every read at once; the failure is told
                // only after the read's time-out (or an interruption), so a
                // reader that goes on does not spin.
                line->RestOnDeadLine(deadline);
                return ReadResult::kFailed;
            }
            if (line->purges.load(std::memory_order_acquire) != purgesBefore) return ReadResult::kTimeout;
            got = static_cast<size_t>(read);
            return ReadResult::kData;
        }
    }

    bool Write(SerialHandle handle, const uint8_t* bytes, size_t length) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        // Bounded like a Win32 write: multiplier per byte plus the constant;
        // both zero is no limit.
        const uint64_t limit =
            static_cast<uint64_t>(line->writeMultiplier.load()) * length + line->writeConstant.load();
        const int64_t deadline =
            DeadlineAfter(limit == 0 ? kWaitNoLimit : static_cast<uint32_t>(limit < 0x7FFFFFFF ? limit : 0x7FFFFFFF));
        size_t done = 0;
        while (done < length) {
            const ssize_t wrote = SystemCalls().write(line->fd, bytes + done, length - done);
            if (wrote > 0) {
                // A short write: the rest follows in the next call.
                done += static_cast<size_t>(wrote);
                continue;
            }
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
            // The line's output queue is full: wait for room, within the time.
            if (deadline >= 0 && MsLeftUntil(deadline) == 0) return false;
            if (line->WaitReady(POLLOUT, deadline) <= 0) return false;
        }
        return true;
    }

private:
    using Use = LineRegistry<Line>::Use;

    LineRegistry<Line> lines_;
    std::mutex openLock_;
};

}  // namespace

SerialPort& PlatformSerialPort() {
    static PosixSerialPort* const port = new PosixSerialPort;  // never destroyed, see header
    return *port;
}

// Threads.

struct Thread {
    pthread_t id{};
    ThreadFunction body = nullptr;
    void* argument = nullptr;
};

namespace {
void* RunThreadBody(void* thread) {
    const Thread* self = static_cast<Thread*>(thread);
    self->body(self->argument);
    return nullptr;
}
}  // namespace

Thread* StartThread(ThreadFunction body, void* argument) {
    auto* thread = new Thread;
    thread->body = body;
    thread->argument = argument;
    if (pthread_create(&thread->id, nullptr, &RunThreadBody, thread) != 0) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void JoinThread(Thread* thread) {
    if (thread == nullptr) return;
    pthread_join(thread->id, nullptr);
    delete thread;
}

bool SetTimeCriticalPriority(Thread* thread, int& priorityReadBack) {
    if (thread == nullptr) return false;
    // Time-critical is the top of the process's own class, still below every
    // real-time thread of the system. The nearest here is the lowest
    // real-time priority: ahead of all ordinary threads, never ahead of the
    // kernel's interrupt threads or other real-time work (a receiver at the
    // policy's maximum could starve those). Processes without the right to
    // real-time scheduling keep their priority, which is allowed to fail.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (param.sched_priority < 0 || pthread_setschedparam(thread->id, SCHED_FIFO, &param) != 0) return false;
    int policyReadBack = 0;
    if (pthread_getschedparam(thread->id, &policyReadBack, &param) != 0) return false;
    priorityReadBack = param.sched_priority;
    return true;
}

// Manual-reset events.

struct Event {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
};

Event* NewManualResetEvent(bool signalled) {
    auto* event = new Event;
    event->signalled = signalled;
    return event;
}

void DestroyEvent(Event* event) {
    delete event;
}

void SignalEvent(Event* event) {
    {
        std::lock_guard<std::mutex> guard(event->mutex);
        event->signalled = true;
    }
    event->changed.notify_all();
}

void UnsignalEvent(Event* event) {
    std::lock_guard<std::mutex> guard(event->mutex);
    event->signalled = false;
}

bool WaitEvent(Event* event, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(event->mutex);
    return event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [event] { return event->signalled; });
}

// Mutexes.

struct Mutex {
    std::mutex mutex;
};

Mutex* NewMutex() {
    return new Mutex;
}
void DestroyMutex(Mutex* mutex) {
    delete mutex;
}
void LockMutex(Mutex* mutex) {
    mutex->mutex.lock();
}
void UnlockMutex(Mutex* mutex) {
    mutex->mutex.unlock();
}

// Time.

void SleepMs(uint32_t milliseconds) {
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

uint32_t MillisecondClock() {
    return static_cast<uint32_t>(MonotonicMs());
}

// The environment and the trace file.

const char* EnvironmentValue(const char* name) {
    return secure_getenv(name);
}

std::FILE* OpenTraceFile(const char* path, const char*& why) {
    why = "";
    // Non-blocking, so a FIFO without a reader fails at once instead of
    // hanging the Connect that chose it; no symbolic link as the last part,
    // so the trace cannot be pointed at a file the user did not name.
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        why = errno == ELOOP ? "is a symbolic link" : errno == ENXIO ? "is a FIFO nobody reads" : "cannot be opened";
        return nullptr;
    }
    struct stat status {};
    const bool regular = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular && isatty(fd) != 1) {
        why = "is neither a regular file nor a terminal";
        close(fd);
        return nullptr;
    }
    // Writes may wait again (a terminal's output queue); only the open had to not.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* stream = fdopen(fd, "a");
    if (stream == nullptr) {
        why = "cannot be opened";
        close(fd);
    }
    return stream;
}

}  // namespace tqr7300::port
