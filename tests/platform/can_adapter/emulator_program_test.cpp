// The command-line program: prints its device, places and removes its link,
// takes control commands, floods after the first request, stops on SIGTERM.
#include "model_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// Runs the built emulator as a child process and talks to it from outside, through its standard
// output, its pseudo-terminal, its control FIFO and signals. EmulatorProgram owns the child and
// the read end of its output pipe; Converse plays the serial client and WriteLine the operator.
// The tests read the first output line before using the link or the FIFO, as that line shows that
// the program is up. Exit statuses and the files left behind are checked after StopWith has reaped
// the child. posix_spawn gets this variable so the child inherits the environment.
extern char** environ;

namespace tqr7300::can_adapter {
namespace {

using testing::Hex;
using testing::ToHex;

// Owns one child process and the read end of its output pipe. A pid_ of -1 means there is no child
// left to signal or reap.
class EmulatorProgram {
public:
    explicit EmulatorProgram(std::vector<std::string> arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        // By convention argv[0] is the program path, and it is also the path handed to posix_spawn
        // below.
        arguments.insert(arguments.begin(), TQR7300_EMULATOR_PROGRAM);
        std::vector<char*> argv;
        // The pointers refer into the strings of arguments, so the vector must not change between
        // here and the spawn. argv itself needs the closing null pointer.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its copy of the write end. Otherwise the pipe would stay open after the
        // child exits, and FirstLine would wait out its time limit instead of seeing end of file.
        close(out[1]);
        stdout_ = out[0];
    }

    ~EmulatorProgram() {
        if (pid_ > 0) {
            // A test that fails early leaves the child running. SIGKILL can't be caught, so the
            // wait that follows ends and no zombie remains.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) close(stdout_);
    }

    // The first line on standard output, within `timeoutMs`.
    std::string FirstLine(int timeoutMs) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd fd{stdout_, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is checked again even when the child
            // prints nothing.
            if (poll(&fd, 1, 50) <= 0) continue;
            char c;
            // Reads one byte at a time so nothing after the newline is consumed. End of file or an
            // error ends the loop and returns what has arrived so far.
            if (read(stdout_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }

    // Sends `signal` and returns the exit status, or -1 if it did not end in 3 s.
    int StopWith(int signal) {
        kill(pid_, signal);
        // 300 rounds of 10 ms make the 3 s limit. WNOHANG keeps each waitpid from blocking.
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child is reaped and its process id may be reused, so the destructor must not
                // signal it.
                pid_ = -1;
                // Death by a signal is reported as 128 plus its number, as shells do: SIGTERM (15)
                // would give 143, distinct from the clean exit status 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }

    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

// A raw client on the device; reads what arrives within a time limit.
Bytes Converse(const std::string& device, const Bytes& request, size_t expected, int timeoutMs = 2000) {
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
    const int fd = open(device.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) return {};
    termios settings{};
    tcgetattr(fd, &settings);
    // Raw mode turns off echo, line buffering and character translation, which would alter or hold
    // back binary frames.
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
    Bytes received;
    if (write(fd, request.data(), request.size()) == ssize_t(request.size())) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (received.size() < expected && std::chrono::steady_clock::now() < deadline) {
            pollfd poller{fd, POLLIN, 0};
            if (poll(&poller, 1, 20) <= 0) continue;
            uint8_t buffer[512];
            // Never reads beyond the expected count, so surplus bytes don't show up in the result.
            // A short reply comes back as it is once the time limit has passed.
            const ssize_t n = read(fd, buffer, std::min(sizeof buffer, expected - received.size()));
            if (n <= 0) break;
            received.insert(received.end(), buffer, buffer + n);
        }
    }
    close(fd);
    return received;
}

bool WriteLine(const std::string& fifo, const std::string& line) {
    // With O_NONBLOCK, opening a FIFO for writing fails at once when no process has it open for
    // reading, instead of hanging the test.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const std::string text = line + "\n";
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return written;
}

// The process id keeps test runs that go on at the same time from sharing a path.
std::string TempPath(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid());
}

TEST(EmulatorProgram, PrintsTheDeviceKeepsTheLinkAndCleansUpOnSigterm) {
    const std::string link = TempPath("prog-com3-");
    const std::string control = TempPath("prog-ctl-");
    EmulatorProgram program({"--link", link, "--control", control, "--no-traffic"});
    ASSERT_TRUE(program.Started());
    const std::string device = program.FirstLine(3000);
    ASSERT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
    char target[256] = {};
    // readlink adds no terminator. The zeroed array and the size reduced by one leave a zero byte
    // at the end.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(device, target);
    struct stat info {};
    ASSERT_EQ(stat(control.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    EXPECT_EQ(ToHex(Converse(link, Hex("F1 06 02 01 62 F2"), 7)), "F1 06 02 01 00 B0 F2");
    ASSERT_TRUE(WriteLine(control, "error-byte 0x30"));
    ASSERT_TRUE(WriteLine(control, "fault negative 1"));
    // The FIFO and the serial line are separate channels with no order between them, so the
    // commands get 100 ms to take effect before the next request.
    usleep(100000);
    // The one-shot fault turns the acknowledgement 01 into 00 and is used up by it. The query
    // after it therefore gets a normal reply carrying the error byte 0x30 set above.
    EXPECT_EQ(ToHex(Converse(link, Hex("F1 06 03 01 09 C8 F2"), 7)), "F1 06 03 01 00 F6 F2");
    EXPECT_EQ(ToHex(Converse(link, Hex("F1 06 02 01 62 F2"), 7)), "F1 06 02 01 30 B2 F2");

    EXPECT_EQ(program.StopWith(SIGTERM), 0);
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "link removed";
    EXPECT_NE(access(control.c_str(), F_OK), 0) << "control FIFO removed";
}

TEST(EmulatorProgram, QuitOnTheControlFifoEndsIt) {
    const std::string control = TempPath("prog-quit-");
    EmulatorProgram program({"--control", control, "--no-traffic"});
    ASSERT_FALSE(program.FirstLine(3000).empty());
    ASSERT_TRUE(WriteLine(control, "quit"));
    // Signal 0 delivers nothing, so the exit status 0 has to come from the quit command.
    EXPECT_EQ(program.StopWith(0), 0) << "signal 0 only waits";
}

// A FIFO made beforehand (by a script that drives several runs) is used for
// commands and still there after the program has ended.
TEST(EmulatorProgram, KeepsAControlFifoItDidNotCreate) {
    const std::string control = TempPath("prog-own-ctl-");
    ASSERT_EQ(mkfifo(control.c_str(), 0600), 0);
    {
        EmulatorProgram program({"--control", control, "--no-traffic"});
        ASSERT_FALSE(program.FirstLine(3000).empty());
        ASSERT_TRUE(WriteLine(control, "quit"));
        EXPECT_EQ(program.StopWith(0), 0) << "the command arrived through the existing FIFO";
    }
    struct stat info {};
    EXPECT_EQ(stat(control.c_str(), &info), 0) << "the FIFO is still there";
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    unlink(control.c_str());
}

// Another emulator made a FIFO of its own at the same path after this one's
// was removed: the first one, ending, leaves the newer FIFO in place.
TEST(EmulatorProgram, LeavesAControlFifoMadeByAnotherAfterItsOwn) {
    const std::string control = TempPath("prog-replaced-ctl-");
    EmulatorProgram program({"--control", control, "--no-traffic"});
    ASSERT_FALSE(program.FirstLine(3000).empty());
    // Only the name goes away here; the emulator may still hold the old FIFO open. The mkfifo
    // below puts a different one under the same path.
    ASSERT_EQ(unlink(control.c_str()), 0);
    ASSERT_EQ(mkfifo(control.c_str(), 0600), 0);
    struct stat newer {};
    ASSERT_EQ(stat(control.c_str(), &newer), 0);
    EXPECT_EQ(program.StopWith(SIGTERM), 0);
    struct stat after {};
    EXPECT_EQ(stat(control.c_str(), &after), 0) << "the newer FIFO is still there";
    // Equal inode numbers show that the same FIFO is still there, not one recreated under that
    // name.
    EXPECT_EQ(after.st_ino, newer.st_ino);
    unlink(control.c_str());
}

TEST(EmulatorProgram, FloodStartsAfterTheFirstRequest) {
    EmulatorProgram program({"--no-traffic", "--flood", "3"});
    const std::string device = program.FirstLine(3000);
    ASSERT_FALSE(device.empty());
    // The acknowledgement, then reports 0, 1, 2 of identifier 0x100.
    const Bytes line = Converse(device, Hex("F1 06 03 01 0F 4E F2"), 7 + 3 * 21, 3000);
    ASSERT_GE(line.size(), 7u);
    EXPECT_EQ(ToHex(Bytes(line.begin(), line.begin() + 7)), "F1 06 03 01 01 AC F2");
    can::FrameCollector collector;
    std::vector<uint32_t> sequence;
    // Starts behind the 7 bytes of the acknowledgement. Events other than a complete frame only
    // mean that more bytes are needed.
    for (size_t i = 7; i < line.size(); ++i) {
        if (collector.Feed(line[i]) != can::FrameCollector::Event::kFrameComplete) continue;
        can::DecodedFrame frame;
        ASSERT_EQ(can::DecodeBody(collector.Body(), collector.BodyLength(), frame), can::kFrameDecoded);
        ASSERT_EQ(frame.command, can::kCommandReport);
        // The first data byte after the report header is the low byte of the flood's counter,
        // enough for the values 0 to 2.
        sequence.push_back(frame.Data()[can::kReportHeaderLength]);
    }
    EXPECT_EQ(sequence, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(program.StopWith(SIGINT), 0);
}

TEST(EmulatorProgram, BadOptionExitsWithUsage) {
    EmulatorProgram program({"--speed", "99"});
    ASSERT_TRUE(program.Started());
    EXPECT_TRUE(program.FirstLine(2000).empty()) << "no device line";
    // A bad option ends the program with status 2 by itself; signal 0 only waits for that.
    EXPECT_EQ(program.StopWith(0), 2);
}

}  // namespace
}  // namespace tqr7300::can_adapter
