/*
 * Builds option descriptions whose handlers write straight into the caller's settings. Each
 * handler holds a reference, so the setting must outlive the OptionSpec.
 */
#include "shared_options.h"

#include "bus_settings.h"

namespace tqr7300::tool {

OptionSpec SpeedOption(std::optional<uint32_t>& speedCode) {
    return {"--speed", "RATE", "set the bus speed first (see Speeds)",
            [&speedCode](const std::string& value, std::string* error) {
                // A rate that does not parse also clears a speed set earlier.
                speedCode = ParseSpeed(value);
                if (!speedCode && error) *error = "unknown speed \"" + value + "\" (" + SpeedList() + ")";
                return speedCode.has_value();
            }};
}

OptionSpec LogOption(std::string& path) {
    return {"--log", "FILE", "write a candump log of what arrives (it replaces FILE once complete)",
            [&path](const std::string& value, std::string* error) {
                // The path is overwritten even when the empty value is refused.
                if (value.empty() && error) *error = "--log needs a file name";
                path = value;
                return !value.empty();
            }};
}

OptionSpec AppendOption(bool& append) {
    // The assignment yields true, so the option is also reported as accepted.
    return {"--append", "", "with --log: add to the end of FILE instead of replacing it",
            [&append](const std::string&, std::string*) { return append = true; }};
}

}  // namespace tqr7300::tool
