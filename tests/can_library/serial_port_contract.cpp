/*
 * Checks the behaviour that the library relies on in a port::SerialPort, once for each environment
 * supplied as a parameter. SetUp makes the environment and opens a line; the tests then act on one
 * end through Port() and on the other through Far(), and compare what arrives. Calls that may
 * block run on a second thread, and their futures are awaited no longer than kHangGuard, while
 * elapsed times are checked only from below. The open handle is shared through line_, which must
 * be set invalid whenever a test closes the line, because TearDown closes whatever is still there.
 */
#include "serial_port_contract.h"

#include "adapter_line.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace serial_port_contract {

namespace port = tqr7300::port;
using SteadyClock = std::chrono::steady_clock;

namespace {

// The bound on a call that must not hang. It only catches a hang: the time a
// call should take is never asserted from above.
constexpr auto kHangGuard = std::chrono::seconds(10);
// A wait ends on the system's tick, which may fall up to a tick before the
// exact millisecond on some systems.
constexpr int64_t kTickSlackMs = 20;
// Long enough for a thread to be well inside a blocking call.
constexpr auto kSettle = std::chrono::milliseconds(50);

// Every byte value once: the line must be raw, so none is dropped, turned
// into another (CR, LF), taken as flow control (XON, XOFF) or as a signal.
Bytes EveryByteValue() {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    Bytes bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

}  // namespace

// Polls until the input queue holds exactly the given number of bytes. Waiting for 3, it goes on
// at 2, returns true at 3 and false at 4, since surplus bytes never go away by waiting. A failed
// query or the end of the hang guard also gives false.
bool AwaitQueuedBytes(port::SerialPort& serial, port::SerialHandle line, uint32_t count) {
    const SteadyClock::time_point deadline = SteadyClock::now() + kHangGuard;
    while (SteadyClock::now() < deadline) {
        uint32_t waiting = 0;
        if (!serial.InputQueueBytes(line, waiting)) return false;
        if (waiting >= count) return waiting == count;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Cuts off the fraction, so 199.9 ms counts as 199. It uses the steady clock, which a change of
// the system time does not move.
int64_t MsSince(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
}

// Becomes part of the test's name, so names must be unique within the suite and use only
// characters GoogleTest accepts there.
std::string NameOf(const ::testing::TestParamInfo<PortUnderTest>& info) {
    return info.param.name;
}

void PrintTo(const PortUnderTest& port, std::ostream* os) {
    *os << port.name;
}

// A failed ASSERT here skips the test body, but TearDown still runs and therefore tests line_
// before closing. The purge comes last so that every test starts with empty queues.
void SerialPortContract::SetUp() {
    environment_ = GetParam().make();
    ASSERT_NE(nullptr, environment_);
    line_ = environment_->OpenLine();
    ASSERT_NE(port::kInvalidSerialHandle, line_) << "the line could not be opened";
    Port().ConfigureLine(line_);
    SetTimeouts(kReadWaitMs);
    Port().Purge(line_, port::kPurgeTxAbort | port::kPurgeRxAbort | port::kPurgeTxClear | port::kPurgeRxClear);
}

// The line is closed while its environment still exists; only then is the environment released.
void SerialPortContract::TearDown() {
    if (line_ != port::kInvalidSerialHandle) Port().Close(line_);
    line_ = port::kInvalidSerialHandle;
    environment_.reset();
}

// With the multipliers at zero the limits do not depend on the number of bytes: a wait of 200 ends
// a silent read after 200 ms whether it asked for 1 byte or 64. Zero is no short limit but none at
// all, for reads and writes alike.
void SerialPortContract::SetTimeouts(uint32_t readWaitMs, uint32_t writeLimitMs) {
    port::SerialTimeouts timeouts{};
    timeouts.readInterval = 0;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = readWaitMs;
    timeouts.writeTotalMultiplier = 0;
    timeouts.writeTotalConstant = writeLimitMs;
    Port().ConfigureTimeouts(line_, timeouts);
}

void SerialPortContract::SetReadsReturnAtOnce() {
    port::SerialTimeouts timeouts{};
    // The largest interval together with two zero totals means that a read returns at once with
    // what is queued. An interval of 0 with the same totals would mean the opposite, a read that
    // waits without limit.
    timeouts.readInterval = 0xFFFFFFFFu;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = 0;
    timeouts.writeTotalMultiplier = 0;
    timeouts.writeTotalConstant = kWriteLimitMs;
    Port().ConfigureTimeouts(line_, timeouts);
}

// Collects bytes over as many reads as it takes, since one read may hand out fewer than asked. On
// a failure or at the deadline it returns what it has, so the caller must compare the contents and
// not assume the length.
Bytes SerialPortContract::ReadThroughPort(size_t count) {
    Bytes got;
    const SteadyClock::time_point deadline = SteadyClock::now() + kHangGuard;
    while (got.size() < count && SteadyClock::now() < deadline) {
        // Waits in slices of 100 ms so that the deadline is looked at again on a silent line.
        const port::WaitResult waited = Port().WaitReadable(line_, 100);
        if (waited == port::WaitResult::kFailed) break;
        if (waited == port::WaitResult::kTimeout) continue;
        uint8_t buffer[64];
        size_t read = 0;
        // Never asks for more than is still missing, so later bytes stay queued for the test. With
        // 250 of 256 bytes read it asks for 6, not 64.
        const size_t want = std::min(sizeof(buffer), count - got.size());
        const port::ReadResult result = Port().Read(line_, buffer, want, read);
        if (result == port::ReadResult::kFailed) break;
        EXPECT_LE(read, want) << "Read handed out more than its capacity";
        // The EXPECT above does not stop the loop, so the count is limited again to keep the copy
        // inside the buffer.
        got.insert(got.end(), buffer, buffer + std::min(read, want));
    }
    return got;
}

// The thread gets its own copy of the handle, as CloseInBackground changes line_ while the wait is
// running. The wait has no limit: it takes arriving bytes, an interruption or a close to end it,
// and the future's destructor blocks until then.
std::future<port::WaitResult> SerialPortContract::WaitWithoutLimitInBackground() {
    return std::async(std::launch::async,
                      [&serial = Port(), line = line_] { return serial.WaitReadable(line, port::kWaitNoLimit); });
}

std::future<void> SerialPortContract::CloseInBackground() {
    // The handle is taken out of line_ on the calling thread, before the close starts, so TearDown
    // cannot close it a second time.
    const port::SerialHandle closing = std::exchange(line_, port::kInvalidSerialHandle);
    return std::async(std::launch::async, [&serial = Port(), closing] { serial.Close(closing); });
}

// The blocking counterpart of CloseInBackground, for tests with no other call pending on the line.
void SerialPortContract::CloseLine() {
    Port().Close(line_);
    line_ = port::kInvalidSerialHandle;
}

TEST_P(SerialPortContract, OpeningAMissingDeviceFails) {
    EXPECT_EQ(port::kInvalidSerialHandle, environment_->OpenMissingDevice());
}

TEST_P(SerialPortContract, QueueSizesAreAcceptedOnAnOpenLine) {
    EXPECT_TRUE(Port().SetQueueSizes(line_, 2048, 512));
}

TEST_P(SerialPortContract, BytesWrittenArriveUnchanged) {
    const Bytes bytes = EveryByteValue();
    // Success must mean that all 256 bytes were accepted, as the result has no room for a partial
    // count.
    ASSERT_TRUE(Port().Write(line_, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, Far().Receive(bytes.size(), 5000));
}

TEST_P(SerialPortContract, BytesSentArriveUnchangedAndInOrder) {
    const Bytes bytes = EveryByteValue();
    ASSERT_TRUE(Far().Send(bytes));
    EXPECT_EQ(bytes, ReadThroughPort(bytes.size()));
}

TEST_P(SerialPortContract, ReadWithNothingWaitingTimesOutAfterTheReadTimeOut) {
    constexpr uint32_t kWaitMs = 200;
    SetTimeouts(kWaitMs);
    uint8_t byte = 0;
    // Starts at 1 so that the zero checked below must have been stored by Read.
    size_t got = 1;
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::ReadResult::kTimeout, Port().Read(line_, &byte, 1, got));
    EXPECT_GE(MsSince(start), kWaitMs - kTickSlackMs) << "the read did not wait for its time-out";
    EXPECT_EQ(0u, got);
}

// The library's own settings: a one-byte read waits 600 ms in all.
TEST_P(SerialPortContract, OneByteReadUnderTheLibrarysTimeOutsWaitsItsTotal) {
    // Uses the library's constant instead of SetTimeouts, so a change of that constant to a
    // shorter total fails here.
    Port().ConfigureTimeouts(line_, tqr7300::can::kAdapterLineTimeouts);
    uint8_t byte = 0;
    size_t got = 0;
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::ReadResult::kTimeout, Port().Read(line_, &byte, 1, got));
    EXPECT_GE(MsSince(start), 600 - kTickSlackMs);
}

TEST_P(SerialPortContract, ReadSetToReturnAtOnceHandsOutWhatWaitsOrTimesOut) {
    SetReadsReturnAtOnce();
    uint8_t byte = 0;
    size_t got = 0;
    EXPECT_EQ(port::ReadResult::kTimeout, Port().Read(line_, &byte, 1, got));
    ASSERT_TRUE(Far().Send({0x3C}));
    // This read does not wait, so the byte must be known to be queued first; otherwise the next
    // line could time out merely for being too early.
    ASSERT_TRUE(AwaitQueued(1));
    EXPECT_EQ(port::ReadResult::kData, Port().Read(line_, &byte, 1, got));
    EXPECT_EQ(1u, got);
    EXPECT_EQ(0x3C, byte);
    EXPECT_EQ(port::ReadResult::kTimeout, Port().Read(line_, &byte, 1, got));
}

// All read time-outs zero: a read waits for its first byte without limit.
TEST_P(SerialPortContract, ReadWithoutATimeLimitWaitsForItsFirstByte) {
    SetTimeouts(0);
    // Anything but a single byte of data becomes an empty result, so the one comparison at the end
    // covers the status, the count and the value.
    std::future<Bytes> read = std::async(std::launch::async, [&serial = Port(), line = line_] {
        uint8_t byte = 0;
        size_t got = 0;
        const port::ReadResult result = serial.Read(line, &byte, 1, got);
        return result == port::ReadResult::kData && got == 1 ? Bytes{byte} : Bytes{};
    });
    EXPECT_EQ(std::future_status::timeout, read.wait_for(kSettle)) << "the read ended with nothing waiting";
    ASSERT_TRUE(Far().Send({0xA5}));
    // Frees a read that hangs, because get() would otherwise block for good. The test then fails
    // on the empty result.
    if (read.wait_for(kHangGuard) != std::future_status::ready) Port().InterruptWaits(line_);
    EXPECT_EQ(Bytes({0xA5}), read.get());
}

TEST_P(SerialPortContract, ReadTakesNoMoreThanItsCapacityAndTheRestStaysQueued) {
    const Bytes sent = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(Far().Send(sent));
    // All ten must be in before the first read, or the count of what remains would not be exact.
    ASSERT_TRUE(AwaitQueued(10));
    uint8_t buffer[10] = {};
    size_t got = 0;
    ASSERT_EQ(port::ReadResult::kData, Port().Read(line_, buffer, 4, got));
    ASSERT_GE(got, 1u);
    ASSERT_LE(got, 4u);
    // A read may return fewer bytes than asked, so the rest is worked out from got: if 3 came, 7
    // must still wait and the values 4 to 10 must follow.
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + got), Bytes(buffer, buffer + got));
    uint32_t waiting = 0;
    ASSERT_TRUE(Port().InputQueueBytes(line_, waiting));
    EXPECT_EQ(10u - got, waiting) << "bytes read ahead must still count as waiting";
    EXPECT_EQ(Bytes(sent.begin() + got, sent.end()), ReadThroughPort(10 - got));
}

// The buffer pointer is valid, so the zero capacity alone is the reason for the failure. The count
// must be cleared even then.
TEST_P(SerialPortContract, ReadWithNoCapacityFails) {
    size_t got = 1;
    uint8_t byte = 0;
    EXPECT_EQ(port::ReadResult::kFailed, Port().Read(line_, &byte, 0, got));
    EXPECT_EQ(0u, got);
}

TEST_P(SerialPortContract, InputQueueBytesCountsWhatWaits) {
    uint32_t waiting = 99;
    ASSERT_TRUE(Port().InputQueueBytes(line_, waiting));
    EXPECT_EQ(0u, waiting);
    // Includes CR, XOFF and XON (0x0D, 0x13, 0x11): a line that swallowed them as control
    // characters would never reach a count of 5.
    ASSERT_TRUE(Far().Send({0xF1, 0x0D, 0x13, 0x11, 0x7F}));
    EXPECT_TRUE(AwaitQueued(5));
    uint8_t byte = 0;
    size_t got = 0;
    ASSERT_EQ(port::ReadResult::kData, Port().Read(line_, &byte, 1, got));
    EXPECT_EQ(0xF1, byte);
    ASSERT_TRUE(Port().InputQueueBytes(line_, waiting));
    EXPECT_EQ(4u, waiting);
}

TEST_P(SerialPortContract, PurgeOfTheInputDropsWhatWaitedButNothingSentAfter) {
    SetReadsReturnAtOnce();
    ASSERT_TRUE(Far().Send({0x01, 0x02, 0x03}));
    ASSERT_TRUE(AwaitQueued(3));
    uint8_t byte = 0;
    size_t got = 0;
    // One byte is read before the purge, so that bytes an implementation may have fetched ahead
    // along with it have to be dropped too, not just those in the system's queue.
    ASSERT_EQ(port::ReadResult::kData, Port().Read(line_, &byte, 1, got));
    EXPECT_EQ(0x01, byte);
    Port().Purge(line_, port::kPurgeRxClear);
    uint32_t waiting = 99;
    ASSERT_TRUE(Port().InputQueueBytes(line_, waiting));
    EXPECT_EQ(0u, waiting);
    EXPECT_EQ(port::ReadResult::kTimeout, Port().Read(line_, &byte, 1, got));

    // The purge acts once: it must not leave the input discarding what comes later.
    ASSERT_TRUE(Far().Send({0x04}));
    EXPECT_EQ(Bytes({0x04}), ReadThroughPort(1));
}

TEST_P(SerialPortContract, WaitOnASilentLineTimesOutAfterItsTime) {
    constexpr uint32_t kWaitMs = 150;
    const SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::WaitResult::kTimeout, Port().WaitReadable(line_, kWaitMs));
    EXPECT_GE(MsSince(start), kWaitMs - kTickSlackMs);
}

TEST_P(SerialPortContract, WaitEndsReadableWhenBytesArriveAndTheBytesStayToBeRead) {
    std::future<port::WaitResult> waiting = WaitWithoutLimitInBackground();
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(kSettle)) << "the wait ended on a silent line";
    ASSERT_TRUE(Far().Send({0x5A}));
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(kHangGuard));
    EXPECT_EQ(port::WaitResult::kReadable, waiting.get());
    // A wait of 0 only looks at the present state, and finds the byte because waiting does not
    // consume it.
    EXPECT_EQ(port::WaitResult::kReadable, Port().WaitReadable(line_, 0)) << "the byte was taken by the wait";
    EXPECT_EQ(Bytes({0x5A}), ReadThroughPort(1));
}

// The receiver is stopped this way before its line is closed: every wait on
// the line ends, now and later, and reads fail.
TEST_P(SerialPortContract, InterruptionEndsTheWaitNowAndEveryLaterOne) {
    std::future<port::WaitResult> waiting = WaitWithoutLimitInBackground();
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(kSettle));
    Port().InterruptWaits(line_);
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(kHangGuard)) << "the interruption did not end the wait";
    EXPECT_EQ(port::WaitResult::kFailed, waiting.get());

    // Started after the interruption and with nothing sent: it ends only if the interruption stays
    // in force on the line.
    std::future<port::WaitResult> later = WaitWithoutLimitInBackground();
    ASSERT_EQ(std::future_status::ready, later.wait_for(kHangGuard)) << "a later wait was not ended";
    EXPECT_EQ(port::WaitResult::kFailed, later.get());
    SetTimeouts(0, kWriteLimitMs);  // a read would otherwise wait without limit
    std::future<port::ReadResult> read = std::async(std::launch::async, [&serial = Port(), line = line_] {
        uint8_t byte = 0;
        size_t got = 0;
        return serial.Read(line, &byte, 1, got);
    });
    ASSERT_EQ(std::future_status::ready, read.wait_for(kHangGuard)) << "a read was not ended";
    EXPECT_EQ(port::ReadResult::kFailed, read.get());
}

// No InterruptWaits comes first, so Close has to wake the waiting thread by itself. Both futures
// are awaited with a bound, which turns a deadlock between the two calls into a failed assertion.
TEST_P(SerialPortContract, CloseEndsAWaitOnTheLine) {
    std::future<port::WaitResult> waiting = WaitWithoutLimitInBackground();
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(kSettle));
    std::future<void> closed = CloseInBackground();
    ASSERT_EQ(std::future_status::ready, closed.wait_for(kHangGuard)) << "Close hung on the waiting line";
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(kHangGuard));
    EXPECT_EQ(port::WaitResult::kFailed, waiting.get());
}

// A write stuck on a line nobody reads (no write time-out) must not hold up
// Close, nor outlive the line: Close wakes it and it fails.
TEST_P(SerialPortContract, CloseEndsAWriteBlockedOnAFullLine) {
    // The write limit of 0 removes the time-out, so that only Close can end the write.
    SetTimeouts(kReadWaitMs, 0);
    const Bytes flood(1 << 20, 0x55);  // far more than a line buffers
    // Lets the settling time below count from a running thread and not from its launch. It and the
    // flood are declared before the future, so they outlive the thread that refers to them: the
    // future is destroyed first and waits for it.
    std::promise<void> started;
    std::future<bool> written = std::async(std::launch::async, [&, line = line_] {
        started.set_value();
        return Port().Write(line, flood.data(), flood.size());
    });
    started.get_future().wait();
    EXPECT_EQ(std::future_status::timeout, written.wait_for(kSettle)) << "a megabyte went into a line nobody reads";
    std::future<void> closed = CloseInBackground();
    ASSERT_EQ(std::future_status::ready, closed.wait_for(kHangGuard)) << "Close hung behind the write";
    ASSERT_EQ(std::future_status::ready, written.wait_for(kHangGuard));
    EXPECT_FALSE(written.get());
}

// Writes are bounded by the write time-outs: one that cannot finish in time,
// on a line nobody reads, fails once the time is up.
TEST_P(SerialPortContract, WriteThatCannotFinishInItsTimeFails) {
    constexpr uint32_t kLimitMs = 200;
    SetTimeouts(kReadWaitMs, kLimitMs);
    const Bytes flood(1 << 20, 0x55);
    const SteadyClock::time_point start = SteadyClock::now();
    std::future<bool> written =
        std::async(std::launch::async, [&, line = line_] { return Port().Write(line, flood.data(), flood.size()); });
    // Ends a write that ignored its limit. The returned future is dropped at once, and its
    // destructor waits, so this statement lasts until Close has returned.
    if (written.wait_for(kHangGuard) != std::future_status::ready) CloseInBackground();
    ASSERT_EQ(std::future_status::ready, written.wait_for(kHangGuard)) << "the write outlived its time-out";
    EXPECT_FALSE(written.get());
    EXPECT_GE(MsSince(start), kLimitMs - kTickSlackMs);
}

TEST_P(SerialPortContract, AfterCloseEveryCallWithTheHandleFails) {
    // Kept because CloseLine sets line_ to the invalid handle, and the calls below need the value
    // that was once good.
    const port::SerialHandle closed = line_;
    CloseLine();
    const Bytes frame = {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2};
    EXPECT_FALSE(Port().Write(closed, frame.data(), frame.size()));
    uint8_t byte = 0;
    size_t got = 1;
    EXPECT_EQ(port::ReadResult::kFailed, Port().Read(closed, &byte, 1, got));
    EXPECT_EQ(0u, got);
    uint32_t waiting = 0;
    EXPECT_FALSE(Port().InputQueueBytes(closed, waiting));
    EXPECT_FALSE(Port().SetQueueSizes(closed, 2048, 512));
    // Made on the test's own thread without a limit, so it must fail at once.
    EXPECT_EQ(port::WaitResult::kFailed, Port().WaitReadable(closed, port::kWaitNoLimit));
    // These give no result; they must reach nothing and return.
    Port().ConfigureLine(closed);
    Port().ConfigureTimeouts(closed, port::SerialTimeouts{});
    Port().Purge(closed, port::kPurgeRxClear);
    Port().InterruptWaits(closed);
    // Closing twice must have no effect.
    Port().Close(closed);
    EXPECT_EQ(Bytes(), Far().Receive(1, 100)) << "a write with the closed handle reached the line";

    // The line opens again, under a handle never handed out before, and the
    // old one still reaches nothing.
    line_ = environment_->OpenLine();
    ASSERT_NE(port::kInvalidSerialHandle, line_);
    // If the number were handed out again, a thread still holding the old handle would reach the
    // new line.
    EXPECT_NE(closed, line_);
    Port().ConfigureLine(line_);
    EXPECT_FALSE(Port().Write(closed, frame.data(), frame.size()));
    ASSERT_TRUE(Port().Write(line_, frame.data(), frame.size()));
    EXPECT_EQ(frame, Far().Receive(frame.size(), 5000));
}

// The far end goes away. Waits and reads report the dead line, but only
// when their time is up or they are interrupted, so a caller that loops on
// them sleeps instead of spinning; writes fail.
TEST_P(SerialPortContract, HungUpLineFailsWithoutSpinning) {
    ASSERT_TRUE(Far().HangUp());
    constexpr uint32_t kWaitMs = 200;
    SteadyClock::time_point start = SteadyClock::now();
    EXPECT_EQ(port::WaitResult::kFailed, Port().WaitReadable(line_, kWaitMs));
    EXPECT_GE(MsSince(start), kWaitMs - kTickSlackMs) << "the wait on a dead line returned at once";

    SetTimeouts(kWaitMs);
    uint8_t byte = 0;
    size_t got = 1;
    // Restarted, so that the time spent in the wait above does not count for the read.
    start = SteadyClock::now();
    EXPECT_EQ(port::ReadResult::kFailed, Port().Read(line_, &byte, 1, got));
    EXPECT_GE(MsSince(start), kWaitMs - kTickSlackMs) << "the read on a dead line returned at once";
    EXPECT_EQ(0u, got);

    // Without a limit there is no time to run out, so on a dead line the call must sleep until
    // InterruptWaits and only then report the failure.
    std::future<port::WaitResult> waiting = WaitWithoutLimitInBackground();
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(kSettle))
        << "a wait without limit on a dead line returned before it was interrupted";
    Port().InterruptWaits(line_);
    ASSERT_EQ(std::future_status::ready, waiting.wait_for(kHangGuard));
    EXPECT_EQ(port::WaitResult::kFailed, waiting.get());

    const Bytes frame = {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2};
    EXPECT_FALSE(Port().Write(line_, frame.data(), frame.size()));
}

}  // namespace serial_port_contract
