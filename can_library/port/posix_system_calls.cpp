// The real system calls behind the POSIX port's table.
#include "port/posix_system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tqr7300::port {
namespace {

// Entries are positional and must follow the member order of PosixSystemCalls: close and isatty
// share a signature, so swapping them would still compile. The lambdas give variadic calls such as
// open a fixed signature; open passes no mode, so its flags must not include O_CREAT.
constexpr PosixSystemCalls kRealCalls = {
    [](const char* path, int flags) { return ::open(path, flags); },
    [](int fd) { return ::close(fd); },
    [](int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); },
    [](int fd, const void* bytes, size_t count) { return ::write(fd, bytes, count); },
    [](pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); },
    [](int fd) { return ::isatty(fd); },
    [](int fd, termios* settings) { return ::tcgetattr(fd, settings); },
    [](int fd, int when, const termios* settings) { return ::tcsetattr(fd, when, settings); },
    [](int fd, int queues) { return ::tcflush(fd, queues); },
    [](int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); },
    [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
    [](int ends[2], int flags) { return ::pipe2(ends, flags); },
    [](int fd, struct stat* status) { return ::fstat(fd, status); },
    [](int fd, int operation) { return ::flock(fd, operation); },
};

// A mutable copy, so replacing an entry here leaves kRealCalls intact for delegating and
// restoring.
PosixSystemCalls g_calls = kRealCalls;

}  // namespace

PosixSystemCalls& SystemCalls() {
    return g_calls;
}

const PosixSystemCalls& RealSystemCalls() {
    return kRealCalls;
}

// Overwrites the table in place, so references obtained from SystemCalls() stay valid.
void RestoreSystemCalls() {
    g_calls = kRealCalls;
}

}  // namespace tqr7300::port
