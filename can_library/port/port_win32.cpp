// The port layer on Windows: Win32 serial communications, threads, events
// and locks (slim reader/writer locks, condition variables), Sleep and
// timeGetTime.
#include "port/first_byte_wait.h"
#include "port/line_registry.h"
#include "port/platform_serial_port.h"
#include "port/port.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace tqr7300::port {
namespace {

// The port's "no limit" is Win32's: waits pass it on as it is.
static_assert(kWaitNoLimit == INFINITE, "kWaitNoLimit must be INFINITE");

// How an overlapped operation on a line ended.
enum class IoEnd { kDone, kTimedOut, kInterrupted, kAborted, kFailed };

// Per open line: the Win32 handle (opened for overlapped I/O, so the
// receiver can wait on the line while a request writes), an event that ends
// every wait once the line's waits are interrupted or it is being closed,
// the settings found at open (put back at close), and the bytes fetched
// ahead of the one-byte reads. The read-ahead is touched only by the reading
// thread; a purge from another thread is passed over by the counter.
struct Line {
    Line(HANDLE opened, std::string portKey)
        : handle(opened),
          key(std::move(portKey)),
          interrupt(CreateEventA(NULL, TRUE, FALSE, NULL)),
          readDone(CreateEventA(NULL, TRUE, FALSE, NULL)) {
        InitializeCriticalSection(&readLock);
        ZeroMemory(&settingsBefore, sizeof(settingsBefore));
        settingsBefore.DCBlength = sizeof(DCB);
        haveSettings = GetCommState(handle, &settingsBefore) != FALSE;
        haveTimeouts = GetCommTimeouts(handle, &timeoutsBefore) != FALSE;
    }
    ~Line() {
        if (haveSettings) SetCommState(handle, &settingsBefore);
        if (haveTimeouts) SetCommTimeouts(handle, &timeoutsBefore);
        CloseHandle(handle);
        if (interrupt != NULL) CloseHandle(interrupt);
        if (readDone != NULL) CloseHandle(readDone);
        DeleteCriticalSection(&readLock);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    void DropAheadIfPurged() {
        const LONG purged = purges;
        if (purged != purgesSeen) {
            purgesSeen = purged;
            aheadPos = aheadLen = 0;
        }
    }

    // Bytes in the driver's input queue; false when it cannot be asked.
    bool QueuedBytes(DWORD& bytes) const {
        DWORD errors = 0;
        COMSTAT status;
        ZeroMemory(&status, sizeof(status));
        if (!ClearCommError(handle, &errors, &status)) return false;
        bytes = status.cbInQue;
        return true;
    }

    // Waits for an overlapped operation started with `started` (the call's
    // result) to end, at most `waitMs`, or until the line's waits are
    // interrupted; an operation not finished by then is cancelled.
    IoEnd Finish(OVERLAPPED& overlapped, BOOL started, DWORD waitMs, DWORD& transferred) const {
        transferred = 0;
        if (!started) {
            const DWORD error = GetLastError();
            if (error == ERROR_OPERATION_ABORTED) return IoEnd::kAborted;
            if (IsLineTimeOut(error)) return IoEnd::kDone;
            if (error != ERROR_IO_PENDING) return IoEnd::kFailed;
        }
        IoEnd cut = IoEnd::kDone;
        // An operation that ended at once (the bytes were there) needs no
        // wait: each wait is a trip to the kernel (under Wine, to its server).
        // One reported pending may have ended by the time the call returned
        // (Wine serves a read of bytes already queued that way): its status
        // says so without a wait.
        if (!started && !HasOverlappedIoCompleted(&overlapped)) {
            HANDLE ends[2] = {overlapped.hEvent, interrupt};
            const DWORD which = WaitForMultipleObjects(2, ends, FALSE, waitMs);
            if (which != WAIT_OBJECT_0) {
                CancelIoEx(handle, &overlapped);
                cut = which == WAIT_OBJECT_0 + 1 ? IoEnd::kInterrupted : IoEnd::kTimedOut;
            }
        }
        // Waits for the operation itself to end (at once when cancelled): its
        // buffer and OVERLAPPED must outlive it.
        if (GetOverlappedResult(handle, &overlapped, &transferred, TRUE)) return IoEnd::kDone;
        const DWORD error = GetLastError();
        if (IsLineTimeOut(error)) return IoEnd::kDone;  // what came in time, maybe nothing
        if (cut != IoEnd::kDone) return cut;
        return error == ERROR_OPERATION_ABORTED ? IoEnd::kAborted : IoEnd::kFailed;
    }

    // Windows ends a read at the line's time-out successfully with what it
    // has; Wine reports the same end as a time-out error.
    static bool IsLineTimeOut(DWORD error) {
        return error == ERROR_TIMEOUT || error == WAIT_TIMEOUT || error == ERROR_SEM_TIMEOUT;
    }

    // One overlapped read of up to `length` bytes into the read-ahead,
    // bounded by the line's read time-outs. A purge of the input while the
    // read is pending cancels it (see PurgeInput), so what a read brings is
    // either from before the purge, and dropped, or from after it.
    IoEnd ReadAhead(DWORD length, DWORD waitMs) {
        OVERLAPPED overlapped;
        ZeroMemory(&overlapped, sizeof(overlapped));
        // One event for every read of the line (only the receiver reads, one
        // read at a time); ReadFile unsignals it as the read begins.
        overlapped.hEvent = readDone;
        EnterCriticalSection(&readLock);
        DropAheadIfPurged();
        pendingRead = &overlapped;
        const BOOL started = ReadFile(handle, ahead, length, NULL, &overlapped);
        const DWORD startError = GetLastError();
        LeaveCriticalSection(&readLock);
        SetLastError(startError);
        DWORD got = 0;
        const IoEnd end = Finish(overlapped, started, waitMs, got);
        EnterCriticalSection(&readLock);
        pendingRead = nullptr;
        LeaveCriticalSection(&readLock);
        aheadPos = 0;
        aheadLen = got;
        DropAheadIfPurged();  // a purge that came during the read wins
        return end;
    }

    // Purges the input: the read-ahead is dropped and a pending read
    // cancelled before the driver's queue is emptied, so no byte from before
    // the purge is handed out and none from after it is lost.
    void PurgeInput(DWORD purgeFlags) {
        EnterCriticalSection(&readLock);
        InterlockedIncrement(&purges);
        if (pendingRead != nullptr) CancelIoEx(handle, pendingRead);
        PurgeComm(handle, purgeFlags);
        LeaveCriticalSection(&readLock);
    }

    // Rests after a failed read instead of touching a line that fails at
    // once again: until interrupted or `waitMs` has passed. True when
    // interrupted.
    bool RestOnFailedLine(DWORD waitMs) const { return WaitForSingleObject(interrupt, waitMs) == WAIT_OBJECT_0; }
    // How often a wait on a failed line looks whether bytes came after all:
    // this port cannot tell a dead line from a failure that passes.
    static constexpr DWORD kFailedLineLookMs = 100;

    const HANDLE handle;
    // The port's name without the device namespace prefix, in capitals:
    // "COM7" for "com7" and "\\.\COM7" alike.
    const std::string key;
    const HANDLE interrupt;
    const HANDLE readDone;
    DCB settingsBefore;
    COMMTIMEOUTS timeoutsBefore{};
    bool haveSettings = false;
    bool haveTimeouts = false;
    // Guards pendingRead and orders a purge against the start of a read.
    CRITICAL_SECTION readLock;
    OVERLAPPED* pendingRead = nullptr;
    volatile LONG purges = 0;
    // The longest a read waits for its first byte under the line's
    // time-outs (INFINITE: no limit). Until ConfigureTimeouts sets them, the
    // driver's own time-outs alone bound a read.
    volatile LONG readWaitMs = static_cast<LONG>(INFINITE);
    LONG purgesSeen = 0;
    uint8_t ahead[4096] = {};
    DWORD aheadPos = 0;
    DWORD aheadLen = 0;
};

// "COM7" for "com7", "\\.\COM7" and "\\.\com7": one port, however named.
std::string PortKey(const char* name) {
    std::string key = name;
    if (key.rfind("\\\\.\\", 0) == 0) key.erase(0, 4);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Why the calling thread's last Open failed; each thread its own, as hosts
// may open several adapters at once.
struct OpenFailure {
    std::string reason;
    bool heldHere = false;
};
thread_local OpenFailure t_openFailure;

class Win32SerialPort : public SerialPort {
public:
    SerialHandle Open(const char* name) override {
        t_openFailure = OpenFailure{};
        std::string key = PortKey(name);
        // One open at a time, so that two threads opening the same port
        // cannot both miss each other's line.
        std::lock_guard<std::mutex> opening(openLock_);
        if (lines_.Any([&key](const Line& open) { return open.key == key; })) {
            t_openFailure.reason = key + " is already open in this process; not opened again";
            t_openFailure.heldHere = true;
            return kInvalidSerialHandle;
        }
        const HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, NULL);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_ACCESS_DENIED) t_openFailure.reason = key + " is in use by another program";
            return kInvalidSerialHandle;
        }
        auto line = std::make_unique<Line>(handle, std::move(key));
        if (line->interrupt == NULL || line->readDone == NULL) return kInvalidSerialHandle;  // closes the handle
        return lines_.Add(std::move(line));
    }

    const char* LastOpenFailure() const override { return t_openFailure.reason.c_str(); }
    bool LastOpenHeldHere() const override { return t_openFailure.heldHere; }

    void Close(SerialHandle handle) override {
        // Whatever waits on the line (a read, a write, the receiver's wait)
        // ends now; the handle closes once none holds the line.
        lines_.Remove(handle, [](Line& line) { SetEvent(line.interrupt); });
    }

    void InterruptWaits(SerialHandle handle) override {
        const Use line = lines_.Acquire(handle);
        if (line) SetEvent(line->interrupt);
    }

    bool SetQueueSizes(SerialHandle handle, uint32_t inputBytes, uint32_t outputBytes) override {
        const Use line = lines_.Acquire(handle);
        return line && SetupComm(line->handle, inputBytes, outputBytes) != FALSE;
    }

    void ConfigureLine(SerialHandle handle) override {
        const Use held = lines_.Acquire(handle);
        if (!held) return;
        DCB line;
        ZeroMemory(&line, sizeof(line));
        line.DCBlength = sizeof(DCB);
        if (!GetCommState(held->handle, &line)) return;
        // Only these fields change; flow control, XON/XOFF and the special
        // characters keep the values the driver reported.
        line.DCBlength = sizeof(DCB);
        line.BaudRate = 115200;
        line.fParity = FALSE;
        line.fDtrControl = DTR_CONTROL_DISABLE;
        line.fRtsControl = RTS_CONTROL_DISABLE;
        line.ByteSize = 8;
        line.Parity = NOPARITY;
        line.StopBits = ONESTOPBIT;
        SetCommState(held->handle, &line);
    }

    void ConfigureTimeouts(SerialHandle handle, const SerialTimeouts& timeouts) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return;
        COMMTIMEOUTS current;
        if (!GetCommTimeouts(line->handle, &current)) return;
        current.ReadIntervalTimeout = timeouts.readInterval;
        current.ReadTotalTimeoutMultiplier = timeouts.readTotalMultiplier;
        current.ReadTotalTimeoutConstant = timeouts.readTotalConstant;
        current.WriteTotalTimeoutMultiplier = timeouts.writeTotalMultiplier;
        current.WriteTotalTimeoutConstant = timeouts.writeTotalConstant;
        if (!SetCommTimeouts(line->handle, &current)) return;
        InterlockedExchange(&line->readWaitMs, static_cast<LONG>(FirstByteWaitMs(timeouts)));
    }

    void Purge(SerialHandle handle, uint32_t flags) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return;
        DWORD purge = 0;
        if (flags & kPurgeTxAbort) purge |= PURGE_TXABORT;
        if (flags & kPurgeRxAbort) purge |= PURGE_RXABORT;
        if (flags & kPurgeTxClear) purge |= PURGE_TXCLEAR;
        if (flags & kPurgeRxClear) purge |= PURGE_RXCLEAR;
        if (flags & (kPurgeRxClear | kPurgeRxAbort)) {
            line->PurgeInput(purge);
        } else {
            PurgeComm(line->handle, purge);
        }
    }

    bool InputQueueBytes(SerialHandle handle, uint32_t& bytes) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        line->DropAheadIfPurged();
        DWORD queued = 0;
        if (!line->QueuedBytes(queued)) return false;
        bytes = queued + (line->aheadLen - line->aheadPos);
        return true;
    }

    ReadResult Read(SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) override {
        got = 0;
        const Use line = lines_.Acquire(handle);
        if (!line || capacity == 0) return ReadResult::kFailed;
        line->DropAheadIfPurged();
        if (line->aheadPos == line->aheadLen) {
            // What is queued comes in one read; with nothing queued, one byte
            // is waited for under the line's read time-outs.
            DWORD queued = 0;
            if (!line->QueuedBytes(queued)) queued = 0;
            const DWORD length = queued == 0 ? 1 : (queued < sizeof(line->ahead) ? queued : sizeof(line->ahead));
            // Bounded here as well: Wine leaves a read that should return
            // at once pending until a byte comes.
            switch (line->ReadAhead(length, static_cast<DWORD>(line->readWaitMs))) {
                case IoEnd::kDone:
                case IoEnd::kAborted:  // a purge cancelled it: nothing read
                case IoEnd::kTimedOut:
                    break;
                case IoEnd::kInterrupted:
                    return ReadResult::kFailed;
                case IoEnd::kFailed:
                    // A dead line fails every read at once: the failure is
                    // told once the read's time is up, so a reader that goes
                    // on does not spin.
                    line->RestOnFailedLine(static_cast<DWORD>(line->readWaitMs));
                    return ReadResult::kFailed;
            }
            if (line->aheadLen == 0) return ReadResult::kTimeout;
        }
        const DWORD available = line->aheadLen - line->aheadPos;
        got = capacity < available ? capacity : available;
        CopyMemory(buffer, line->ahead + line->aheadPos, got);
        line->aheadPos += static_cast<DWORD>(got);
        return ReadResult::kData;
    }

    WaitResult WaitReadable(SerialHandle handle, uint32_t timeoutMs) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return WaitResult::kFailed;
        line->DropAheadIfPurged();
        if (line->aheadPos < line->aheadLen) return WaitResult::kReadable;
        const DWORD start = GetTickCount();
        // A failed line is told as such only once the time is up (or the
        // waits are interrupted), so a caller that loops on it sleeps.
        bool lineFailed = false;
        for (;;) {
            DWORD waitMs = INFINITE;
            if (timeoutMs != kWaitNoLimit) {
                const DWORD waited = GetTickCount() - start;
                if (waited >= timeoutMs) return lineFailed ? WaitResult::kFailed : WaitResult::kTimeout;
                waitMs = timeoutMs - waited;
            }
            DWORD queued = 0;
            if (line->QueuedBytes(queued) && queued > 0) return WaitResult::kReadable;
            // A one-byte read sleeps until a byte comes or the line's read
            // time-out passes (the only wake-up of a silent line); the byte
            // stays in the read-ahead.
            switch (line->ReadAhead(1, waitMs)) {
                case IoEnd::kDone:
                    if (line->aheadLen > 0) return WaitResult::kReadable;
                    continue;  // the read time-out passed
                case IoEnd::kAborted:
                    continue;  // a purge cancelled the read
                case IoEnd::kTimedOut:
                    return WaitResult::kTimeout;
                case IoEnd::kInterrupted:
                    return WaitResult::kFailed;
                case IoEnd::kFailed:
                    lineFailed = true;
                    if (line->RestOnFailedLine(waitMs < Line::kFailedLineLookMs ? waitMs : Line::kFailedLineLookMs)) {
                        return WaitResult::kFailed;
                    }
                    continue;
            }
        }
    }

    bool Write(SerialHandle handle, const uint8_t* bytes, size_t length) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        OVERLAPPED overlapped;
        ZeroMemory(&overlapped, sizeof(overlapped));
        overlapped.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
        if (overlapped.hEvent == NULL) return false;
        DWORD written = 0;
        // The driver's write time-out bounds it; an interruption ends it now.
        const IoEnd end =
            line->Finish(overlapped, WriteFile(line->handle, bytes, static_cast<DWORD>(length), NULL, &overlapped),
                         INFINITE, written);
        CloseHandle(overlapped.hEvent);
        return end == IoEnd::kDone && written == length;
    }

private:
    using Use = LineRegistry<Line>::Use;
    LineRegistry<Line> lines_;
    std::mutex openLock_;
};

}  // namespace

SerialPort& PlatformSerialPort() {
    static Win32SerialPort* const port = new Win32SerialPort;  // never destroyed, see header
    return *port;
}

// Threads.

struct Thread {
    HANDLE handle = NULL;
    ThreadFunction body = nullptr;
    void* argument = nullptr;
};

namespace {
DWORD WINAPI RunThreadBody(LPVOID thread) {
    const Thread* self = static_cast<Thread*>(thread);
    self->body(self->argument);
    return 0;
}
}  // namespace

Thread* StartThread(ThreadFunction body, void* argument) {
    Thread* thread = new Thread;
    thread->body = body;
    thread->argument = argument;
    DWORD id = 0;
    thread->handle = CreateThread(NULL, 0, &RunThreadBody, thread, 0, &id);
    if (thread->handle == NULL) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void JoinThread(Thread* thread) {
    if (thread == nullptr) return;
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

bool SetTimeCriticalPriority(Thread* thread, int& priorityReadBack) {
    if (thread == nullptr || !SetThreadPriority(thread->handle, THREAD_PRIORITY_TIME_CRITICAL)) return false;
    priorityReadBack = GetThreadPriority(thread->handle);
    return true;
}

// Manual-reset events and locks: slim reader/writer locks and condition
// variables, which wait in the process (Wine keeps them off its server too),
// rather than kernel objects: a busy bus signals the store's wake-up hundreds
// of times a second.

struct Event {
    SRWLOCK lock = SRWLOCK_INIT;
    CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
    bool signalled = false;
};

Event* NewManualResetEvent(bool signalled) {
    Event* event = new Event;
    event->signalled = signalled;
    return event;
}

void DestroyEvent(Event* event) {
    delete event;
}

void SignalEvent(Event* event) {
    AcquireSRWLockExclusive(&event->lock);
    event->signalled = true;
    ReleaseSRWLockExclusive(&event->lock);
    WakeAllConditionVariable(&event->changed);
}
void UnsignalEvent(Event* event) {
    AcquireSRWLockExclusive(&event->lock);
    event->signalled = false;
    ReleaseSRWLockExclusive(&event->lock);
}

bool WaitEvent(Event* event, uint32_t timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    AcquireSRWLockExclusive(&event->lock);
    while (!event->signalled) {
        DWORD left = INFINITE;
        if (timeoutMs != INFINITE) {
            const ULONGLONG waited = GetTickCount64() - start;
            if (waited >= timeoutMs) break;
            left = static_cast<DWORD>(timeoutMs - waited);
        }
        // Ends on a wake, at the time, or spuriously: the loop looks again.
        SleepConditionVariableSRW(&event->changed, &event->lock, left, 0);
    }
    const bool signalled = event->signalled;
    ReleaseSRWLockExclusive(&event->lock);
    return signalled;
}

struct Mutex {
    SRWLOCK lock = SRWLOCK_INIT;
};

Mutex* NewMutex() {
    return new Mutex;
}

void DestroyMutex(Mutex* mutex) {
    delete mutex;
}

void LockMutex(Mutex* mutex) {
    AcquireSRWLockExclusive(&mutex->lock);
}
void UnlockMutex(Mutex* mutex) {
    ReleaseSRWLockExclusive(&mutex->lock);
}

// Time.

void SleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}
uint32_t MillisecondClock() {
    return timeGetTime();
}

// The environment and the trace file. Windows has no set-user-ID programs:
// the environment is the user's own.

const char* EnvironmentValue(const char* name) {
    return std::getenv(name);
}

std::FILE* OpenTraceFile(const char* path, const char*& why) {
    why = "";
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = "is a directory";
        return nullptr;
    }
    std::FILE* stream = std::fopen(path, "a");
    if (stream == nullptr) why = "cannot be opened";
    return stream;
}

}  // namespace tqr7300::port
