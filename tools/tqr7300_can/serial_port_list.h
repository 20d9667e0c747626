// The serial ports a user would pick the adapter's from, found on the
// system: on Linux the serial devices the kernel knows (USB serial adapters
// under their stable /dev/serial/by-id names; placeholders of ports that are
// not fitted are left out); on Windows the COM ports.
#pragma once

#include <string>
#include <vector>

namespace tqr7300::tool {

struct SerialPortEntry {
    std::string name;         // what to give --port: "/dev/serial/by-id/usb-...", "/dev/ttyS0", "COM7"
    std::string device;       // the device behind it: "/dev/ttyUSB0", "\Device\Serial0"
    std::string description;  // what the system says of it: "FT232R USB UART (ftdi_sio)", "serial"
};

// Sorted by name.
std::vector<SerialPortEntry> ListSerialPorts();

// The name the library is given to open `entry`: its name, or on Linux,
// when TQR7300_CAN_SYSTEM_ROOT stands for / (tests build a system's
// /dev and /sys there), the name under that folder.
std::string OpenableName(const SerialPortEntry& entry);

}  // namespace tqr7300::tool
