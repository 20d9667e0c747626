// The POSIX port with one of its system calls failing on purpose, on a real
// pseudo-terminal: each fault (EINTR, EAGAIN, a short write, EIO, a failure
// while opening) gives its defined result, and a failed line rests instead of
// calling the system again and again.
#include "port/platform_serial_port.h"
#include "port/port.h"
#include "port/posix_system_calls.h"
#include "pty_far_end.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <string>

namespace tqr7300::test {
namespace {

using serial_port_contract::AwaitQueuedBytes;
using serial_port_contract::Bytes;
using serial_port_contract::MsSince;
using serial_port_contract::PtyFarEnd;
using SteadyClock = std::chrono::steady_clock;

// What the replaced calls do. Only calls on a terminal count and fail: the
// port's wake-up pipe and everything else pass straight through.
struct Injection {
    // The next calls of the replaced kind to fail; negative: all of them.
    std::atomic<int> failuresLeft{0};
    std::atomic<int> error{0};
    // A write hands over at most this many bytes (0: all).
    std::atomic<size_t> mostBytesPerWrite{0};
    std::atomic<int> calls{0};
};
Injection g_injection;

const port::PosixSystemCalls& Real() {
    return port::RealSystemCalls();
}

bool IsTerminal(int fd) {
    return Real().isatty(fd) == 1;
}

// Takes one failure from the budget; true when this call is to fail.
bool TakeFailure() {
    int left = g_injection.failuresLeft.load();
    while (left != 0) {
        if (left < 0) return true;
        if (g_injection.failuresLeft.compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

int Fail() {
    errno = g_injection.error.load();
    return -1;
}

ssize_t FaultyRead(int fd, void* buffer, size_t count) {
    if (!IsTerminal(fd)) return Real().read(fd, buffer, count);
    ++g_injection.calls;
    if (TakeFailure()) return Fail();
    return Real().read(fd, buffer, count);
}

ssize_t FaultyWrite(int fd, const void* bytes, size_t count) {
    if (!IsTerminal(fd)) return Real().write(fd, bytes, count);
    ++g_injection.calls;
    if (TakeFailure()) return Fail();
    const size_t most = g_injection.mostBytesPerWrite.load();
    return Real().write(fd, bytes, most != 0 && count > most ? most : count);
}

int FaultyPoll(pollfd* fds, nfds_t count, int timeoutMs) {
    bool onTerminal = false;
    for (nfds_t i = 0; i < count; ++i) onTerminal = onTerminal || IsTerminal(fds[i].fd);
    if (!onTerminal) return Real().poll(fds, count, timeoutMs);
    ++g_injection.calls;
    if (TakeFailure()) return Fail();
    return Real().poll(fds, count, timeoutMs);
}

int FaultyIoctl(int fd, unsigned long request, void* argument) {
    if (!IsTerminal(fd) || request != FIONREAD) return Real().ioctl(fd, request, argument);
    ++g_injection.calls;
    if (TakeFailure()) return Fail();
    return Real().ioctl(fd, request, argument);
}

int FaultyTcgetattr(int fd, termios* settings) {
    ++g_injection.calls;
    if (TakeFailure()) return Fail();
    return Real().tcgetattr(fd, settings);
}

int CountedTcsetattr(int fd, int when, const termios* settings) {
    ++g_injection.calls;
    return Real().tcsetattr(fd, when, settings);
}

int FaultyPipe2(int ends[2], int flags) {
    if (TakeFailure()) return Fail();
    return Real().pipe2(ends, flags);
}

// Open and close, counted, to see that no descriptor is left behind.
std::atomic<int> g_opened{0};
std::atomic<int> g_closed{0};

int CountedOpen(const char* path, int flags) {
    const int fd = Real().open(path, flags);
    if (fd >= 0) ++g_opened;
    return fd;
}

int CountedClose(int fd) {
    ++g_closed;
    return Real().close(fd);
}

// A pty line opened through the port; the real calls are put back after
// each test.
class PosixSystemCallFaults : public ::testing::Test {
protected:
    void SetUp() override {
        g_injection.failuresLeft = 0;
        g_injection.error = 0;
        g_injection.mostBytesPerWrite = 0;
        g_injection.calls = 0;
        ASSERT_TRUE(far_.Ok());
    }
    void TearDown() override {
        port::RestoreSystemCalls();
        if (line_ != port::kInvalidSerialHandle) serial_.Close(line_);
    }

    void OpenLine(uint32_t readWaitMs, uint32_t writeLimitMs = 2000) {
        line_ = far_.OpenThroughPort();
        ASSERT_NE(port::kInvalidSerialHandle, line_);
        serial_.ConfigureLine(line_);
        port::SerialTimeouts timeouts{};
        timeouts.readTotalConstant = readWaitMs;
        timeouts.writeTotalConstant = writeLimitMs;
        serial_.ConfigureTimeouts(line_, timeouts);
    }
    // Opens the line with one byte, 0x42, waiting to be read.
    void OpenLineWithAByteWaiting(uint32_t readWaitMs) {
        OpenLine(readWaitMs);
        ASSERT_TRUE(far_.Send({0x42}));
        ASSERT_TRUE(AwaitQueuedBytes(serial_, line_, 1));
    }
    // The next `count` calls of the replaced kind fail with `error`
    // (negative count: every call).
    static void FailNext(int count, int error) {
        g_injection.error = error;
        g_injection.failuresLeft = count;
    }

    PtyFarEnd far_;
    port::SerialPort& serial_ = port::PlatformSerialPort();
    port::SerialHandle line_ = port::kInvalidSerialHandle;
};

// A call that fails once with an error that only means "not now": the
// operation goes on and ends as if nothing had happened.
struct PassingFault {
    const char* name;
    void (*replace)();
    int error;
    int failures;
    // The operation: a read of a byte already waiting, or a write.
    bool isRead;
};

void PrintTo(const PassingFault& fault, std::ostream* out) {
    *out << fault.name;
}

const PassingFault kPassingFaults[] = {
    {"ReadInterrupted", [] { port::SystemCalls().read = &FaultyRead; }, EINTR, 1, true},
    // Someone else took the bytes: the read waits on, and gets the byte.
    {"ReadWouldBlock", [] { port::SystemCalls().read = &FaultyRead; }, EAGAIN, 1, true},
    {"PollInterrupted", [] { port::SystemCalls().poll = &FaultyPoll; }, EINTR, 2, true},
    {"WriteInterrupted", [] { port::SystemCalls().write = &FaultyWrite; }, EINTR, 2, false},
    // The output queue was full for a moment: the write waits for room.
    {"WriteWouldBlock", [] { port::SystemCalls().write = &FaultyWrite; }, EAGAIN, 3, false},
};

class PosixPassingFault : public PosixSystemCallFaults, public ::testing::WithParamInterface<PassingFault> {};

TEST_P(PosixPassingFault, TheOperationEndsAsWithoutIt) {
    const PassingFault& fault = GetParam();
    OpenLineWithAByteWaiting(1000);
    fault.replace();
    const Bytes frame = {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2};
    if (fault.isRead) {
        FailNext(fault.failures, fault.error);
        uint8_t byte = 0;
        size_t got = 0;
        EXPECT_EQ(port::ReadResult::kData, serial_.Read(line_, &byte, 1, got));
        EXPECT_EQ(1u, got);
        EXPECT_EQ(0x42, byte);
    } else {
        FailNext(fault.failures, fault.error);
        EXPECT_TRUE(serial_.Write(line_, frame.data(), frame.size()));
        EXPECT_EQ(frame, far_.Receive(frame.size(), 5000));
    }
    EXPECT_EQ(0, g_injection.failuresLeft.load()) << "the fault was never met";
    EXPECT_EQ(fault.failures + 1, g_injection.calls.load()) << "calls made: the faults and one that worked";
}

INSTANTIATE_TEST_SUITE_P(EachFault, PosixPassingFault, ::testing::ValuesIn(kPassingFaults),
                         [](const ::testing::TestParamInfo<PassingFault>& info) { return info.param.name; });

TEST_F(PosixSystemCallFaults, ShortWritesAreFollowedByTheRest) {
    OpenLine(1000);
    port::SystemCalls().write = &FaultyWrite;
    g_injection.mostBytesPerWrite = 3;
    Bytes bytes;
    for (uint8_t value = 0; value < 20; ++value) bytes.push_back(value);
    EXPECT_TRUE(serial_.Write(line_, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, far_.Receive(bytes.size(), 5000));
    EXPECT_EQ(7, g_injection.calls.load());  // 6 x 3 bytes and the last 2
}

// A signal that cuts poll() short does not cut the read's wait short.
TEST_F(PosixSystemCallFaults, InterruptedPollKeepsWaitingForTheReadTimeOut) {
    constexpr uint32_t kWaitMs = 150;
    OpenLine(kWaitMs);
    port::SystemCalls().poll = &FaultyPoll;
    FailNext(1, EINTR);
    uint8_t byte = 0;
    size_t got = 0;
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::ReadResult::kTimeout, serial_.Read(line_, &byte, 1, got));
    EXPECT_GE(MsSince(start), kWaitMs) << "the interrupted wait ended early";
    EXPECT_EQ(2, g_injection.calls.load());

    FailNext(1, EINTR);
    g_injection.calls = 0;
    const SteadyClock::time_point waitStart = SteadyClock::now();
    EXPECT_EQ(port::WaitResult::kTimeout, serial_.WaitReadable(line_, kWaitMs));
    EXPECT_GE(MsSince(waitStart), kWaitMs) << "the interrupted wait ended early";
    EXPECT_EQ(2, g_injection.calls.load());
}

// A read that keeps finding nothing after poll() said there was something:
// nothing is waiting, a time-out, not a failure of the line.
TEST_F(PosixSystemCallFaults, ReadThatAlwaysWouldBlockTimesOut) {
    OpenLineWithAByteWaiting(0);
    port::SerialTimeouts atOnce{0xFFFFFFFFu, 0, 0, 0, 2000};  // reads wait for nothing
    serial_.ConfigureTimeouts(line_, atOnce);
    port::SystemCalls().read = &FaultyRead;
    FailNext(-1, EAGAIN);
    uint8_t byte = 0;
    size_t got = 0;
    EXPECT_EQ(port::ReadResult::kTimeout, serial_.Read(line_, &byte, 1, got));
    EXPECT_EQ(0u, got);
    EXPECT_EQ(1, g_injection.calls.load());
}

// The device fails under a read: kFailed, told only once the read's time is
// up, after a single read (the failed line is rested on, not read again).
TEST_F(PosixSystemCallFaults, ReadErrorFailsAfterTheReadTimeOutWithoutRetrying) {
    constexpr uint32_t kWaitMs = 150;
    OpenLineWithAByteWaiting(kWaitMs);
    port::SystemCalls().read = &FaultyRead;
    FailNext(-1, EIO);
    uint8_t byte = 0;
    size_t got = 0;
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::ReadResult::kFailed, serial_.Read(line_, &byte, 1, got));
    EXPECT_GE(MsSince(start), kWaitMs) << "the failure was told at once";
    EXPECT_EQ(0u, got);
    EXPECT_EQ(1, g_injection.calls.load());
}

TEST_F(PosixSystemCallFaults, WriteErrorFailsAtOnceWithoutRetrying) {
    OpenLine(1000);
    port::SystemCalls().write = &FaultyWrite;
    FailNext(-1, EIO);
    const Bytes frame = {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2};
    EXPECT_FALSE(serial_.Write(line_, frame.data(), frame.size()));
    EXPECT_EQ(1, g_injection.calls.load());
    EXPECT_EQ(Bytes(), far_.Receive(1, 50));
}

// A line nobody reads fills up: the write waits for room in poll() until its
// time-out, then fails; it does not keep trying to write meanwhile.
TEST_F(PosixSystemCallFaults, WriteToAFullLineFailsAfterItsTimeOutWithoutSpinning) {
    constexpr uint32_t kLimitMs = 100;
    OpenLine(1000, kLimitMs);
    port::SystemCalls().write = &FaultyWrite;  // counts, fails nothing
    const Bytes flood(1 << 20, 0x55);
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_FALSE(serial_.Write(line_, flood.data(), flood.size()));
    EXPECT_GE(MsSince(start), kLimitMs);
    EXPECT_LT(g_injection.calls.load(), 20) << "the write kept calling write() on a full line";
}

TEST_F(PosixSystemCallFaults, QueueThatCannotBeAskedIsReportedSo) {
    OpenLine(1000);
    port::SystemCalls().ioctl = &FaultyIoctl;
    FailNext(1, EIO);
    uint32_t waiting = 0;
    EXPECT_FALSE(serial_.InputQueueBytes(line_, waiting));
    EXPECT_TRUE(serial_.InputQueueBytes(line_, waiting));
}

// Settings that cannot be read are not written back half-made.
TEST_F(PosixSystemCallFaults, LineWhoseSettingsCannotBeReadIsLeftAlone) {
    line_ = far_.OpenThroughPort();
    ASSERT_NE(port::kInvalidSerialHandle, line_);
    port::SystemCalls().tcgetattr = &FaultyTcgetattr;
    port::SystemCalls().tcsetattr = &CountedTcsetattr;
    FailNext(1, EIO);
    serial_.ConfigureLine(line_);
    EXPECT_EQ(1, g_injection.calls.load()) << "settings were written after their read failed";
}

// Open fails half-way (no wake-up pipe): no handle, and the device's
// descriptor is closed again.
TEST_F(PosixSystemCallFaults, OpenThatFailsHalfWayLeavesNoDescriptor) {
    port::SystemCalls().open = &CountedOpen;
    port::SystemCalls().close = &CountedClose;
    port::SystemCalls().pipe2 = &FaultyPipe2;
    g_opened = 0;
    g_closed = 0;
    FailNext(1, EMFILE);
    EXPECT_EQ(port::kInvalidSerialHandle, far_.OpenThroughPort());
    EXPECT_EQ(1, g_opened.load());
    EXPECT_EQ(1, g_closed.load());
    // The next attempt succeeds.
    line_ = far_.OpenThroughPort();
    EXPECT_NE(port::kInvalidSerialHandle, line_);
}

}  // namespace
}  // namespace tqr7300::test
