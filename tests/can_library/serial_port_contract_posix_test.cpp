// The serial port contract on the POSIX port, over a pseudo-terminal whose
// master side the test plays as the far end.
#include "port/platform_serial_port.h"
#include "port/posix_device_name.h"
#include "pty_far_end.h"
#include "serial_port_contract.h"

#include <stdlib.h>

#include <memory>

namespace serial_port_contract {
namespace {

namespace port = tqr7300::port;

class PtyEnvironment : public Environment {
public:
    port::SerialPort& Port() override { return port::PlatformSerialPort(); }
    // "\\.\COM3", the name the library opens, with TQR7300_CAN_PORT naming the pty.
    port::SerialHandle OpenLine() override { return far_.OpenThroughPort(); }
    port::SerialHandle OpenMissingDevice() override {
        setenv(port::kPortOverrideVariable, "/nonexistent/tty", 1);
        const port::SerialHandle handle = Port().Open("COM3");
        unsetenv(port::kPortOverrideVariable);
        return handle;
    }
    FarEnd& Far() override { return far_; }

private:
    PtyFarEnd far_;
};

INSTANTIATE_TEST_SUITE_P(Posix, SerialPortContract,
                         ::testing::Values(PortUnderTest{"Posix", [] { return std::make_unique<PtyEnvironment>(); }}),
                         NameOf);

}  // namespace
}  // namespace serial_port_contract
