// The slcan bridge's threads (Linux), between a connected adapter and the
// master side of a pseudo-terminal:
//   - the calling thread waits in ppoll() on the pty and a wake-up eventfd:
//     it reads the client's bytes, cuts them into lines for the command
//     thread, and writes out what the others could not (pty full);
//   - the receive thread waits in TQR7300_CAN_Adapter_Receive_WaitMany, puts each
//     message into the outbox and writes it out at once; on a silent line it
//     asks whether the adapter is still there (AdapterWatch);
//   - the command thread answers the client's lines in order, making the
//     library requests they need (each may block up to about a second).
// The outbox is the one thing all three touch; it has its own lock. The
// line queue between the first and the third is guarded by the bridge's lock.
#pragma once

#include "can_library.h"
#include "slcan_line.h"
#include "slcan_outbox.h"

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace tqr7300::tool {

struct SlcanBridgeOutcome {
    int32_t lossResult = 0;       // non-zero: the adapter was lost, and what showed it
    bool ptyFailed = false;       // reading or writing the pseudo-terminal failed
    uint64_t droppedFrames = 0;   // frames the client did not take in time
    uint64_t droppedAnswers = 0;  // answers the client did not take in time
};

// Blocks SIGINT and SIGTERM in the calling thread and every thread started
// from it while it lives, so that only the bridge's ppoll() takes them (with
// WaitMask) and a signal can never slip in between its check and its wait.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
    const sigset_t& WaitMask() const { return waitMask_; }

private:
    sigset_t previous_;
    sigset_t waitMask_;
};

class SlcanBridge {
public:
    SlcanBridge(int ptyMaster, TQR7300_CAN_Adapter* adapter);
    ~SlcanBridge();
    SlcanBridge(const SlcanBridge&) = delete;
    SlcanBridge& operator=(const SlcanBridge&) = delete;

    // Serves until a stop signal or the adapter is lost; closes the adapter
    // on the way out, which releases the other threads.
    SlcanBridgeOutcome Serve(const sigset_t& waitMask);

private:
    void ReceiveLoop();
    void CommandLoop();
    void ReadClient();
    bool WantClientInput();
    // Writes what waits in the outbox; wakes the serving thread when some is
    // left over (the pty is full) so that it waits for room.
    void FlushOutbox();
    void Wake();

    const int master_;
    TQR7300_CAN_Adapter* const adapter_;
    int wakeFd_ = -1;
    SlcanOutbox outbox_;
    SlcanLineSplitter splitter_;  // serving thread only

    std::mutex mutex_;  // guards lines_
    std::condition_variable linesReady_;
    std::deque<SlcanLineSplitter::Line> lines_;

    std::atomic<bool> stopping_{false};
    std::atomic<bool> ptyFailed_{false};
    std::atomic<int32_t> lossResult_{0};
};

}  // namespace tqr7300::tool
