// The receive worker: waits in the library for each message it has received
// and puts the message's log line into the window's hand-off.
#pragma once

#include "dialog_kit/dialog_kit.h"
#include "log_hand_off.h"

#include <cstdint>
#include <memory>

// Posted to the main window when lines wait in its hand-off; the window
// takes them all with LogHandOff::TakeAll. No parameters.
constexpr UINT WM_RECEIVED_LINES = WM_APP + 1;

// The longest the worker waits in the library at a time. Shutdown clears the
// receive-loop flag and then waits up to 1000 ms for the worker, which sees
// the flag within this time; on a silent bus the worker wakes this often.
// While lines wait for their ring (LogHandOff's pacing) it waits less.
constexpr std::uint32_t kReceiveWaitSliceMs = 100;

// Starts ReceiveThreadProc at normal priority, sharing `lines` with it.
// Null when the thread could not be created.
CWinThread* StartReceiveWorker(std::shared_ptr<LogHandOff> lines);

// Thread body; `param` is a std::shared_ptr<LogHandOff> made for this
// thread alone (StartReceiveWorker), which the worker deletes. The window
// and the worker each hold the hand-off, so a worker that is still running
// when the window is gone puts its last line into a closed hand-off, never
// into freed memory.
UINT ReceiveThreadProc(LPVOID param);
