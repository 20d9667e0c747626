// What the tool finds out about a serial device itself, before and after
// the library tries it: the library's Connect says only "cannot be opened".
#pragma once

#include <string>

namespace tqr7300::tool {

// Fills each of the descriptors 0-2 that is closed with the null device,
// opened the other way round (standard output read-only), so that writing
// to it still fails as on a closed descriptor, and the adapter's port can
// never become the program's standard output.
void KeepStandardDescriptorsTaken();

// Why `device` must not be used as the adapter's port, or "" when it may:
// the program's own terminal (its controlling terminal, or the terminal of
// its standard input, output or error) would get binary requests and be
// switched to 115200 baud, raw.
std::string PortRefusal(const std::string& device);

// Why `device` cannot be opened, found by opening it the way the library
// does: "it does not exist", "no permission to open it ...", "it is in use
// by another program", "it is not a terminal device", ...; "" when it opens.
std::string OpenFailureInWords(const std::string& device);

}  // namespace tqr7300::tool
