/*
 * Returns a single name as soon as the caller or the environment gives a non-empty one, and
 * otherwise two spellings of the default port.
 */
#include "adapter_line.h"

namespace tqr7300::can {

std::vector<std::string> PortNamesToTry(const char* requestedPort) {
    if (requestedPort != nullptr && requestedPort[0] != '\0') return {requestedPort};
    const char* chosen = port::EnvironmentValue(kPortVariable);
    if (chosen != nullptr && chosen[0] != '\0') return {chosen};
    const std::string number = std::to_string(kAdapterPortNumber);
    // The plain name, then its device-namespace form.
    return {"COM" + number, "\\\\.\\COM" + number};
}

}  // namespace tqr7300::can
