// Opening and closing the link to an adapter: the serial line and the
// receiver thread that reads it.
#include "connection.h"

#include "adapter_line.h"
#include "can_library.h"
#include "port/port.h"
#include "receiver.h"
#include "store_operations.h"
#include "trace.h"

#include <string>
#include <vector>

namespace tqr7300::can {
namespace {

// Lowers the run flag, ends the connection for the waiting receive functions
// (and wakes them), wakes the receiver in its wait on the line and waits for
// it to end. The line stays open until the receiver is gone, so the receiver
// never touches a closed handle.
void StopReceiver(LibraryState& state) {
    state.running.store(false);
    EndConnection(state);
    if (state.receiverThread != nullptr) {
        const port::SerialHandle handle = state.portHandle.load();
        if (handle != port::kInvalidSerialHandle) port::ActiveSerialPort().InterruptWaits(handle);
        port::JoinThread(state.receiverThread);
        state.receiverThread = nullptr;
    }
}

// Takes the port handle away and wakes a request waiting for its reply: it
// finds the handle changed and gives up with "no reply" at once rather than
// after its full wait. The next request resets its event before it writes.
port::SerialHandle TakePortHandle(LibraryState& state) {
    const port::SerialHandle handle = state.portHandle.exchange(port::kInvalidSerialHandle);
    if (handle != port::kInvalidSerialHandle) {
        for (ReplySlot& slot : state.slots) port::SignalEvent(slot.event);
    }
    return handle;
}

// Opens the first of `names` that opens. A device that is there but is no
// serial line is refused by the port; the trace says why, or the host only
// ever sees TQR7300_CAN_ERR_PORT.
port::SerialHandle OpenFirst(port::SerialPort& serial, const std::vector<std::string>& names, std::string& opened,
                             bool& heldHere) {
    heldHere = false;
    for (const std::string& name : names) {
        const port::SerialHandle handle = serial.Open(name.c_str());
        if (handle != port::kInvalidSerialHandle) {
            opened = name;
            return handle;
        }
        heldHere = heldHere || serial.LastOpenHeldHere();
    }
    const char* refusal = serial.LastOpenFailure();
    if (refusal[0] != '\0') Trace("%s\r\n", refusal);
    return port::kInvalidSerialHandle;
}

// Stops the receiver and closes the line, under the lifecycle lock. The
// handle reads as not open before the port is closed, so a request that
// looks at it now sees TQR7300_CAN_ERR_PORT rather than a closed port.
void EndLink(LibraryState& state) {
    StopReceiver(state);
    const port::SerialHandle handle = TakePortHandle(state);
    if (handle != port::kInvalidSerialHandle) {
        port::SerialPort& serial = port::ActiveSerialPort();
        serial.Purge(handle, port::kPurgeTxAbort | port::kPurgeRxAbort | port::kPurgeTxClear | port::kPurgeRxClear);
        serial.Close(handle);
    }
}

}  // namespace

int32_t ConnectAdapter(LibraryState& state, const char* requestedPort) {
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    port::SerialPort& serial = port::ActiveSerialPort();

    SelectTraceTargetFromEnvironment();
    // The old receiver ends before the store is emptied: nothing it still
    // takes off the old line can reach the new connection.
    StopReceiver(state);
    const port::SerialHandle earlier = TakePortHandle(state);
    if (earlier != port::kInvalidSerialHandle) serial.Close(earlier);
    ResetReceiveStore(state);

    bool heldHere = false;
    std::string opened;
    const port::SerialHandle handle = OpenFirst(serial, PortNamesToTry(requestedPort), opened, heldHere);
    if (handle == port::kInvalidSerialHandle) return heldHere ? TQR7300_CAN_ERR_IN_USE : TQR7300_CAN_ERR_PORT;
    state.portName = opened;

    if (serial.SetQueueSizes(handle, kInputQueueBytes, kOutputQueueBytes)) {
        Trace("COM port input buffer %u bytes, output buffer %u bytes.\r\n", static_cast<unsigned>(kInputQueueBytes),
              static_cast<unsigned>(kOutputQueueBytes));
    }
    serial.ConfigureLine(handle);
    serial.ConfigureTimeouts(handle, kAdapterLineTimeouts);
    serial.Purge(handle, port::kPurgeTxClear | port::kPurgeRxClear);
    state.portHandle.store(handle);

    BeginConnection(state);
    state.running.store(true);
    state.receiverThread = port::StartThread(&ReceiverThreadBody, &state);
    if (state.receiverThread == nullptr) {
        state.running.store(false);
        EndConnection(state);
        state.portHandle.store(port::kInvalidSerialHandle);
        serial.Close(handle);
        return TQR7300_CAN_ERR_THREAD;
    }

    int priority = 0;
    if (port::SetTimeCriticalPriority(state.receiverThread, priority)) {
        Trace("Current thread priority is 0x%x\r\n", static_cast<unsigned>(priority));
    }
    return TQR7300_CAN_OK;
}

void DisconnectAdapter(LibraryState& state) {
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    EndLink(state);
    ClearReceiveStore(state);
    FlushTrace();
}

void EndLinkQuietly(LibraryState& state) {
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    EndLink(state);
}

}  // namespace tqr7300::can

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Connect(void) {
    const int32_t result = tqr7300::can::ConnectAdapter(tqr7300::can::State(), nullptr);
    // The default adapter's callers know only "cannot be opened" for a port
    // in use, whoever holds it.
    return result == TQR7300_CAN_ERR_IN_USE ? TQR7300_CAN_ERR_PORT : result;
}

TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Disconnect(void) {
    tqr7300::can::DisconnectAdapter(tqr7300::can::State());
}

}  // extern "C"
