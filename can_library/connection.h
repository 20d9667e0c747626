// Opening and closing one adapter's link: its serial line and the receiver
// thread that reads it.
#pragma once

#include "library_state.h"

#include <cstdint>

namespace tqr7300::can {

// Opens the line on `requestedPort` (nullptr or "": the default port, see
// adapter_line.h) and starts the receiver; a connection already open is
// ended first. Returns TQR7300_CAN_OK, TQR7300_CAN_ERR_PORT,
// TQR7300_CAN_ERR_IN_USE (the device is open on another line of this
// process) or TQR7300_CAN_ERR_THREAD.
int32_t ConnectAdapter(LibraryState& state, const char* requestedPort);

// Stops the receiver (waiting receives return 0), closes the line and
// empties the store. Harmless when not connected.
void DisconnectAdapter(LibraryState& state);

// Stops the receiver and closes the line, if open, without a trace line and
// without touching the store: for the library's unload.
void EndLinkQuietly(LibraryState& state);

}  // namespace tqr7300::can
