// The POSIX port's wait on the line, its interruption, a hung-up line, the
// descriptors it takes and the settings it gives back, on a real
// pseudo-terminal.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "port/platform_serial_port.h"
#include "port/port.h"
#include "port/posix_device_name.h"

namespace tqr7300::test {
namespace {

// A pty pair: the port opens the slave by name, the test plays the far end
// on the master.
class PtyPair {
public:
    PtyPair() {
        char name[128] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) name_ = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0) close(slave_);
    }
    bool Ok() const { return master_ >= 0; }
    int SlaveFd() const { return slave_; }
    const std::string& Name() const { return name_; }
    void Send(uint8_t byte) { ASSERT_EQ(1, write(master_, &byte, 1)); }
    void CloseMaster() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    // Opens the slave through the platform's port, as the library does.
    port::SerialHandle OpenThroughPort() const {
        setenv(port::kPortOverrideVariable, name_.c_str(), 1);
        const port::SerialHandle handle = port::PlatformSerialPort().Open("COM3");
        unsetenv(port::kPortOverrideVariable);
        return handle;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

port::SerialPort& Serial() {
    return port::PlatformSerialPort();
}

// The descriptors of this process open on `path`.
std::vector<int> DescriptorsOn(const std::string& path) {
    std::vector<int> found;
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr) return found;
    while (const dirent* entry = readdir(folder)) {
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
        if (length > 0 && path == std::string(target, static_cast<size_t>(length)))
            found.push_back(atoi(entry->d_name));
    }
    closedir(folder);
    return found;
}

TEST(PosixLineWait, SilentLineTimesOutAndAByteMakesItReadable) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const port::SerialHandle handle = pty.OpenThroughPort();
    ASSERT_NE(port::kInvalidSerialHandle, handle);
    Serial().ConfigureLine(handle);
    EXPECT_EQ(port::WaitResult::kTimeout, Serial().WaitReadable(handle, 20));
    pty.Send(0x5A);
    EXPECT_EQ(port::WaitResult::kReadable, Serial().WaitReadable(handle, port::kWaitNoLimit));
    uint8_t byte = 0;
    size_t got = 0;
    EXPECT_EQ(port::ReadResult::kData, Serial().Read(handle, &byte, 1, got));
    EXPECT_EQ(0x5A, byte);
    Serial().Close(handle);
    EXPECT_EQ(port::WaitResult::kFailed, Serial().WaitReadable(handle, 0));
}

// A wait without limit ends when its waits are interrupted, and every later
// wait, read or blocked write on that line ends at once too.
TEST(PosixLineWait, InterruptionEndsTheWaitNowAndLater) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const port::SerialHandle handle = pty.OpenThroughPort();
    ASSERT_NE(port::kInvalidSerialHandle, handle);
    Serial().ConfigureLine(handle);
    std::future<port::WaitResult> waiting =
        std::async(std::launch::async, [handle] { return Serial().WaitReadable(handle, port::kWaitNoLimit); });
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(20)));
    Serial().InterruptWaits(handle);
    EXPECT_EQ(port::WaitResult::kFailed, waiting.get());
    EXPECT_EQ(port::WaitResult::kFailed, Serial().WaitReadable(handle, port::kWaitNoLimit));
    uint8_t byte = 0;
    size_t got = 0;
    EXPECT_EQ(port::ReadResult::kFailed, Serial().Read(handle, &byte, 1, got));
    Serial().Close(handle);
}

// The far end hangs up: the wait reports the dead line only when its time is
// up (so a caller that loops sleeps), and an interruption still ends it.
TEST(PosixLineWait, HungUpLineIsReportedAfterTheWaitNotAtOnce) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const port::SerialHandle handle = pty.OpenThroughPort();
    ASSERT_NE(port::kInvalidSerialHandle, handle);
    Serial().ConfigureLine(handle);
    pty.CloseMaster();
    EXPECT_EQ(port::WaitResult::kFailed, Serial().WaitReadable(handle, 30));
    std::future<port::WaitResult> waiting =
        std::async(std::launch::async, [handle] { return Serial().WaitReadable(handle, port::kWaitNoLimit); });
    EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(50)))
        << "a wait on a hung-up line returned before it was interrupted";
    Serial().InterruptWaits(handle);
    EXPECT_EQ(port::WaitResult::kFailed, waiting.get());
    Serial().Close(handle);
}

// A program started with standard output closed: the line must not take
// descriptor 1, or the program's output would go to the adapter.
TEST(PosixLineDescriptors, NeverTheStandardStreamsAndClosedOnExec) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    ASSERT_GE(savedStdout, 0);
    close(STDOUT_FILENO);
    const port::SerialHandle handle = pty.OpenThroughPort();
    const bool stdoutStillClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
    const std::vector<int> onLine = DescriptorsOn(pty.Name());
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);

    ASSERT_NE(port::kInvalidSerialHandle, handle);
    EXPECT_TRUE(stdoutStillClosed) << "the port took descriptor 1";
    // The test's own slave descriptor and the port's.
    ASSERT_EQ(2u, onLine.size());
    for (const int fd : onLine) {
        EXPECT_GT(fd, STDERR_FILENO);
        if (fd != pty.SlaveFd()) EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC) << "not closed on exec";
    }
    Serial().Close(handle);
}

// The line is handed back as it was found: a terminal someone typed on must
// not stay raw at 115200 baud. Echo stays off: a device still sending would
// get its own bytes back.
TEST(PosixLineSettings, PutBackWhenTheLineCloses) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    termios before{};
    ASSERT_EQ(0, tcgetattr(pty.SlaveFd(), &before));
    before.c_lflag |= ICANON | ECHO;
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    ASSERT_EQ(0, tcsetattr(pty.SlaveFd(), TCSANOW, &before));

    const port::SerialHandle handle = pty.OpenThroughPort();
    ASSERT_NE(port::kInvalidSerialHandle, handle);
    Serial().ConfigureLine(handle);
    termios during{};
    ASSERT_EQ(0, tcgetattr(pty.SlaveFd(), &during));
    EXPECT_EQ(0u, during.c_lflag & ECHO);
    EXPECT_EQ(B115200, cfgetospeed(&during));

    Serial().Close(handle);
    termios after{};
    ASSERT_EQ(0, tcgetattr(pty.SlaveFd(), &after));
    EXPECT_EQ(static_cast<tcflag_t>(ICANON), after.c_lflag & (ICANON | ECHO));
    EXPECT_EQ(B9600, cfgetospeed(&after));
    EXPECT_EQ(B9600, cfgetispeed(&after));
}

}  // namespace
}  // namespace tqr7300::test
