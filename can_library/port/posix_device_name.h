// Which device the POSIX port opens for a Windows-style port name.
#pragma once

#include <string>

namespace tqr7300::port {

// The environment variable that names the device to open instead of the
// one derived from the port name (an emulator's pty, a USB serial adapter).
constexpr char kPortOverrideVariable[] = "TQR7300_CAN_PORT";

// "COMn" and "\\.\COMn" map to /dev/ttyS<n-1>, the convention Wine uses too;
// any other name is taken as a device path. TQR7300_CAN_PORT, where set and
// not empty, wins over both.
std::string DeviceNameForPort(const char* name);

}  // namespace tqr7300::port
