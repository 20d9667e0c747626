// The platform port layer: everything the CAN library core needs from the
// operating system. The core includes only this header; port_posix.cpp and
// port_win32.cpp implement it. Tests may install their own SerialPort to
// stage faults that a real device cannot produce on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tqr7300::port {

// A serial port handle, held as an integer so the core can keep it in an
// atomic. The platform ports never hand the same handle out twice, so a
// handle kept past its Close can only fail, never reach a line opened later.
// -1 is the not-open value.
using SerialHandle = intptr_t;
constexpr SerialHandle kInvalidSerialHandle = -1;

// Line time-outs in milliseconds, as the Win32 COMMTIMEOUTS fields.
struct SerialTimeouts {
    uint32_t readInterval;
    uint32_t readTotalMultiplier;
    uint32_t readTotalConstant;
    uint32_t writeTotalMultiplier;
    uint32_t writeTotalConstant;
};

// Purge flags, same meaning as PURGE_TXABORT / RXABORT / TXCLEAR / RXCLEAR.
enum PurgeFlags : uint32_t {
    kPurgeTxAbort = 0x1,
    kPurgeRxAbort = 0x2,
    kPurgeTxClear = 0x4,
    kPurgeRxClear = 0x8,
};

enum class ReadResult { kData, kTimeout, kFailed };

// What a wait on the line ended with: bytes are waiting, the time ran out, or
// the line cannot be read (not open, being closed, its waits interrupted, or
// the device failed or hung up).
enum class WaitResult { kReadable, kTimeout, kFailed };
// A wait's time for "until something happens".
constexpr uint32_t kWaitNoLimit = 0xFFFFFFFFu;

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Opens an existing device for reading and writing, exclusive, synchronous.
    // "COMn" and "\\.\COMn" name port n; any other name is the system's
    // own name of the device. A device already open in this process (by any
    // of its names) or held by another process is refused.
    virtual SerialHandle Open(const char* name) = 0;
    // Why this thread's last Open refused the device, or "" when it gave no
    // reason (the device does not exist, or cannot be opened).
    virtual const char* LastOpenFailure() const { return ""; }
    // Whether this thread's last Open was refused because a line of this
    // process already holds the device.
    virtual bool LastOpenHeldHere() const { return false; }
    // Once Close has returned, every call with the handle fails at once; an
    // operation still running on it when Close begins is woken and ended
    // first, so the line is never released under it.
    virtual void Close(SerialHandle handle) = 0;
    // Driver queue sizes (SetupComm).
    virtual bool SetQueueSizes(SerialHandle handle, uint32_t inputBytes, uint32_t outputBytes) = 0;
    // Reads the line settings, changes only baud 115200, 8N1, no parity
    // checking, DTR and RTS control disabled, and writes them back. A failed
    // read leaves the line untouched; a failed write is ignored.
    virtual void ConfigureLine(SerialHandle handle) = 0;
    // Reads the time-outs and writes these back; failures are ignored.
    virtual void ConfigureTimeouts(SerialHandle handle, const SerialTimeouts& timeouts) = 0;
    virtual void Purge(SerialHandle handle, uint32_t flags) = 0;
    // Number of bytes waiting in the input queue (ClearCommError's cbInQue).
    // False when the driver cannot be asked.
    virtual bool InputQueueBytes(SerialHandle handle, uint32_t& bytes) = 0;
    // One synchronous read of what is waiting, at most `capacity` bytes:
    // kData with `got` (1 or more) bytes; with nothing waiting it waits for
    // the first byte, bounded by the read time-outs (kTimeout, `got` 0).
    virtual ReadResult Read(SerialHandle handle, uint8_t* buffer, size_t capacity, size_t& got) = 0;
    // Blocks until bytes are waiting to be read, `timeoutMs` has passed
    // (kWaitNoLimit: no limit) or the line's waits are interrupted. A line
    // that has failed or hung up is reported as kFailed only once the time is
    // up or the waits are interrupted, so a caller that loops on it sleeps
    // instead of spinning. Costs nothing while the line is silent.
    virtual WaitResult WaitReadable(SerialHandle handle, uint32_t timeoutMs) = 0;
    // Ends every wait on the line at once (WaitReadable, a read or a write
    // waiting for room), and every later one until the line is closed.
    // The receiver is stopped this way before its line is closed.
    virtual void InterruptWaits(SerialHandle handle) = 0;
    // One synchronous write of the whole buffer; false when the call fails.
    virtual bool Write(SerialHandle handle, const uint8_t* bytes, size_t length) = 0;
};

// The platform's serial port, unless a test installed another.
SerialPort& ActiveSerialPort();
// Installs `port` (nullptr restores the platform's). For tests only.
void InstallSerialPortForTesting(SerialPort* port);

// Threads.
using ThreadFunction = void (*)(void* argument);
struct Thread;  // opaque
// Starts a thread running body(argument) with the default stack size;
// nullptr on failure.
Thread* StartThread(ThreadFunction body, void* argument);
// Waits without a time limit for the thread to end and releases it.
void JoinThread(Thread* thread);
// Raises the thread to time-critical priority (or the highest this process
// may set). Returns true and the priority read back on success.
bool SetTimeCriticalPriority(Thread* thread, int& priorityReadBack);

// A manual-reset event. (Names avoid the Win32 macros CreateMutex and friends.)
struct Event;
Event* NewManualResetEvent(bool signalled);
void DestroyEvent(Event* event);
void SignalEvent(Event* event);
void UnsignalEvent(Event* event);
// True when the event is (or becomes) signalled within timeoutMs.
bool WaitEvent(Event* event, uint32_t timeoutMs);

// A non-recursive mutual-exclusion lock.
struct Mutex;
Mutex* NewMutex();
void DestroyMutex(Mutex* mutex);
void LockMutex(Mutex* mutex);
void UnlockMutex(Mutex* mutex);

class MutexGuard {
public:
    explicit MutexGuard(Mutex* mutex) : mutex_(mutex) { LockMutex(mutex_); }
    ~MutexGuard() { UnlockMutex(mutex_); }
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    Mutex* mutex_;
};

void SleepMs(uint32_t milliseconds);

// The value of an environment variable, or nullptr when it is unset. In a
// process running with other rights than its user's (set-user-ID or
// set-group-ID), always nullptr: the user must not steer such a process's
// port or trace file.
const char* EnvironmentValue(const char* name);

// Opens the file at `path` for appending, creating it if missing, for the
// trace. Only a regular file or a terminal is taken, never through a
// symbolic link as the last part of the path, and opening never blocks (a
// FIFO nobody reads is refused at once). nullptr on refusal, with the reason
// in `why`.
std::FILE* OpenTraceFile(const char* path, const char*& why);
// The system's millisecond clock (timeGetTime); wraps at 2^32.
uint32_t MillisecondClock();

// The time the library's time-outs run on: the system's clock, or a test's
// virtual one, so that a time-out can be tested without waiting for it.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds; wraps at 2^32.
    virtual uint32_t NowMs() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // True when the event is (or becomes) signalled within timeoutMs on this
    // clock; false when the time runs out.
    virtual bool WaitEvent(Event* event, uint32_t timeoutMs) = 0;
};

// The system's clock, unless a test installed another.
Clock& ActiveClock();
// Installs `clock` (nullptr restores the system's). For tests only.
void InstallClockForTesting(Clock* clock);

}  // namespace tqr7300::port
