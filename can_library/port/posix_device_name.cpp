// Which device the POSIX port opens for a Windows-style port name.
#include "port/posix_device_name.h"

#include <strings.h>

#include <cstring>

namespace tqr7300::port {

std::string DeviceNameForPort(const char* name) {
    const char* rest = name;
    if (std::strncmp(rest, "\\\\.\\", 4) == 0) rest += 4;
    if (strncasecmp(rest, "COM", 3) == 0 && rest[3] != '\0') {
        unsigned long number = 0;
        const char* digit = rest + 3;
        for (; *digit >= '0' && *digit <= '9' && number < 100000; ++digit) number = number * 10 + (*digit - '0');
        if (*digit == '\0' && number >= 1) return "/dev/ttyS" + std::to_string(number - 1);
    }
    return name;
}

}  // namespace tqr7300::port
