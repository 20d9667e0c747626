// The in-process emulator on a real pseudo-terminal: a client opens the
// device (or the link), exchanges bytes, and sees the line drop and return.
#include "adapter_emulator.h"
#include "model_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tqr7300::can_adapter {
namespace {

using testing::Hex;
using testing::ToHex;

// The process id keeps two runs of the test binary at the same time off each other's files. Within
// one run the name alone tells paths apart, so each test passes its own.
std::string TempPath(const char* name) {
    return (::testing::TempDir() + name + std::to_string(getpid()));
}

// Holds the client's end of the line for as long as the object lives. The destructor closes the
// descriptor, so a test detaches a client by ending the block it is declared in.
class Client {
public:
    explicit Client(const std::string& path) {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY);
        // Raw mode is needed because the frames are binary. In the terminal's default mode input
        // is held back until a newline, echoed to the sender and partly translated, so a
        // seven-byte reply without a newline would not become readable.
        if (fd_ >= 0) {
            termios settings{};
            tcgetattr(fd_, &settings);
            cfmakeraw(&settings);
            tcsetattr(fd_, TCSANOW, &settings);
        }
    }
    ~Client() {
        if (fd_ >= 0) close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    // A short write counts as a failure. So does a failed open, since writing to descriptor -1
    // returns -1, which never equals the size of a request; tests that skip IsOpen() therefore
    // still stop here.
    bool Send(const Bytes& bytes) { return write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }

    // Reads until `count` bytes came or the deadline passed; stops early on hang-up.
    Bytes Receive(size_t count, int timeoutMs, bool* hungUp = nullptr) {
        Bytes bytes;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bytes.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd fd{fd_, POLLIN, 0};
            // Waiting in slices of 20 ms lets the loop look at the deadline again when nothing
            // arrives. A timeout and an interrupted poll are treated alike: go round once more.
            if (poll(&fd, 1, 20) <= 0) continue;
            uint8_t buffer[256];
            // Never asks for more than is still missing, so surplus bytes stay queued for the next
            // call. With count 7 and 3 bytes already in, the limit is 4; with count 1024 it is the
            // 256 bytes of the buffer.
            const ssize_t n = read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
            // POLLHUP is reported even though only POLLIN was asked for. End of file and a read
            // error count as a hang-up too. The break comes before the insert, so the result holds
            // only what earlier passes collected.
            if (n <= 0 || (fd.revents & POLLHUP)) {
                if (hungUp) *hungUp = true;
                break;
            }
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }

private:
    int fd_ = -1;
};

// With the simulated traffic off, the replies are not mixed with periodic reports, and the tests
// can compare the received bytes exactly.
EmulatorOptions Quiet(const std::string& link = {}) {
    EmulatorOptions options;
    options.adapter.traffic = false;
    options.linkPath = link;
    return options;
}

TEST(PtyEmulator, AnswersARequestOnThePseudoTerminal) {
    AdapterEmulator emulator(Quiet());
    std::string error;
    ASSERT_TRUE(emulator.Start(&error)) << error;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test: a result of 0 means the path begins with /dev/pts/.
    EXPECT_EQ(emulator.DevicePath().rfind("/dev/pts/", 0), 0u) << emulator.DevicePath();
    Client client(emulator.DevicePath());
    ASSERT_TRUE(client.IsOpen());
    // The fifth byte, 09, is the speed code being set. The reply carries 01 in that place, and the
    // model's SpeedCode() must be 9 once the reply is here.
    ASSERT_TRUE(client.Send(Hex("F1 06 03 01 09 C8 F2")));
    EXPECT_EQ(ToHex(client.Receive(7, 2000)), "F1 06 03 01 01 AC F2");
    EXPECT_EQ(emulator.WithModel([](const AdapterModel& model) { return model.SpeedCode(); }), 9u);
}

TEST(PtyEmulator, LinkPointsAtTheDeviceAndIsRemovedAtStop) {
    const std::string link = TempPath("com3-");
    {
        AdapterEmulator emulator(Quiet(link));
        ASSERT_TRUE(emulator.Start());
        // readlink() writes no terminating zero. The zeroed array and the one byte held back from
        // the size guarantee one, so the conversion to std::string below ends in time.
        char target[256] = {};
        ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), emulator.DevicePath());
        Client client(link);
        ASSERT_TRUE(client.IsOpen());
        ASSERT_TRUE(client.Send(Hex("F1 06 02 01 62 F2")));
        EXPECT_EQ(ToHex(client.Receive(7, 2000)), "F1 06 02 01 00 B0 F2");
        // Stopped by hand rather than by the destructor, so the link can be checked while the
        // emulator object still exists.
        emulator.Stop();
        EXPECT_NE(access(link.c_str(), F_OK), 0);
    }
}

TEST(PtyEmulator, ServesAGivenSerialDevice) {
    // A pseudo-terminal of the test's own stands in for a serial device: the
    // emulator opens its slave, the test talks through its master.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // Access must be granted and the slave unlocked before anyone opens it; the emulator does that
    // in Start(), further down.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char slave[256] = {};
    ASSERT_EQ(ptsname_r(master, slave, sizeof slave), 0);
    EmulatorOptions options = Quiet();
    options.device = slave;
    AdapterEmulator emulator(options);
    std::string error;
    ASSERT_TRUE(emulator.Start(&error)) << error;
    EXPECT_EQ(emulator.DevicePath(), slave);
    const Bytes request = Hex("F1 06 03 05 01 1A F2");
    ASSERT_EQ(write(master, request.data(), request.size()), ssize_t(request.size()));
    Bytes reply;
    // At most 100 polls of 20 ms, so about two seconds of waiting. The loop ends once the seven
    // bytes of the reply are in; a read may bring more than that, and the comparison below would
    // then show the surplus.
    for (int i = 0; i < 100 && reply.size() < 7; ++i) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0) continue;
        uint8_t buffer[16];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) reply.insert(reply.end(), buffer, buffer + n);
    }
    EXPECT_EQ(ToHex(reply), "F1 06 03 05 01 1A F2");
    // The emulator stops before the master is closed, as closing the master first would hang up
    // the line it is still serving.
    emulator.Stop();
    close(master);
}

TEST(PtyEmulator, RefusesToReplaceAFileThatIsNoLink) {
    const std::string path = TempPath("plain-");
    // Leaves an empty regular file at the path; the descriptor itself is not needed. Start() has
    // to fail on it, and the test removes the file itself at the end.
    close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    AdapterEmulator emulator(Quiet(path));
    std::string error;
    EXPECT_FALSE(emulator.Start(&error));
    EXPECT_NE(error.find("not a symbolic link"), std::string::npos) << error;
    unlink(path.c_str());
}

TEST(PtyEmulator, SilentWhileNoClientIsAttachedThenServesTheNextOne) {
    AdapterEmulator emulator(Quiet());
    ASSERT_TRUE(emulator.Start());
    {
        Client first(emulator.DevicePath());
        ASSERT_TRUE(first.Send(Hex("F1 06 02 01 62 F2")));
        // Only the length matters here, as proof that the first client was served before it closed
        // its end.
        EXPECT_EQ(first.Receive(7, 2000).size(), 7u);
    }
    usleep(50000);  // no client: the emulator's own slave keeps the line up
    // The pause above gives the emulator time to notice the close, so a line that dropped with its
    // last client would show up here.
    EXPECT_TRUE(emulator.IsUp());
    Client second(emulator.DevicePath());
    ASSERT_TRUE(second.Send(Hex("F1 06 03 04 01 CC F2")));
    EXPECT_EQ(ToHex(second.Receive(7, 2000)), "F1 06 03 04 01 CC F2");
}

TEST(PtyEmulator, HangUpFaultDropsTheLineAndItComesBackUnderTheLink) {
    const std::string link = TempPath("com3-hangup-");
    EmulatorOptions options = Quiet(link);
    // The fault is set for one request only: the first one gets a hang-up of 100 ms instead of a
    // reply, and the same request sent again after the line's return is answered normally.
    options.fault = FaultMode::kHangUp;
    options.faultCount = 1;
    options.hangUpMs = 100;
    AdapterEmulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    const std::string firstDevice = emulator.DevicePath();
    {
        Client client(link);
        ASSERT_TRUE(client.Send(Hex("F1 06 02 01 62 F2")));
        bool hungUp = false;
        EXPECT_TRUE(client.Receive(7, 2000, &hungUp).empty());
        // Receive() returns nothing on a plain timeout as well; the flag is what proves that the
        // line really dropped.
        EXPECT_TRUE(hungUp);
    }
    // The first start counts as generation 1, so generation 2 means the line has come back. Only
    // then is the link opened again, because it is absent while the line is down.
    ASSERT_TRUE(emulator.WaitForGeneration(2, 3000));
    Client again(link);
    ASSERT_TRUE(again.IsOpen());
    ASSERT_TRUE(again.Send(Hex("F1 06 02 01 62 F2")));
    EXPECT_EQ(ToHex(again.Receive(7, 2000)), "F1 06 02 01 00 B0 F2");
}

TEST(PtyEmulator, HangUpOnRequestStaysDownUntilRestored) {
    const std::string link = TempPath("com3-restore-");
    AdapterEmulator emulator(Quiet(link));
    ASSERT_TRUE(emulator.Start());
    // A duration of 0 sets no time for the return: the line is still down 100 ms later and comes
    // back only through Restore().
    emulator.HangUp(0);
    EXPECT_FALSE(emulator.IsUp());
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the device is gone while the line is down";
    usleep(100000);
    EXPECT_FALSE(emulator.IsUp());
    emulator.Restore();
    ASSERT_TRUE(emulator.WaitForGeneration(2, 3000));
    Client client(link);
    ASSERT_TRUE(client.Send(Hex("F1 06 03 05 01 1A F2")));
    EXPECT_EQ(ToHex(client.Receive(7, 2000)), "F1 06 03 05 01 1A F2");
}

TEST(PtyEmulator, FloodArrivesCompleteAndInOrder) {
    AdapterEmulator emulator(Quiet());
    ASSERT_TRUE(emulator.Start());
    Client client(emulator.DevicePath());
    // Started only after the client has opened the device and set raw mode, so no report passes
    // through a terminal still in its default mode.
    emulator.StartFlood(300, false);
    // Each report: F1 06 04 01 00 01 00 00 00 00 08 + 8 data + checksum + F2,
    // some bytes escaped; decode the stream and check the sequence.
    can::FrameCollector collector;
    uint32_t expected = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (expected < 300 && std::chrono::steady_clock::now() < deadline) {
        // A block of received bytes may end in the middle of a frame. The collector lives outside
        // the loop and keeps the partial frame until the next block completes it.
        for (uint8_t byte : client.Receive(1024, 50)) {
            if (collector.Feed(byte) != can::FrameCollector::Event::kFrameComplete) continue;
            can::DecodedFrame frame;
            ASSERT_EQ(can::DecodeBody(collector.Body(), collector.BodyLength(), frame), can::kFrameDecoded);
            const uint8_t* data = frame.Data() + can::kReportHeaderLength;
            // The first four data bytes are the sequence number, lowest byte first: 2B 01 00 00 is
            // 43 + 256 = 299, the last one expected. The top byte is widened to unsigned so that
            // the shift cannot reach a sign bit.
            const uint32_t sequence = data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24;
            // Strict equality catches a lost, a repeated and a reordered report alike. A flood
            // that merely ends early is caught by the count after the loop.
            ASSERT_EQ(sequence, expected);
            ++expected;
        }
    }
    EXPECT_EQ(expected, 300u);
}

}  // namespace
}  // namespace tqr7300::can_adapter
