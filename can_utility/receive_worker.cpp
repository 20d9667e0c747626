#include "receive_worker.h"

#include "can_library.h"
#include "log_lines.h"
#include "program_state.h"

namespace {

// Takes at most one message from the library and, if there was one, waits
// until the window has added its line (or has begun closing).
void PollOnce(HWND window) {
    CANMessage message = {};
    if (TQR7300_CAN_Receive_nonblock(&message) != TQR7300_CAN_OK) {
        return;
    }
    // The time of taking the message out of the library, not of its arrival.
    SYSTEMTIME takenAt;
    GetLocalTime(&takenAt);
    const CString line = FormatReceivedLine(message, takenAt);
    ::SendMessage(window, WM_ADD_LOG_LINE, 0, reinterpret_cast<LPARAM>(line.GetString()));
}

}  // namespace

UINT ReceiveThreadProc(LPVOID param) {
    HWND window = static_cast<HWND>(param);
    while (g_receiveLoop.load() != 0) {
        PollOnce(window);
        Sleep(1);
    }
    // Keep the thread object: the window's shutdown waits on its handle.
    AfxEndThread(0, FALSE);
    return 0;
}
