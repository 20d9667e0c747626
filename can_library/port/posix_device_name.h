// Which device the POSIX port opens for a Windows-style port name.
#pragma once

#include <string>

namespace tqr7300::port {

// "COMn" and "\\.\COMn" map to /dev/ttyS<n-1>, the convention Wine uses too;
// any other name is taken as a device path.
std::string DeviceNameForPort(const char* name);

}  // namespace tqr7300::port
