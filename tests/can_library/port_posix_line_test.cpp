// The POSIX port's descriptors and the settings it gives back, on a real
// pseudo-terminal. Its waits, their interruption and a hung-up line are
// checked by the serial port contract (serial_port_contract.cpp).
#include "port/platform_serial_port.h"
#include "port/port.h"
#include "port/posix_device_name.h"
#include "pty_far_end.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace tqr7300::test {
namespace {

using serial_port_contract::PtyFarEnd;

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

// A program started with standard output closed: the line must not take
// descriptor 1, or the program's output would go to the adapter.
TEST(PosixLineDescriptors, NeverTheStandardStreamsAndClosedOnExec) {
    PtyFarEnd pty;
    ASSERT_TRUE(pty.Ok());
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    ASSERT_GE(savedStdout, 0);
    close(STDOUT_FILENO);
    const port::SerialHandle handle = pty.OpenThroughPort();
    const bool stdoutStillClosed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
    const std::vector<int> onLine = DescriptorsOn(pty.SlaveName());
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);

    ASSERT_NE(port::kInvalidSerialHandle, handle);
    EXPECT_TRUE(stdoutStillClosed) << "the port took descriptor 1";
    // The test's own slave descriptor and the port's.
    ASSERT_EQ(2u, onLine.size());
    for (const int fd : onLine) {
        EXPECT_GT(fd, STDERR_FILENO);
        if (fd != pty.SlaveFd()) {
            EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC) << "not closed on exec";
        }
    }
    Serial().Close(handle);
}

// The line is handed back as it was found: a terminal someone typed on must
// not stay raw at 115200 baud. Echo stays off: a device still sending would
// get its own bytes back.
TEST(PosixLineSettings, PutBackWhenTheLineCloses) {
    PtyFarEnd pty;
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
