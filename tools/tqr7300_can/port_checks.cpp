/*
 * Checks a serial device around the library's own attempt to open it; on Windows these checks do
 * nothing and report no objection. Elsewhere, closed standard descriptors are filled first, then a
 * device is compared by number with the terminals this process uses, and a trial open turns its
 * errno into words. The two text results share one convention: an empty string means nothing was
 * found against the device.
 */
#include "port_checks.h"

#if defined(_WIN32)

namespace tqr7300::tool {

// The library opens COM3 only and no console is a COM port.
void KeepStandardDescriptorsTaken() {}
std::string PortRefusal(const std::string&) {
    return "";
}
std::string OpenFailureInWords(const std::string&) {
    return "";
}

}  // namespace tqr7300::tool

#else

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tqr7300::tool {
namespace {

// /dev/tty: whichever terminal controls the process that opens it.
constexpr unsigned kTtyMajor = 5;
constexpr unsigned kTtyMinor = 0;

struct DeviceNumber {
    unsigned major;
    unsigned minor;
    bool operator==(const DeviceNumber& other) const { return major == other.major && minor == other.minor; }
};

// The controlling terminal's device number from /proc/self/stat (field 7,
// tty_nr: minor in bits 0-7 and 20-31, major in bits 8-19); none: {0, 0}.
DeviceNumber ControllingTerminal() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    const size_t nameEnd = text.rfind(')');  // the program's name may hold spaces and brackets
    // Also taken when the file could not be read, since the text is then empty.
    if (nameEnd == std::string::npos) return {0, 0};
    std::istringstream fields(text.substr(nameEnd + 1));
    std::string state;
    long long parent = 0, group = 0, session = 0, tty = 0;
    if (!(fields >> state >> parent >> group >> session >> tty)) return {0, 0};
    const auto encoded = static_cast<unsigned long long>(tty);
    // For example, 0x0010882C gives major 0x88 = 136 and minor 0x2C | 0x100 = 300.
    return {static_cast<unsigned>((encoded >> 8) & 0xFFF),
            static_cast<unsigned>((encoded & 0xFF) | ((encoded >> 12) & 0xFFF00))};
}

std::string GroupName(gid_t id) {
    const group* entry = ::getgrgid(id);
    return entry != nullptr ? entry->gr_name : std::to_string(id);
}

std::string PermissionInWords(const std::string& device) {
    struct stat status {};
    // Joining the group helps only if its bits are exactly read and write, as in mode 0660; with
    // 0600 the advice would be useless.
    if (::stat(device.c_str(), &status) != 0 || (status.st_mode & S_IRWXG) != (S_IRGRP | S_IWGRP)) {
        return "no permission to open it";
    }
    const std::string group = GroupName(status.st_gid);
    return "no permission to open it: it is for the group \"" + group + "\" (serial ports usually for \"dialout\"); " +
           "add the user to it (usermod -aG " + group + " USER) and log in again";
}

}  // namespace

void KeepStandardDescriptorsTaken() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open() takes the lowest free descriptor, which is this one.
        const int filled = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        // Differs only when a lower descriptor could not be filled earlier; the stray one is
        // closed.
        if (filled >= 0 && filled != fd) ::close(filled);
    }
}

std::string PortRefusal(const std::string& device) {
    struct stat port {};
    // A missing path or a non-character device is not refused here; OpenFailureInWords has words
    // for those.
    if (::stat(device.c_str(), &port) != 0 || !S_ISCHR(port.st_mode)) return "";
    const DeviceNumber number{major(port.st_rdev), minor(port.st_rdev)};
    bool own = number == DeviceNumber{kTtyMajor, kTtyMinor} || number == ControllingTerminal();
    for (int fd = 0; fd <= 2 && !own; ++fd) {
        struct stat standard {};
        // Comparing device numbers rather than paths also catches a link or second node leading to
        // the same terminal.
        own = ::isatty(fd) == 1 && ::fstat(fd, &standard) == 0 && standard.st_rdev == port.st_rdev;
    }
    if (!own) return "";
    return device + " is this program's own terminal, not the adapter's serial line";
}

std::string OpenFailureInWords(const std::string& device) {
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps the
    // open from waiting for a carrier signal.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const bool terminal = ::isatty(fd) == 1;
        ::close(fd);
        return terminal ? "" : "it is not a terminal device";
    }
    // errno is still the one open() set, as no other call comes between.
    switch (errno) {
        case ENOENT:
            return "it does not exist";
        case EACCES:
        case EPERM:
            return PermissionInWords(device);
        case EBUSY:
            return "it is in use by another program";
        case ENXIO:
        case ENODEV:
            return "no device is behind it";
        default:
            return std::strerror(errno);
    }
}

}  // namespace tqr7300::tool

#endif
