// A null-modem cable between two pseudo-terminals, for the serial port
// contract under Wine: the port under test opens one end as COM3, the test
// plays the far end on COM4, and a third terminal, COM5, takes commands.
//
//   tqr7300_null_modem --link DIR/com3 [--far-end NAME] [--control NAME]
//
// The far end and control links are made in the folder of --link (names
// com4 and com5 unless given), before the --link itself, so whoever waits for
// that link finds all three. Bytes pass unchanged both ways. Commands, one
// byte each, each answered with its lower-case letter once done:
//   'R'  drop every byte still on its way (a new test starts clean)
//   'H'  hang up the port's end: its terminal is closed under whoever holds
//        it, and a fresh one takes its place at the same link
// Runs until SIGTERM, SIGINT or SIGHUP; then removes its links. Exit status
// 0, 2 for a bad option, 1 when it cannot start.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

// One pseudo-terminal whose slave is reached through a link. The slave is
// kept open here too, so the master never reports a hang-up while the
// program at the other side has the device closed.
struct Terminal {
    int master = -1;
    int slave = -1;
    std::string slaveName;
    std::string link;

    bool Open(const std::string& linkPath) {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
        slaveName = name;
        link = linkPath;
        termios raw{};
        if (tcgetattr(slave, &raw) == 0) {
            cfmakeraw(&raw);
            cfsetispeed(&raw, B115200);
            cfsetospeed(&raw, B115200);
            tcsetattr(slave, TCSANOW, &raw);
        }
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // Replaced at once, never missing: a new link beside it, renamed over.
        const std::string fresh = link + ".new";
        unlink(fresh.c_str());
        return symlink(slaveName.c_str(), fresh.c_str()) == 0 && rename(fresh.c_str(), link.c_str()) == 0;
    }
    void Close() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        master = slave = -1;
    }
    void RemoveLink() const {
        char target[256] = {};
        const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
        if (length > 0 && slaveName == std::string(target, static_cast<size_t>(length))) unlink(link.c_str());
    }
    // Reads and forgets whatever the slave's side has written so far.
    void Drain() const {
        uint8_t buffer[4096];
        while (read(master, buffer, sizeof(buffer)) > 0) {
        }
    }
};

// Bytes on their way from one terminal to the other.
struct Direction {
    Terminal* from;
    Terminal* to;
    std::vector<uint8_t> pending;
    static constexpr size_t kMostPending = 4096;

    short WantFrom() const { return pending.size() < kMostPending ? POLLIN : 0; }
    short WantTo() const { return pending.empty() ? 0 : POLLOUT; }
    void Take() {
        uint8_t buffer[kMostPending];
        const ssize_t got = read(from->master, buffer, kMostPending - pending.size());
        if (got > 0) pending.insert(pending.end(), buffer, buffer + got);
    }
    void Give() {
        const ssize_t put = write(to->master, pending.data(), pending.size());
        if (put > 0) pending.erase(pending.begin(), pending.begin() + put);
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int Usage(const char* problem) {
    fprintf(stderr,
            "tqr7300_null_modem: %s\nusage: tqr7300_null_modem --link DIR/com3 [--far-end NAME] [--control NAME]\n",
            problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string portLink;
    std::string farName = "com4";
    std::string controlName = "com5";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            printf("usage: tqr7300_null_modem --link DIR/com3 [--far-end NAME] [--control NAME]\n");
            return 0;
        }
        if (i + 1 >= argc) return Usage(("missing value for " + option).c_str());
        if (option == "--link") {
            portLink = argv[++i];
        } else if (option == "--far-end") {
            farName = argv[++i];
        } else if (option == "--control") {
            controlName = argv[++i];
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    if (portLink.empty()) return Usage("--link is required");

    signal(SIGTERM, Stop);
    signal(SIGINT, Stop);
    signal(SIGHUP, Stop);
    signal(SIGPIPE, SIG_IGN);

    const std::string folder = FolderOf(portLink);
    Terminal farEnd;
    Terminal control;
    Terminal portEnd;
    if (!farEnd.Open(folder + "/" + farName) || !control.Open(folder + "/" + controlName) || !portEnd.Open(portLink)) {
        fprintf(stderr, "tqr7300_null_modem: cannot make the terminals and links: %s\n", strerror(errno));
        return 1;
    }
    Direction toFar{&portEnd, &farEnd, {}};
    Direction toPort{&farEnd, &portEnd, {}};

    while (!g_stop) {
        pollfd fds[3] = {{portEnd.master, static_cast<short>(toFar.WantFrom() | toPort.WantTo()), 0},
                         {farEnd.master, static_cast<short>(toPort.WantFrom() | toFar.WantTo()), 0},
                         {control.master, POLLIN, 0}};
        if (poll(fds, 3, 200) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents & POLLIN) toFar.Take();
        if (fds[1].revents & POLLIN) toPort.Take();
        if (fds[0].revents & POLLOUT) toPort.Give();
        if (fds[1].revents & POLLOUT) toFar.Give();
        if (fds[2].revents & POLLIN) {
            uint8_t command = 0;
            if (read(control.master, &command, 1) != 1) continue;
            if (command == 'H') {
                portEnd.Close();
                if (!portEnd.Open(portLink)) break;
            } else if (command != 'R') {
                continue;
            }
            portEnd.Drain();
            farEnd.Drain();
            toFar.pending.clear();
            toPort.pending.clear();
            const uint8_t done = static_cast<uint8_t>(command - 'A' + 'a');
            (void)!write(control.master, &done, 1);
        }
    }
    portEnd.RemoveLink();
    farEnd.RemoveLink();
    control.RemoveLink();
    return 0;
}
