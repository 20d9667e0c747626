#include "stoppable_read.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#include "stop_signal.h"

namespace tqr7300::tool {

#if defined(_WIN32)

// The console's Ctrl-C handler runs on a thread of its own and the C
// runtime's reads cannot be woken; a regular file never waits, a stalled
// pipe still does (see the manual page).
long ReadUnlessStopped(int fd, char* buffer, size_t size, const std::function<bool()>& stopped) {
    if (stopped && stopped()) return kReadStopped;
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    return _read(fd, buffer, chunk);
}

bool RewindInput(int fd) {
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

#else

long ReadUnlessStopped(int fd, char* buffer, size_t size, const std::function<bool()>& stopped) {
    for (;;) {
        if (stopped && stopped()) return kReadStopped;
        pollfd input{fd, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(kReceiveSliceMs));
        if (ready < 0 && errno != EINTR) return -1;
        if (ready <= 0) continue;  // time up or a signal: look at `stopped` again
        const ssize_t count = ::read(fd, buffer, size);
        if (count >= 0) return static_cast<long>(count);
        if (errno != EINTR && errno != EAGAIN) return -1;
    }
}

bool RewindInput(int fd) {
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

#endif

}  // namespace tqr7300::tool
