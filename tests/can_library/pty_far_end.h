// A pseudo-terminal as the far end of a line of the POSIX port: the port
// opens the slave by name, the test plays the adapter on the master.
#pragma once

#include "port/port.h"
#include "serial_port_contract.h"

#include <string>

namespace serial_port_contract {

class PtyFarEnd : public FarEnd {
public:
    PtyFarEnd();
    ~PtyFarEnd() override;
    PtyFarEnd(const PtyFarEnd&) = delete;
    PtyFarEnd& operator=(const PtyFarEnd&) = delete;

    bool Ok() const { return master_ >= 0; }
    const std::string& SlaveName() const { return name_; }
    // The slave as the test holds it: its settings are the line's.
    int SlaveFd() const { return slave_; }

    bool Send(const Bytes& bytes) override;
    Bytes Receive(size_t count, uint32_t limitMs) override;
    // Closing the master hangs the terminal up, although the slave stays
    // open here (it keeps the pty alive while the port closes and opens it
    // again).
    bool HangUp() override;

    // Opens the slave through the platform's port by its name, as a host
    // names the adapter's device.
    tqr7300::port::SerialHandle OpenThroughPort() const;

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

}  // namespace serial_port_contract
