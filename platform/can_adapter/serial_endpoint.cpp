/*
 * Opens, configures and moves bytes over the emulator's end of the serial line, and keeps a
 * symbolic link pointing at it. Open picks a new pseudo-terminal or an existing device, and both
 * end up raw and non-blocking. Read and Write then fold the system's results into bytes moved,
 * nothing now, or line failed. PlaceLink and RemoveLink stand apart from the class and work on
 * paths alone.
 */
#include "serial_endpoint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tqr7300::can_adapter {
namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Raw 8N1 at 115200 baud: no echo, no line editing, no translation.
bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    // CLOCAL ignores the modem control lines, so a cable without carrier detect still works; CREAD
    // turns the receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// Resetting to -1 makes a repeated Close harmless and keeps a reused descriptor number from being
// closed by mistake.
void CloseQuietly(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

SerialEndpoint::~SerialEndpoint() {
    Close();
}

bool SerialEndpoint::Open(const std::string& device, std::string* error) {
    Close();
    return device.empty() ? OpenPseudoTerminal(error) : OpenDevice(device, error);
}

bool SerialEndpoint::OpenPseudoTerminal(std::string* error) {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd_ < 0) {
        if (error) *error = SystemError("posix_openpt");
        return false;
    }
    char name[256] = {};
    // The slave cannot be opened until it has been granted and unlocked, so these steps come
    // before the open below.
    if (grantpt(fd_) != 0 || unlockpt(fd_) != 0 || ptsname_r(fd_, name, sizeof name) != 0) {
        // The message is built before Close, which may change errno.
        if (error) *error = SystemError("pseudo-terminal set-up");
        Close();
        return false;
    }
    path_ = name;
    slaveKeeper_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Settings made through the master apply to the slave's line; the slave
    // is set as well so no echo ever turns a report back into input.
    if (slaveKeeper_ < 0 || !MakeRaw(fd_) || !MakeRaw(slaveKeeper_)) {
        if (error) *error = SystemError("pseudo-terminal raw mode");
        Close();
        return false;
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool SerialEndpoint::OpenDevice(const std::string& device, std::string* error) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        if (error) *error = SystemError("open " + device);
        return false;
    }
    if (!MakeRaw(fd_)) {
        if (error) *error = SystemError("configure " + device);
        Close();
        return false;
    }
    path_ = device;
    return true;
}

// path_ is kept, so DevicePath still names the last line after a hang-up.
void SerialEndpoint::Close() {
    CloseQuietly(fd_);
    CloseQuietly(slaveKeeper_);
}

ssize_t SerialEndpoint::Read(void* buffer, size_t size) {
    if (fd_ < 0) return -1;
    const ssize_t count = read(fd_, buffer, size);
    // A read of 0 bytes means end of file and falls through to -1, whereas an empty but open line
    // gives EAGAIN and returns 0.
    if (count > 0) return count;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
    return -1;
}

ssize_t SerialEndpoint::Write(const void* bytes, size_t size) {
    if (fd_ < 0) return -1;
    const ssize_t count = write(fd_, bytes, size);
    // The count may be less than size; the caller has to send the rest later.
    if (count >= 0) return count;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return -1;
}

bool PlaceLink(const std::string& link, const std::string& target, std::string* error) {
    struct stat existing {};
    if (lstat(link.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
        if (error) *error = link + " exists and is not a symbolic link";
        return false;
    }
    // Made under a temporary name and renamed over the old one, so a client
    // never finds the link missing while it is being replaced.
    const std::string temporary = link + ".new." + std::to_string(getpid());
    // Clears a leftover from an earlier process with the same ID, since symlink refuses an
    // existing name.
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
        if (error) *error = SystemError("symlink " + temporary);
        return false;
    }
    if (rename(temporary.c_str(), link.c_str()) != 0) {
        if (error) *error = SystemError("rename to " + link);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

void RemoveLink(const std::string& link, const std::string& target) {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) return;
    // readlink adds no terminator, so the length bounds the string. A link that now points
    // elsewhere is left alone.
    if (std::string(buffer.data(), static_cast<size_t>(length)) == target) unlink(link.c_str());
}

}  // namespace tqr7300::can_adapter
