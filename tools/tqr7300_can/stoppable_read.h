// Reading the replay's input so that a stop signal ends the wait: a pipe or
// FIFO whose writer stalls must not keep Ctrl-C and SIGTERM waiting.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace tqr7300::tool {

// What a read came to: bytes (count > 0), the end of the input (0), a
// failure (-1, errno says why) or a stop asked for meanwhile (kReadStopped).
constexpr long kReadStopped = -2;

// Reads up to `size` bytes of `fd` into `buffer`, waiting at most a tenth of
// a second at a time and asking `stopped` between two waits.
long ReadUnlessStopped(int fd, char* buffer, size_t size, const std::function<bool()>& stopped);

// Puts `fd` back to its beginning; false when it cannot seek (a pipe).
bool RewindInput(int fd);

}  // namespace tqr7300::tool
