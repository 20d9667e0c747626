// The operating system's serial port, implemented by port_posix.cpp or
// port_win32.cpp. The rest of the library reaches it through
// ActiveSerialPort(), which tests may redirect.
#pragma once

#include "port/port.h"

namespace tqr7300::port {

// Lives until the process ends (never destroyed), so it stays usable from
// the library's own tear-down at unload.
SerialPort& PlatformSerialPort();

}  // namespace tqr7300::port
