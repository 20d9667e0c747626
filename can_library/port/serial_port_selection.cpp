/*
 * Serves the installed serial port, or the platform's own while none is installed.
 */
#include "port/platform_serial_port.h"
#include "port/port.h"

#include <atomic>

namespace tqr7300::port {
namespace {
std::atomic<SerialPort*> g_installed{nullptr};
}  // namespace

SerialPort& ActiveSerialPort() {
    // Loaded once, so the null test and the dereference use the same pointer.
    SerialPort* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : PlatformSerialPort();
}

void InstallSerialPortForTesting(SerialPort* port) {
    g_installed.store(port, std::memory_order_release);
}

}  // namespace tqr7300::port
