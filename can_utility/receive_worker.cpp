#include "receive_worker.h"

#include "adapter_watch.h"
#include "can_library.h"
#include "log_lines.h"
#include "program_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Waits for messages until shutdown clears the receive-loop flag. The library
// ends a wait early only when a message arrives or the adapter is closed,
// and shutdown closes it only after stopping the worker, so this never spins.
// While lines wait for the hand-off's paced ring, a wait ends when the ring
// is due.
void ReceiveUntilStopped(TQR7300_CAN_Adapter* adapter, LogHandOff& lines,
                         const std::function<void(std::int32_t)>& lost) {
    AdapterWatch watch(
        [adapter] {
            std::int32_t errorCode = 0;
            return TQR7300_CAN_Adapter_GetCANErrorCode(adapter, &errorCode);
        },
        SteadyClockMs());
    std::vector<CANMessage> taken(kMessagesTakenAtOnce);
    std::vector<CString> batch;
    LogHandOff::Milliseconds untilRing = -1;
    while (g_receiveLoop.load() != 0) {
        const std::uint32_t wait =
            untilRing < 0
                ? kReceiveWaitSliceMs
                : static_cast<std::uint32_t>(std::min<LogHandOff::Milliseconds>(untilRing, kReceiveWaitSliceMs));
        const std::int32_t count =
            TQR7300_CAN_Adapter_Receive_WaitMany(adapter, taken.data(), kMessagesTakenAtOnce, wait);
        if (count < 0) {
            return;  // the handle is closed: nothing will come any more
        }
        if (count > 0) {
            // The time of taking the messages out of the library, not of their arrival.
            SYSTEMTIME takenAt;
            GetLocalTime(&takenAt);
            // Lines older than the log's length would only be deleted again.
            const std::int32_t first = std::max<std::int32_t>(0, count - static_cast<std::int32_t>(lines.Capacity()));
            batch.clear();
            for (std::int32_t i = first; i < count; ++i) {
                batch.push_back(FormatReceivedLine(taken[static_cast<std::size_t>(i)], takenAt));
            }
            lines.PutAll(std::move(batch));
        }
        untilRing = lines.RingWhenDue();
        const std::int32_t health = watch.Check(count > 0, SteadyClockMs());
        if (health != TQR7300_CAN_OK) {
            if (g_receiveLoop.load() != 0) {
                lost(health);
            }
            return;
        }
    }
}

}  // namespace

CWinThread* StartReceiveWorker(TQR7300_CAN_Adapter* adapter, std::shared_ptr<LogHandOff> lines,
                               std::function<void(std::int32_t)> lost) {
    auto* param = new ReceiveWorkerStart{adapter, std::move(lines), std::move(lost)};
    CWinThread* thread = AfxBeginThread(ReceiveThreadProc, param, THREAD_PRIORITY_NORMAL, 0, 0);
    if (thread == nullptr) {
        delete param;  // no thread took it
    }
    return thread;
}

UINT ReceiveThreadProc(LPVOID param) {
    {
        const std::unique_ptr<ReceiveWorkerStart> start(static_cast<ReceiveWorkerStart*>(param));
        ReceiveUntilStopped(start->adapter, *start->lines, start->lost);
    }
    // Keep the thread object: the window's shutdown waits on its handle.
    AfxEndThread(0, FALSE);
    return 0;
}
