/*
 * Creates a pseudo-terminal pair and moves raw bytes through its master, while the port opens the
 * slave by name. Without a master, sending fails and receiving gives nothing. Hanging up closes
 * only the master; the slave stays held until destruction.
 */
#include "pty_far_end.h"

#include "port/platform_serial_port.h"
#include "port/posix_device_name.h"

#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace serial_port_contract {

namespace port = tqr7300::port;

PtyFarEnd::PtyFarEnd() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) name_ = name;
}

PtyFarEnd::~PtyFarEnd() {
    HangUp();
    if (slave_ >= 0) close(slave_);
}

bool PtyFarEnd::Send(const Bytes& bytes) {
    return master_ >= 0 && write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

Bytes PtyFarEnd::Receive(size_t count, uint32_t limitMs) {
    Bytes got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (master_ >= 0 && got.size() < count && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLIN, 0};
        // Waits in slices of at most 10 ms, so a silent line still gets the deadline checked.
        if (poll(&p, 1, 10) <= 0) continue;
        uint8_t buffer[512];
        // Takes no more than is missing: with count 6 and 4 bytes held, at most 2 are read.
        const ssize_t n = read(master_, buffer, std::min(sizeof(buffer), count - got.size()));
        if (n > 0) got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

bool PtyFarEnd::HangUp() {
    if (master_ < 0) return false;
    close(master_);
    // Keeps the destructor's HangUp from closing the descriptor twice.
    master_ = -1;
    return true;
}

port::SerialHandle PtyFarEnd::OpenThroughPort() const {
    if (name_.empty()) return port::kInvalidSerialHandle;
    return port::PlatformSerialPort().Open(name_.c_str());
}

}  // namespace serial_port_contract
