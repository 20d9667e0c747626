// The port layer on Windows: Win32 serial communications, threads, events,
// critical sections, Sleep and timeGetTime.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

#include "port/line_registry.h"
#include "port/platform_serial_port.h"
#include "port/port.h"

namespace tqr7300::port {
namespace {

// Per open line: the Win32 handle, closed with the line once no operation
// holds it.
struct Line {
    explicit Line(HANDLE opened) : handle(opened) {}
    ~Line() { CloseHandle(handle); }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    const HANDLE handle;
};

class Win32SerialPort : public SerialPort {
public:
    SerialHandle Open(const char* name) override {
        const HANDLE handle =
            CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle == INVALID_HANDLE_VALUE) return kInvalidSerialHandle;
        return lines_.Add(std::make_unique<Line>(handle));
    }

    void Close(SerialHandle handle) override {
        // A write blocked on the line ends at its write time-out at the latest;
        // cancelling it ends it now.
        lines_.Remove(handle, [](Line& line) { CancelIoEx(line.handle, NULL); });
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
        SetCommTimeouts(line->handle, &current);
    }

    void Purge(SerialHandle handle, uint32_t flags) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return;
        DWORD purge = 0;
        if (flags & kPurgeTxAbort) purge |= PURGE_TXABORT;
        if (flags & kPurgeRxAbort) purge |= PURGE_RXABORT;
        if (flags & kPurgeTxClear) purge |= PURGE_TXCLEAR;
        if (flags & kPurgeRxClear) purge |= PURGE_RXCLEAR;
        PurgeComm(line->handle, purge);
    }

    bool InputQueueBytes(SerialHandle handle, uint32_t& bytes) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        DWORD errors = 0;
        COMSTAT status;
        ZeroMemory(&status, sizeof(status));
        if (!ClearCommError(line->handle, &errors, &status)) return false;
        bytes = status.cbInQue;
        return true;
    }

    ReadResult ReadByte(SerialHandle handle, uint8_t& byte) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return ReadResult::kFailed;
        DWORD got = 0;
        if (!ReadFile(line->handle, &byte, 1, &got, NULL)) return ReadResult::kFailed;
        return got == 1 ? ReadResult::kByte : ReadResult::kTimeout;
    }

    bool Write(SerialHandle handle, const uint8_t* bytes, size_t length) override {
        const Use line = lines_.Acquire(handle);
        if (!line) return false;
        DWORD written = 0;
        return WriteFile(line->handle, bytes, static_cast<DWORD>(length), &written, NULL) != FALSE;
    }

private:
    using Use = LineRegistry<Line>::Use;
    LineRegistry<Line> lines_;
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
};

namespace {
DWORD WINAPI RunThreadBody(LPVOID thread) {
    static_cast<Thread*>(thread)->body();
    return 0;
}
}  // namespace

Thread* StartThread(ThreadFunction body) {
    Thread* thread = new Thread;
    thread->body = body;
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

// Manual-reset events.

struct Event {
    HANDLE handle;
};

Event* NewManualResetEvent(bool signalled) {
    return new Event{CreateEventA(NULL, TRUE, signalled ? TRUE : FALSE, NULL)};
}

void DestroyEvent(Event* event) {
    if (event == nullptr) return;
    CloseHandle(event->handle);
    delete event;
}

void SignalEvent(Event* event) {
    SetEvent(event->handle);
}
void UnsignalEvent(Event* event) {
    ResetEvent(event->handle);
}

bool WaitEvent(Event* event, uint32_t timeoutMs) {
    return WaitForSingleObject(event->handle, timeoutMs) == WAIT_OBJECT_0;
}

// Critical sections.

struct Mutex {
    CRITICAL_SECTION section;
};

Mutex* NewMutex() {
    Mutex* mutex = new Mutex;
    InitializeCriticalSection(&mutex->section);
    return mutex;
}

void DestroyMutex(Mutex* mutex) {
    if (mutex == nullptr) return;
    DeleteCriticalSection(&mutex->section);
    delete mutex;
}

void LockMutex(Mutex* mutex) {
    EnterCriticalSection(&mutex->section);
}
void UnlockMutex(Mutex* mutex) {
    LeaveCriticalSection(&mutex->section);
}

// Time.

void SleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}
uint32_t MillisecondClock() {
    return timeGetTime();
}

}  // namespace tqr7300::port
