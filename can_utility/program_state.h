// State the main window shares with its receive worker, program-wide.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <atomic>
#include <cstdint>

// The receive worker's thread object: null until the worker has been started.
// The worker ends keeping the object, so its handle stays valid for the
// shutdown's wait; shutdown then deletes it (null again), which joins the
// worker's thread.
extern CWinThread* g_pReceiveThread;

// 1 while the worker is to keep receiving; set before it starts, cleared only
// by shutdown. Written by the window thread, read by the worker each turn.
extern std::atomic<std::int32_t> g_receiveLoop;

// 1 while periodic sending runs (window thread only).
extern std::int32_t g_autoSend;
