// Ctrl-C (SIGINT) and SIGTERM: the long-running subcommands stop at their
// next check, and say so.
#pragma once

#include <cstdint>

namespace tqr7300::tool {

// How long one wait in the library lasts in a receiving loop, so that a
// stop signal is seen within a tenth of a second.
constexpr uint32_t kReceiveSliceMs = 100;

// Installs the handlers (and lets a closed pipe be a failed write).
void WatchStopSignals();
// Whether a stop signal came.
bool StopRequested();
// The exit status after a stop signal, as a shell reports a process ended
// by it: 128 + the signal's number (130 Ctrl-C, 143 SIGTERM).
int StopExitStatus();

}  // namespace tqr7300::tool
