// The receive worker: waits in the library until messages have arrived,
// takes every one waiting in one call and puts their log lines into the
// window's hand-off.
#pragma once

#include "can_library.h"
#include "dialog_kit/dialog_kit.h"
#include "log_hand_off.h"

#include <cstdint>
#include <functional>
#include <memory>

// Posted to the main window when lines wait in its hand-off; the window
// takes them all with LogHandOff::TakeAll. No parameters.
constexpr UINT WM_RECEIVED_LINES = WM_APP + 1;
// Posted to the main window when the worker found the adapter gone (see
// adapter_watch.h): wParam is the failing result (-1, -2 or -4), lParam the
// worker's session. The worker has ended its loop by then.
constexpr UINT WM_ADAPTER_LOST = WM_APP + 2;

// The longest the worker waits in the library at a time. Shutdown clears the
// receive-loop flag and then waits up to 1000 ms for the worker, which sees
// the flag within this time; on a silent bus the worker wakes this often.
// While lines wait for their ring (LogHandOff's pacing) it waits less.
constexpr std::uint32_t kReceiveWaitSliceMs = 100;

// The most messages the worker takes from the library in one call. Only the
// newest of them can reach the log (it shows 15), so the rest of a larger
// batch is taken but never formatted.
constexpr std::uint32_t kMessagesTakenAtOnce = 64;

// Starts ReceiveThreadProc at normal priority on `adapter`, sharing `lines`
// with it. Null when the thread could not be created.
// `lost` is called once, on the worker's thread, if the adapter is lost.
CWinThread* StartReceiveWorker(TQR7300_CAN_Adapter* adapter, std::shared_ptr<LogHandOff> lines,
                               std::function<void(std::int32_t)> lost);

// What the worker is given (StartReceiveWorker makes it for this thread
// alone, and the worker deletes it). The window and the worker each hold the
// hand-off, so a worker that is still running when the window is gone puts
// its last line into a closed hand-off, never into freed memory; a handle
// closed meanwhile only makes the library answer that it is closed.
struct ReceiveWorkerStart {
    TQR7300_CAN_Adapter* adapter = nullptr;
    std::shared_ptr<LogHandOff> lines;
    std::function<void(std::int32_t)> lost;
};

// Thread body; `param` is a ReceiveWorkerStart.
UINT ReceiveThreadProc(LPVOID param);
