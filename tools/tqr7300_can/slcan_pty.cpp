/*
 * Creates a raw pseudo-terminal with a non-blocking master and can publish it under a chosen path.
 * Open has to succeed before PlaceLink, which links to the path Open stored. If Open fails
 * halfway, the descriptors it already holds stay in the members and the destructor closes them.
 */
#include "slcan_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tqr7300::tool {
namespace {

// Reads errno, so it has to be called before anything else can change it.
std::string Why(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

SlcanPty::~SlcanPty() {
    if (!link_.empty()) {
        char target[PATH_MAX];
        const ssize_t size = readlink(link_.c_str(), target, sizeof(target) - 1);
        // readlink adds no terminating zero, so the string is built from the returned size.
        // Another process may have pointed the link at its own terminal since, and then it must
        // stay.
        if (size >= 0 && std::string(target, static_cast<size_t>(size)) == path_) unlink(link_.c_str());
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
}

bool SlcanPty::Open(std::string* error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return *error = Why("cannot open a pseudo-terminal"), false;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return *error = Why("cannot make the pseudo-terminal usable"), false;
    }
    char name[PATH_MAX];
    if (ptsname_r(master_, name, sizeof(name)) != 0) return *error = Why("cannot name the pseudo-terminal"), false;
    path_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return *error = Why("cannot open " + path_), false;
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) return *error = Why("cannot read the settings of " + path_), false;
    cfmakeraw(&settings);
    if (tcsetattr(slave_, TCSANOW, &settings) != 0) {
        return *error = Why("cannot make " + path_ + " raw"), false;
    }
    // F_SETFL sets the status flags as a group, so O_NONBLOCK is added to the ones read first.
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) != 0) {
        return *error = Why("cannot make the pseudo-terminal non-blocking"), false;
    }
    return true;
}

bool SlcanPty::PlaceLink(const std::string& path, std::string* error) {
    struct stat existing {};
    // lstat looks at the link itself, so a link whose target is gone is still found and replaced.
    if (lstat(path.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            *error = "cannot place the link " + path + ": a file that is not a symbolic link is there";
            return false;
        }
        if (unlink(path.c_str()) != 0) return *error = Why("cannot replace the link " + path), false;
    }
    if (symlink(path_.c_str(), path.c_str()) != 0) return *error = Why("cannot place the link " + path), false;
    link_ = path;
    return true;
}

}  // namespace tqr7300::tool
