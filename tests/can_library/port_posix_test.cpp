// The POSIX port on a real pseudo-terminal, and the library over it: the line
// settings, the device name mapping, handles of closed lines, what is not a
// terminal, and an adapter that hangs up. What every port does is checked by
// the serial port contract (serial_port_contract.cpp).
#include "adapter_line.h"
#include "can_library.h"
#include "fake_serial_port.h"
#include "library_fixture.h"
#include "port/platform_serial_port.h"
#include "port/port.h"
#include "port/posix_device_name.h"
#include "pty_far_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace tqr7300::test {
namespace {

using Clock = std::chrono::steady_clock;
// Reads that return at once with what is waiting, writes bounded as the
// library's.
constexpr port::SerialTimeouts ReturnAtOnce() {
    port::SerialTimeouts timeouts = can::kAdapterLineTimeouts;
    timeouts.readInterval = 0xFFFFFFFFu;
    timeouts.readTotalMultiplier = 0;
    timeouts.readTotalConstant = 0;
    return timeouts;
}
constexpr port::SerialTimeouts kReturnAtOnce = ReturnAtOnce();

// A pseudo-terminal whose slave the port opens (through TQR7300_CAN_PORT)
// and whose master plays the adapter.
using Pty = serial_port_contract::PtyFarEnd;
// How long the adapter side waits for what the port writes.
constexpr uint32_t kReceiveLimitMs = 2000;

class ScopedPortVariable {
public:
    explicit ScopedPortVariable(const std::string& value) { setenv("TQR7300_CAN_PORT", value.c_str(), 1); }
    ~ScopedPortVariable() { unsetenv("TQR7300_CAN_PORT"); }
};

// One byte through the port's read.
port::ReadResult ReadOne(port::SerialPort& serial, port::SerialHandle handle, uint8_t& byte) {
    size_t got = 0;
    return serial.Read(handle, &byte, 1, got);
}

// Opens the pty's terminal through the port by its name, as the library
// opens a named port, and configures the line with `timeouts`.
port::SerialHandle OpenConfigured(const Pty& pty, const port::SerialTimeouts& timeouts) {
    port::SerialPort& serial = port::PlatformSerialPort();
    const port::SerialHandle handle = serial.Open(pty.SlaveName().c_str());
    if (handle == port::kInvalidSerialHandle) return handle;
    serial.ConfigureLine(handle);
    serial.ConfigureTimeouts(handle, timeouts);
    return handle;
}

TEST(PortNames, ComNamesMapToTtyS) {
    EXPECT_EQ("/dev/ttyS2", port::DeviceNameForPort("COM3"));
    EXPECT_EQ("/dev/ttyS2", port::DeviceNameForPort("\\\\.\\COM3"));
    EXPECT_EQ("/dev/ttyS0", port::DeviceNameForPort("COM1"));
    EXPECT_EQ("/dev/ttyS11", port::DeviceNameForPort("com12"));
    EXPECT_EQ("COM0", port::DeviceNameForPort("COM0"));
    EXPECT_EQ("COM3x", port::DeviceNameForPort("COM3x"));
    EXPECT_EQ("/dev/ttyUSB0", port::DeviceNameForPort("/dev/ttyUSB0"));
}

TEST(PortNames, TheEnvironmentDoesNotRenameAPort) {
    ScopedPortVariable variable("/dev/pts/99");
    EXPECT_EQ("/dev/ttyS2", port::DeviceNameForPort("COM3"));
    EXPECT_EQ("/dev/ttyUSB0", port::DeviceNameForPort("/dev/ttyUSB0"));
}

TEST(PosixPort, ConfiguresTheLineRaw115200EightNOne) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    port::SerialPort& serial = port::PlatformSerialPort();
    const port::SerialHandle handle = serial.Open(pty.SlaveName().c_str());
    ASSERT_NE(port::kInvalidSerialHandle, handle);
    serial.ConfigureLine(handle);

    termios line{};
    ASSERT_EQ(0, tcgetattr(pty.SlaveFd(), &line));
    EXPECT_EQ(B115200, cfgetospeed(&line));
    EXPECT_EQ(B115200, cfgetispeed(&line));
    EXPECT_EQ(static_cast<tcflag_t>(CS8), line.c_cflag & CSIZE);
    EXPECT_EQ(0u, line.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_NE(0u, line.c_cflag & CLOCAL);
    EXPECT_NE(0u, line.c_cflag & CREAD);
    EXPECT_EQ(0u, line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_EQ(0u, line.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP | INPCK));
    EXPECT_EQ(0u, line.c_oflag & OPOST);
    serial.Close(handle);
}

// A request that kept the handle of a line closed meanwhile must reach
// nothing, even when the next line opened gets the same descriptor number.
TEST(PosixPort, HandleOfAClosedLineIsNeverReusedAndReachesNothing) {
    Pty first;
    Pty second;
    ASSERT_TRUE(first.Ok() && second.Ok());
    port::SerialPort& serial = port::PlatformSerialPort();
    const port::SerialHandle closed = OpenConfigured(first, kReturnAtOnce);
    ASSERT_NE(port::kInvalidSerialHandle, closed);
    serial.Close(closed);
    const port::SerialHandle open = OpenConfigured(second, kReturnAtOnce);
    ASSERT_NE(port::kInvalidSerialHandle, open);
    EXPECT_NE(closed, open);

    const Bytes frame = {0xF1, 0x06, 0x03, 0x01, 0x03, 0x00, 0xF2};
    EXPECT_FALSE(serial.Write(closed, frame.data(), frame.size()));
    uint32_t waiting = 0;
    EXPECT_FALSE(serial.InputQueueBytes(closed, waiting));
    uint8_t byte = 0;
    ASSERT_TRUE(second.Send({0x55}));
    ASSERT_TRUE(serial_port_contract::AwaitQueuedBytes(serial, open, 1));
    EXPECT_EQ(port::ReadResult::kFailed, ReadOne(serial, closed, byte));
    serial.Purge(closed, port::kPurgeRxClear);
    EXPECT_TRUE(serial_port_contract::AwaitQueuedBytes(serial, open, 1))
        << "a purge with the old handle emptied the new line";
    serial.Close(closed);  // closing twice touches nothing either

    EXPECT_TRUE(serial.Write(open, frame.data(), frame.size()));
    EXPECT_EQ(frame, second.Receive(frame.size(), kReceiveLimitMs));
    serial.Close(open);
}

// Only a terminal is a serial line: anything else is refused before a byte
// is written into it, and the refusal says why.
struct NotATerminal {
    const char* name;
    std::string (*make)(const std::string& folder);  // the path to open
};

std::string MakeRegularFile(const std::string& folder) {
    const std::string path = folder + "/plain";
    FILE* file = fopen(path.c_str(), "w");
    if (file != nullptr) {
        fputs("keep", file);
        fclose(file);
    }
    return path;
}

std::string MakeFifo(const std::string& folder) {
    const std::string path = folder + "/fifo";
    mkfifo(path.c_str(), 0600);
    return path;
}

std::string DevNull(const std::string&) {
    return "/dev/null";
}

void PrintTo(const NotATerminal& device, std::ostream* out) {
    *out << device.name;
}

class PosixPortRefuses : public ::testing::TestWithParam<NotATerminal> {};

TEST_P(PosixPortRefuses, WhatIsNotATerminal) {
    char folderTemplate[] = "/tmp/tqr7300_port_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    const std::string path = GetParam().make(folder);
    ScopedPortVariable variable(path);
    // Someone listening on the FIFO, so that what the port might write would
    // stay there to be found.
    const bool fifo = std::string(GetParam().name) == "Fifo";
    const int listener = fifo ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;

    StartTraceCapture();
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_Connect());
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, TQR7300_CAN_SetCANSpeed(3));
    const std::string trace = CapturedTrace();
    StopTraceCapture();
    EXPECT_NE(std::string::npos, trace.find(path + " is not a terminal device")) << trace;

    if (listener >= 0) {
        uint8_t byte = 0;
        EXPECT_GE(0, ::read(listener, &byte, 1)) << "the port wrote into " << path;
        ::close(listener);
    }
    if (std::string(GetParam().name) == "RegularFile") {
        FILE* file = fopen(path.c_str(), "r");
        ASSERT_NE(nullptr, file);
        char text[16] = {};
        EXPECT_EQ(4u, fread(text, 1, sizeof(text), file));
        EXPECT_STREQ("keep", text);
        fclose(file);
    }
    // Only what the test made in its own folder goes: unlinking /dev/null
    // as root would leave the whole machine without it.
    if (path.rfind(folder + "/", 0) == 0) unlink(path.c_str());
    rmdir(folder.c_str());
}

INSTANTIATE_TEST_SUITE_P(Devices, PosixPortRefuses,
                         ::testing::Values(NotATerminal{"RegularFile", &MakeRegularFile},
                                           NotATerminal{"Fifo", &MakeFifo}, NotATerminal{"DevNull", &DevNull}),
                         [](const ::testing::TestParamInfo<NotATerminal>& info) { return info.param.name; });

// The library over a pty: the test plays the adapter on the master side.
class LibraryOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty_.Ok());
        variable_ = std::make_unique<ScopedPortVariable>(pty_.SlaveName());
        StartTraceCapture();
    }
    void TearDown() override {
        TQR7300_CAN_Disconnect();
        StopTraceCapture();
    }

    Pty pty_;
    std::unique_ptr<ScopedPortVariable> variable_;
};

TEST_F(LibraryOverPty, RequestAndReportRoundTrip) {
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    std::thread adapter([this] {
        const Bytes request = pty_.Receive(6, kReceiveLimitMs);
        ASSERT_EQ(Bytes({0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}), request);
        EXPECT_TRUE(pty_.Send(ReplyTo(request, {0x20})));
        EXPECT_TRUE(pty_.Send(ReportFrame(ReportData(0x7FF, 0, 0, 2, {0x11, 0xF2}))));
    });
    int32_t code = 0;
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_GetCANErrorCode(&code));
    EXPECT_EQ(3, code);
    CANMessage message{};
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Receive_Wait(&message, 3000));
    EXPECT_EQ(0x7FFu, message.ID);
    EXPECT_EQ(2, message.DLC);
    EXPECT_EQ(0x11, message.Data[0]);
    EXPECT_EQ(0xF2, message.Data[1]);
    adapter.join();
    EXPECT_NE(std::string::npos, CapturedTrace().find("\r\nDecoding=>  06 04 01 ff 07 00 00 00 00 02 11 f2 ba"));
}

// Counts the platform port's reads while passing everything through.
class CountingPort : public port::SerialPort {
public:
    explicit CountingPort(port::SerialPort& inner) : inner_(inner) {}
    port::SerialHandle Open(const char* name) override { return inner_.Open(name); }
    void Close(port::SerialHandle h) override { inner_.Close(h); }
    bool SetQueueSizes(port::SerialHandle h, uint32_t i, uint32_t o) override { return inner_.SetQueueSizes(h, i, o); }
    void ConfigureLine(port::SerialHandle h) override { inner_.ConfigureLine(h); }
    void ConfigureTimeouts(port::SerialHandle h, const port::SerialTimeouts& t) override {
        inner_.ConfigureTimeouts(h, t);
    }
    void Purge(port::SerialHandle h, uint32_t f) override { inner_.Purge(h, f); }
    bool InputQueueBytes(port::SerialHandle h, uint32_t& b) override {
        ++calls;
        return inner_.InputQueueBytes(h, b);
    }
    port::WaitResult WaitReadable(port::SerialHandle h, uint32_t t) override {
        ++calls;
        return inner_.WaitReadable(h, t);
    }
    void InterruptWaits(port::SerialHandle h) override { inner_.InterruptWaits(h); }
    port::ReadResult Read(port::SerialHandle h, uint8_t* b, size_t c, size_t& got) override {
        ++calls;
        const port::ReadResult result = inner_.Read(h, b, c, got);
        bytes += got;
        return result;
    }
    bool Write(port::SerialHandle h, const uint8_t* b, size_t n) override { return inner_.Write(h, b, n); }

    // Waits until `count` bytes have been read; false after a limit that
    // only guards against a hang.
    bool AwaitBytesRead(uint64_t count) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
        while (bytes.load() < count) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::atomic<uint64_t> calls{0};
    std::atomic<uint64_t> bytes{0};

private:
    port::SerialPort& inner_;
};

// The adapter hangs up in the middle of a frame: the receiver keeps calling
// the port only at a bounded rate, Disconnect ends it, and once a device is
// back a new Connect works.
TEST_F(LibraryOverPty, HangUpMidFrameDoesNotSpin) {
    CountingPort counting(port::PlatformSerialPort());
    port::InstallSerialPortForTesting(&counting);
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    ASSERT_TRUE(pty_.Send({0xF1, 0x06, 0x04}));
    // The receiver is in the middle of the frame once it has read all three.
    EXPECT_TRUE(counting.AwaitBytesRead(3)) << "the receiver never read the start of the frame";
    pty_.HangUp();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const uint64_t before = counting.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // The receiver sleeps in its wait on the dead line until Disconnect:
    // a call or two, where a receiver looking every millisecond makes 250.
    EXPECT_LT(counting.calls - before, 5u);
    TQR7300_CAN_Disconnect();
    port::InstallSerialPortForTesting(nullptr);

    Pty back;
    ASSERT_TRUE(back.Ok());
    ScopedPortVariable variable(back.SlaveName());
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_Connect());
    std::thread adapter([&back] {
        const Bytes request = back.Receive(7, kReceiveLimitMs);
        EXPECT_TRUE(back.Send(ReplyTo(request, {0x01})));
    });
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
    adapter.join();
}

}  // namespace
}  // namespace tqr7300::test
