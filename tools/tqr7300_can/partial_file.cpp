#include "partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <share.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tqr7300::tool {
namespace {

namespace fs = std::filesystem;

// Links followed before a chain counts as a loop (the system's own limit).
constexpr int kMaxLinksFollowed = 40;

std::string InUse(const std::string& logPath, const std::string& path) {
    return "the log file " + logPath + " is in use: another program is writing it (" + path + " is locked)";
}

}  // namespace

#if defined(_WIN32)

std::FILE* ClaimPartialFile(const std::string& path, const std::string& logPath, std::string* error) {
    // Denying every other opener is Windows' lock: a second run cannot open
    // the file while this one has it.
    int fd = -1;
    errno_t failed =
        _sopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (failed == EEXIST) {
        failed = _sopen_s(&fd, path.c_str(), _O_WRONLY | _O_TRUNC | _O_TEXT, _SH_DENYRW, _S_IREAD | _S_IWRITE);
        if (failed == EACCES) {
            *error = InUse(logPath, path);
            return nullptr;
        }
    }
    if (failed != 0) {
        *error = "cannot write the log file " + logPath + ": " + std::strerror(failed);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "w");
    if (file == nullptr) _close(fd);
    return file;
}

bool MayWriteFile(const std::string& path) {
    return _access(path.c_str(), 2) == 0;
}

bool MayCreateIn(const std::string& folder) {
    return _access(folder.empty() ? "." : folder.c_str(), 2) == 0;
}

#else

std::FILE* ClaimPartialFile(const std::string& path, const std::string& logPath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::FILE* {
        *error = why;
        return nullptr;
    };
    auto cannot = [&](int number) {
        return fail("cannot write the log file " + logPath + ": " + std::strerror(number));
    };
    // A few rounds: a partial file that disappears or is replaced between
    // two steps is looked at again.
    for (int round = 0; round < 3; ++round) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                // Opened by another run in the instant after it was made.
                ::close(fd);
                return fail(InUse(logPath, path));
            }
            return ::fdopen(fd, "w");
        }
        if (errno != EEXIST) return cannot(errno);
        // There already: a run's that is still writing, or one that was
        // killed. Opened without following a link or waiting on a FIFO.
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;
        if (fd < 0 && errno == ELOOP) {
            return fail("the log's temporary file " + path + " is a symbolic link; it is not followed (remove it)");
        }
        if (fd < 0) return cannot(errno);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            return fail("the log's temporary file " + path +
                        " is not a file of this user's; it is left alone (remove it)");
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int number = errno;
            ::close(fd);
            if (number == EWOULDBLOCK) return fail(InUse(logPath, path));
            return cannot(number);
        }
        // Every rename and removal of a partial file happens under its lock:
        // holding the lock, the name still leads to this file, or it was
        // completed or removed before the lock was had.
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            const int number = errno;
            ::close(fd);
            return cannot(number);
        }
        return ::fdopen(fd, "w");
    }
    return fail(InUse(logPath, path));
}

bool MayWriteFile(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool MayCreateIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

#endif

std::string FollowLinks(const std::string& path) {
    fs::path current = path;
    std::error_code error;
    for (int followed = 0; followed < kMaxLinksFollowed && fs::is_symlink(fs::symlink_status(current, error));
         ++followed) {
        const fs::path target = fs::read_symlink(current, error);
        if (error) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

}  // namespace tqr7300::tool
