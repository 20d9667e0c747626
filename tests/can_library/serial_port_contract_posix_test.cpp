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
    // The pty's terminal by its name, as a host names the adapter's device.
    port::SerialHandle OpenLine() override { return far_.OpenThroughPort(); }
    port::SerialHandle OpenMissingDevice() override { return Port().Open("/nonexistent/tty"); }
    FarEnd& Far() override { return far_; }

private:
    PtyFarEnd far_;
};

INSTANTIATE_TEST_SUITE_P(Posix, SerialPortContract,
                         ::testing::Values(PortUnderTest{"Posix", [] { return std::make_unique<PtyEnvironment>(); }}),
                         NameOf);

}  // namespace
}  // namespace serial_port_contract
