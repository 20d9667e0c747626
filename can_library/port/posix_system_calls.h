// The system calls the POSIX port makes on a serial line, each reached
// through a replaceable pointer whose default is the real call. Only tests
// replace them, to make one call fail on purpose on a real terminal (EINTR,
// EAGAIN, a short write, EIO) and check what the port makes of it. Not part
// of port.h nor of the library's exports.
//
// Replace entries only while no operation runs on a line: the port reads the
// table without a lock.
#pragma once

#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

namespace tqr7300::port {

struct PosixSystemCalls {
    int (*open)(const char* path, int flags);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* bytes, size_t count);
    int (*poll)(pollfd* fds, nfds_t count, int timeoutMs);
    int (*isatty)(int fd);
    int (*tcgetattr)(int fd, termios* settings);
    int (*tcsetattr)(int fd, int when, const termios* settings);
    int (*tcflush)(int fd, int queues);
    // `argument` is the request's pointer, or nullptr for a request without one.
    int (*ioctl)(int fd, unsigned long request, void* argument);
    int (*fcntl)(int fd, int command, int argument);
    int (*pipe2)(int ends[2], int flags);
    int (*fstat)(int fd, struct stat* status);
    int (*flock)(int fd, int operation);
};

// The table the POSIX port calls through; a test assigns an entry to replace it.
PosixSystemCalls& SystemCalls();
// The real calls, for a replacement that fails only sometimes.
const PosixSystemCalls& RealSystemCalls();
// Puts the real call back into every entry.
void RestoreSystemCalls();

}  // namespace tqr7300::port
