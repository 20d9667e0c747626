// The receive worker: takes each message the library has received and hands
// its log line to the window thread.
#pragma once

#include "dialog_kit/dialog_kit.h"

// Sent by the worker to the main window: lParam is the line's text
// (const char*), valid until the send returns; the window adds it with
// AddLogLine.
constexpr UINT WM_ADD_LOG_LINE = WM_APP + 1;

// Thread body. `param` is the main window's HWND (not its CWnd*): a send to
// a window that is closing or gone returns at once, so the worker never
// waits on, or touches, a window that is being destroyed.
UINT ReceiveThreadProc(LPVOID param);
