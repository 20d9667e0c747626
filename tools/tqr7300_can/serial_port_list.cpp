#include "serial_port_list.h"

#include <algorithm>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>

#include <cstring>
#else
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#endif

namespace tqr7300::tool {

#if defined(_WIN32)

namespace {

// COM ports are numbered up to 255.
constexpr unsigned kHighestComPort = 255;

// "COM12" -> 12; 0 for any other name.
unsigned ComNumber(const std::string& name) {
    if (name.size() < 4 || _strnicmp(name.c_str(), "COM", 3) != 0) return 0;
    unsigned number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 100000) return 0;
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return number;
}

// The device behind a DOS device name, "" when there is no such name.
std::string DeviceOf(const std::string& name) {
    char target[1024] = {};
    return QueryDosDeviceA(name.c_str(), target, sizeof(target)) != 0 ? target : "";
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts() {
    // Every DOS device name, NUL-separated; grown until it fits.
    std::vector<char> names(65536);
    DWORD length = 0;
    while ((length = QueryDosDeviceA(nullptr, names.data(), static_cast<DWORD>(names.size()))) == 0 &&
           GetLastError() == ERROR_INSUFFICIENT_BUFFER && names.size() < (1u << 24)) {
        names.resize(names.size() * 2);
    }
    std::vector<SerialPortEntry> ports;
    for (const char* name = names.data(); name < names.data() + length && *name != '\0'; name += strlen(name) + 1) {
        if (ComNumber(name) == 0) continue;
        ports.push_back({"COM" + std::to_string(ComNumber(name)), DeviceOf(name), "serial port"});
    }
    // Names the list above leaves out, asked one by one: Wine lists only the
    // ports it found itself, not those its prefix links to a device. Such a
    // name is opened without asking for any access (no read, no write; one
    // in use by another program answers "access denied", which says it is
    // there too). On Windows every port is in the list, so this finds no more.
    for (unsigned number = 1; number <= kHighestComPort; ++number) {
        const std::string name = "COM" + std::to_string(number);
        std::string device = DeviceOf(name);
        const std::string path = "\\\\.\\" + name;
        if (device.empty()) {
            const HANDLE probe = CreateFileA(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            const DWORD error = GetLastError();
            if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
            if (probe != INVALID_HANDLE_VALUE || error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
                device = path;
            }
        }
        if (!device.empty()) ports.push_back({name, device, "serial port"});
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return ComNumber(a.name) < ComNumber(b.name); });
    ports.erase(std::unique(ports.begin(), ports.end(),
                            [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.name == b.name; }),
                ports.end());
    return ports;
}

std::string OpenableName(const SerialPortEntry& entry) {
    return entry.name;
}

#else

namespace {

namespace fs = std::filesystem;

// The folder that stands for / (tests); "" on a real system.
std::string SystemRoot() {
    const char* root = std::getenv("TQR7300_CAN_SYSTEM_ROOT");
    return root != nullptr ? root : "";
}

std::string FirstLine(const fs::path& file) {
    std::ifstream input(file);
    std::string line;
    std::getline(input, line);
    return line;
}

// The last part of where a sysfs link leads ("usb-serial", "ftdi_sio").
std::string LinkName(const fs::path& link) {
    std::error_code error;
    const fs::path target = fs::read_symlink(link, error);
    return error ? "" : target.filename().string();
}

// A fitted port: the kernel knows a device behind it, and it is not one of
// the placeholder ports (platform serial8250, or a port of type 0, unknown).
bool Fitted(const fs::path& tty) {
    std::error_code error;
    if (!fs::exists(tty / "device", error)) return false;
    if (LinkName(tty / "device" / "subsystem") == "platform") return false;
    return !fs::exists(tty / "type", error) || FirstLine(tty / "type") != "0";
}

// "FT232R USB UART (ftdi_sio)": the USB product name and the driver found
// at the device or above it (the serial core's own drivers, "port" and
// "ctrl" on the serial-base bus, say nothing of the hardware).
std::string Description(const fs::path& tty) {
    std::error_code error;
    std::string product;
    std::string driver;
    fs::path place = fs::canonical(tty / "device", error);
    for (int up = 0; !error && up < 3; ++up, place = place.parent_path()) {
        if (product.empty() && fs::exists(place / "product", error)) product = FirstLine(place / "product");
        const std::string named = fs::read_symlink(place / "driver", error).string();
        if (driver.empty() && !error && named.find("/serial-base/") == std::string::npos) {
            driver = fs::path(named).filename().string();
        }
        error.clear();
    }
    if (product.empty()) return driver.empty() ? "serial" : driver;
    return driver.empty() ? product : product + " (" + driver + ")";
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts() {
    const std::string root = SystemRoot();
    std::error_code error;
    // udev's stable names: /dev/serial/by-id/NAME -> ../../ttyUSB0.
    std::map<std::string, std::string> stableNames;  // device -> by-id name
    for (const auto& entry : fs::directory_iterator(root + "/dev/serial/by-id", error)) {
        // udev's link names the device node itself ("../../ttyUSB0").
        const fs::path device = fs::read_symlink(entry.path(), error);
        if (error) continue;
        const std::string shown = "/dev/" + device.filename().string();
        const std::string name = "/dev/serial/by-id/" + entry.path().filename().string();
        if (!stableNames.count(shown) || name < stableNames[shown]) stableNames[shown] = name;
    }
    std::vector<SerialPortEntry> ports;
    for (const auto& entry : fs::directory_iterator(root + "/sys/class/tty", error)) {
        if (!Fitted(entry.path())) continue;
        const std::string device = "/dev/" + entry.path().filename().string();
        const auto stable = stableNames.find(device);
        ports.push_back({stable != stableNames.end() ? stable->second : device, device, Description(entry.path())});
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.name < b.name; });
    return ports;
}

std::string OpenableName(const SerialPortEntry& entry) {
    return SystemRoot() + entry.name;
}

#endif

}  // namespace tqr7300::tool
