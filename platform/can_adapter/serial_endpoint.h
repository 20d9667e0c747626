// The emulator's end of the serial line: a pseudo-terminal it creates, or a
// real serial device it opens (for a null-modem cable to another computer).
#pragma once

#include <sys/types.h>

#include <string>

namespace tqr7300::can_adapter {

class SerialEndpoint {
public:
    SerialEndpoint() = default;
    ~SerialEndpoint();
    SerialEndpoint(const SerialEndpoint&) = delete;
    SerialEndpoint& operator=(const SerialEndpoint&) = delete;

    // Creates a pseudo-terminal when `device` is empty, otherwise opens and
    // configures `device` (115200 baud, 8N1, raw). Non-blocking either way.
    bool Open(const std::string& device, std::string* error);
    // Closes the line. For a pseudo-terminal this is a hang-up: the client's
    // end sees the line drop.
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The path a client opens: the pseudo-terminal's slave or the device.
    const std::string& DevicePath() const { return path_; }

    // Both return the byte count (0: nothing now), or -1 when the line failed.
    ssize_t Read(void* buffer, size_t size);
    ssize_t Write(const void* bytes, size_t size);

private:
    bool OpenPseudoTerminal(std::string* error);
    bool OpenDevice(const std::string& device, std::string* error);

    int fd_ = -1;
    // The emulator's own descriptor of the slave: while it is open the
    // pseudo-terminal does not report a hang-up between two clients.
    int slaveKeeper_ = -1;
    std::string path_;
};

// Points a symbolic link at `link` to `target`, replacing an earlier link
// there (but never a file that is not a link).
bool PlaceLink(const std::string& link, const std::string& target, std::string* error);
// Removes `link` if it is a symbolic link to `target`.
void RemoveLink(const std::string& link, const std::string& target);

}  // namespace tqr7300::can_adapter
