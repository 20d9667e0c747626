// tqr7300_can_adapter_emulator: the emulated CAN adapter as a program, for
// scripts, manual runs of the utility and the Windows build under Wine.
#include "adapter_emulator.h"
#include "emulator_options.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

using namespace tqr7300::can_adapter;

namespace {

// The control FIFO. The program keeps a writing end open itself, so the
// reading end never sees end-of-file between two writers.
class ControlFifo {
public:
    ~ControlFifo() { Close(); }

    bool Open(const std::string& path) {
        path_ = path;
        // A FIFO that was there before belongs to whoever made it (a script
        // that drives several runs, say): use it, but leave it in place.
        created_ = mkfifo(path.c_str(), 0600) == 0;
        if (!created_ && errno != EEXIST) return false;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) return false;
        readFd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        keepFd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (readFd_ < 0 || keepFd_ < 0 || fstat(readFd_, &info) != 0) return false;
        device_ = info.st_dev;
        inode_ = info.st_ino;
        return true;
    }

    int Fd() const { return readFd_; }

    // Complete lines read so far.
    std::vector<std::string> ReadLines() {
        char buffer[512];
        ssize_t count;
        while ((count = read(readFd_, buffer, sizeof buffer)) > 0) partial_.append(buffer, static_cast<size_t>(count));
        std::vector<std::string> lines;
        size_t newline;
        while ((newline = partial_.find('\n')) != std::string::npos) {
            lines.push_back(partial_.substr(0, newline));
            partial_.erase(0, newline + 1);
        }
        return lines;
    }

    void Close() {
        if (readFd_ >= 0) close(readFd_);
        if (keepFd_ >= 0) close(keepFd_);
        // Removed only while the path still names the FIFO made here: another
        // emulator may have made its own there since ours was removed.
        struct stat info {};
        if (created_ && stat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
            unlink(path_.c_str());
        }
        created_ = false;
        readFd_ = keepFd_ = -1;
    }

private:
    std::string path_;
    std::string partial_;
    int readFd_ = -1;
    int keepFd_ = -1;
    bool created_ = false;  // by this process, which then removes it
    dev_t device_ = 0;      // the FIFO opened, to know it again at the end
    ino_t inode_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options;
    std::string error;
    if (!ParseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), ProgramUsage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", ProgramUsage(argv[0]).c_str());
        return 0;
    }

    // SIGINT and SIGTERM are taken through a descriptor, blocked before any
    // thread starts so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    ControlFifo control;
    if (!options.controlPath.empty() && !control.Open(options.controlPath)) {
        std::fprintf(stderr, "cannot create the control FIFO %s\n", options.controlPath.c_str());
        return 1;
    }

    AdapterEmulator emulator(options.emulator);
    if (!emulator.Start(&error)) {
        std::fprintf(stderr, "cannot start: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", emulator.DevicePath().c_str());
    std::fflush(stdout);

    bool running = true;
    while (running) {
        pollfd fds[2] = {{signals, POLLIN, 0}, {control.Fd(), POLLIN, 0}};
        if (poll(fds, control.Fd() >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) break;
        if (control.Fd() >= 0 && (fds[1].revents & POLLIN)) {
            for (const std::string& line : control.ReadLines()) {
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
                const auto command = ParseControlLine(line, &error);
                if (!command) {
                    std::fprintf(stderr, "control: %s\n", error.c_str());
                    continue;
                }
                running = ApplyControlCommand(*command, emulator);
            }
        }
    }
    emulator.Stop();
    control.Close();
    if (signals >= 0) close(signals);
    return 0;
}
