// The serial port contract as tests: what every implementation of
// port::SerialPort does for each of its operations, checked through that
// interface alone, with a far end of the line the test plays.
//
// A port's test program instantiates the suite with an environment that opens
// a line of that port and holds its far end:
//
//   INSTANTIATE_TEST_SUITE_P(Posix, SerialPortContract,
//       ::testing::Values(serial_port_contract::PortUnderTest{"Posix", MakePtyEnvironment}),
//       serial_port_contract::NameOf);
//
// Only the standard library, GoogleTest and port.h are used here, so the same
// cases build for every platform.
#pragma once

#include "port/port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace serial_port_contract {

using Bytes = std::vector<uint8_t>;

// The other end of the line: what the adapter would be.
class FarEnd {
public:
    virtual ~FarEnd() = default;
    // Puts `bytes` on the line towards the port; false when it cannot.
    virtual bool Send(const Bytes& bytes) = 0;
    // What the port wrote: `count` bytes, or fewer when `limitMs` passed first.
    virtual Bytes Receive(size_t count, uint32_t limitMs) = 0;
    // Hangs up: the line is gone for the port, as when a USB adapter is
    // pulled out. False when it cannot.
    virtual bool HangUp() = 0;
};

// One line of the port under test and its far end, for one test.
class Environment {
public:
    virtual ~Environment() = default;
    virtual tqr7300::port::SerialPort& Port() = 0;
    // Opens the line whose far end is Far(), as the library opens its port.
    virtual tqr7300::port::SerialHandle OpenLine() = 0;
    // Tries to open a device that does not exist.
    virtual tqr7300::port::SerialHandle OpenMissingDevice() = 0;
    virtual FarEnd& Far() = 0;
};

struct PortUnderTest {
    std::string name;
    std::function<std::unique_ptr<Environment>()> make;
};

// True once `serial` says exactly `count` bytes wait on `line`; false when
// it says more, or fails, or a guard of seconds (against a hang only) runs out.
bool AwaitQueuedBytes(tqr7300::port::SerialPort& serial, tqr7300::port::SerialHandle line, uint32_t count);

// Whole milliseconds of the steady clock since `start`.
int64_t MsSince(std::chrono::steady_clock::time_point start);

std::string NameOf(const ::testing::TestParamInfo<PortUnderTest>& info);
void PrintTo(const PortUnderTest& port, std::ostream* os);

// Fixture: the line opened, set up as the library sets it up (raw, 115200
// 8N1; reads wait at most kReadWaitMs for their first byte) and both of its
// queues purged before each test; closed after it unless the test closed it.
class SerialPortContract : public ::testing::TestWithParam<PortUnderTest> {
protected:
    void SetUp() override;
    void TearDown() override;

    tqr7300::port::SerialPort& Port() { return environment_->Port(); }
    FarEnd& Far() { return environment_->Far(); }
    // Reads wait at most `readWaitMs` for their first byte; writes end within
    // `writeLimitMs` (0: no limit).
    void SetTimeouts(uint32_t readWaitMs, uint32_t writeLimitMs = kWriteLimitMs);
    // Reads return at once with what is waiting, or with nothing.
    void SetReadsReturnAtOnce();
    // Reads `count` bytes through WaitReadable and Read; fewer when a
    // guard of seconds (against a hang only) runs out or a call fails.
    Bytes ReadThroughPort(size_t count);
    // AwaitQueuedBytes on this test's line.
    bool AwaitQueued(uint32_t count) { return AwaitQueuedBytes(Port(), line_, count); }
    // Closes the line now; TearDown then leaves it alone.
    void CloseLine();
    // WaitReadable without a time limit on another thread.
    std::future<tqr7300::port::WaitResult> WaitWithoutLimitInBackground();
    // Close on another thread; TearDown then leaves the line alone.
    std::future<void> CloseInBackground();

    static constexpr uint32_t kReadWaitMs = 1000;
    static constexpr uint32_t kWriteLimitMs = 2000;

    std::unique_ptr<Environment> environment_;
    tqr7300::port::SerialHandle line_ = tqr7300::port::kInvalidSerialHandle;
};

}  // namespace serial_port_contract
