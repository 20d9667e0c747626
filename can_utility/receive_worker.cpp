#include "receive_worker.h"

#include "can_library.h"
#include "log_lines.h"
#include "program_state.h"

#include <algorithm>
#include <utility>

namespace {

// Waits for messages until shutdown clears the receive-loop flag. The library
// ends a wait early only when a message arrives or it is disconnected, and
// shutdown disconnects only after stopping the worker, so this never spins.
// While lines wait for the hand-off's paced ring, a wait ends when the ring
// is due.
void ReceiveUntilStopped(LogHandOff& lines) {
    LogHandOff::Milliseconds untilRing = -1;
    while (g_receiveLoop.load() != 0) {
        const std::uint32_t wait =
            untilRing < 0
                ? kReceiveWaitSliceMs
                : static_cast<std::uint32_t>(std::min<LogHandOff::Milliseconds>(untilRing, kReceiveWaitSliceMs));
        CANMessage message = {};
        if (TQR7300_CAN_Receive_Wait(&message, wait) == TQR7300_CAN_OK) {
            // The time of taking the message out of the library, not of its arrival.
            SYSTEMTIME takenAt;
            GetLocalTime(&takenAt);
            lines.Put(FormatReceivedLine(message, takenAt));
        }
        untilRing = lines.RingWhenDue();
    }
}

}  // namespace

CWinThread* StartReceiveWorker(std::shared_ptr<LogHandOff> lines) {
    auto* param = new std::shared_ptr<LogHandOff>(std::move(lines));
    CWinThread* thread = AfxBeginThread(ReceiveThreadProc, param, THREAD_PRIORITY_NORMAL, 0, 0);
    if (thread == nullptr) {
        delete param;  // no thread took it
    }
    return thread;
}

UINT ReceiveThreadProc(LPVOID param) {
    {
        const std::unique_ptr<std::shared_ptr<LogHandOff>> lines(static_cast<std::shared_ptr<LogHandOff>*>(param));
        ReceiveUntilStopped(**lines);
    }
    // Keep the thread object: the window's shutdown waits on its handle.
    AfxEndThread(0, FALSE);
    return 0;
}
