// The latency the slcan bridge adds: from a report written on the adapter's
// line to the frame's line read on the bridge's pseudo-terminal. This program
// is the adapter's far end itself (the emulator's protocol model, taking no
// time for the line or the bus), so both ends are timed on one clock:
//
//   slcan_bridge_latency [--quick]
//
// Reports go out one at a time with the line idle (2 ms apart); the figure
// is the median and 99th percentile, beside one bare pty crossing for scale
// (the bridge's path crosses two ptys: the adapter's line and the client's).
#include "adapter_frames.h"
#include "adapter_model.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tqr7300::can_adapter;
using Clock = std::chrono::steady_clock;

constexpr int kSpacingMs = 2;

Micros NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "slcan_bridge_latency: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// A pty pair: the master non-blocking, the slave raw and kept open.
struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Die("pty");
        path = ptsname(master);
        slave = open(path.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0) Die("open " + path);
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
};

// The adapter: answers whatever the bridge's library asks.
class FarEnd {
public:
    explicit FarEnd(int line) : line_(line), model_(Settings(), NowMicros()) {}
    int Line() const { return line_; }
    void Serve() {
        uint8_t bytes[4096];
        ssize_t count;
        while ((count = read(line_, bytes, sizeof(bytes))) > 0) {
            model_.ReceiveFromHost(bytes, static_cast<size_t>(count), NowMicros());
        }
        Write(model_.TakeOutput(NowMicros()));
    }
    void Write(const Bytes& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(line_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (errno != EAGAIN && errno != EINTR)
                Die("writing the adapter's line");
        }
    }

private:
    static AdapterSettings Settings() {
        AdapterSettings settings;
        settings.traffic = false;
        settings.instantMedia = true;
        return settings;
    }
    int line_;
    AdapterModel model_;
};

// Reads `fd` until a line ended by `end` is in `buffer` and takes it; serves
// the far end meanwhile.
std::string NextLine(int fd, std::string& buffer, FarEnd& adapter, char lineEnd = '\r') {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (Clock::now() > deadline) Die("no line from the bridge within 5 s");
        const size_t end = buffer.find(lineEnd);
        if (end != std::string::npos) {
            std::string line = buffer.substr(0, end + 1);
            buffer.erase(0, end + 1);
            return line;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {adapter.Line(), POLLIN, 0}};
        if (poll(fds, 2, 5000) <= 0) Die("no line from the bridge");
        if (fds[1].revents & POLLIN) adapter.Serve();
        if (fds[0].revents & POLLIN) {
            char bytes[4096];
            const ssize_t n = read(fd, bytes, sizeof(bytes));
            if (n > 0)
                buffer.append(bytes, static_cast<size_t>(n));
            else if (n == 0 || errno != EAGAIN)
                Die("reading the bridge");
        }
    }
}

// Serves the far end for `ms` milliseconds.
void Idle(FarEnd& adapter, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        pollfd fd{adapter.Line(), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        if (poll(&fd, 1, static_cast<int>(left) + 1) > 0) adapter.Serve();
    }
}

void Print(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: %zu reports, median %.3f ms, 99th percentile %.3f ms\n", what, times.size(),
                times[times.size() / 2], times[times.size() * 99 / 100]);
}

Bytes Report(uint32_t number) {
    BusMessage message;
    message.id = number & kStandardIdMask;
    message.dlc = 8;
    for (int i = 0; i < 8; ++i) message.data[i] = static_cast<uint8_t>(number >> (i % 4 * 8));
    return FrameFor(ReportPayload(message));
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int samples = quick ? 500 : 3000;
    signal(SIGPIPE, SIG_IGN);

    // One bare pty crossing, for scale.
    {
        Pty bare;
        fcntl(bare.slave, F_SETFL, fcntl(bare.slave, F_GETFL) | O_NONBLOCK);
        FarEnd unused(bare.master);
        std::vector<double> times;
        std::string buffer;
        for (int i = 0; i < samples; ++i) {
            const Micros start = NowMicros();
            if (write(bare.master, "t1230\r", 6) != 6) Die("bare pty");
            NextLine(bare.slave, buffer, unused);
            times.push_back((NowMicros() - start) / 1000.0);
        }
        Print("one bare pty crossing (write -> read)", times);
    }

    Pty line;
    FarEnd adapter(line.master);
    int out[2];
    if (pipe(out) != 0) Die("pipe");
    const pid_t bridge = fork();
    if (bridge == 0) {
        dup2(out[1], 1);
        close(out[0]);
        execl(TQR7300_CAN_TOOL_PATH, TQR7300_CAN_TOOL_PATH, "slcan", "--port", line.path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    // The bridge programs the adapter's banks, then prints its pty's path.
    std::string printed;
    std::string path = NextLine(out[0], printed, adapter, '\n');
    path.pop_back();
    const int client = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (client < 0) Die("open " + path);
    std::string received;
    if (write(client, "O\r", 2) != 2 || NextLine(client, received, adapter) != "\r") Die("opening the channel");

    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        Idle(adapter, kSpacingMs);
        const Bytes report = Report(static_cast<uint32_t>(i));
        const Micros start = NowMicros();
        adapter.Write(report);
        const std::string frameLine = NextLine(client, received, adapter);
        times.push_back((NowMicros() - start) / 1000.0);
        if (frameLine[0] != 't') Die("not a frame line: " + frameLine);
    }
    Print("slcan bridge: report on the adapter's line -> its line on the pty", times);

    kill(bridge, SIGTERM);
    int status = 0;
    waitpid(bridge, &status, 0);
    close(client);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
