// Opening and closing the link to the adapter: the serial port on COM3 and
// the receiver thread that reads it.
#include "adapter_line.h"
#include "can_library.h"
#include "library_state.h"
#include "port/port.h"
#include "receiver.h"
#include "store_operations.h"
#include "trace.h"

#include <cstdio>

namespace tqr7300::can {
namespace {

constexpr size_t kPortNameSize = 260;

// Lowers the run flag, wakes what waits for it (the receiver in its wait on
// the line, host threads in the waiting receive functions) and waits for the
// receiver thread to end. The line stays open until the receiver is gone, so
// the receiver never touches a closed handle.
void StopReceiver(LibraryState& state) {
    state.running.store(false);
    WakeWaitingReceives();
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

port::SerialHandle OpenAdapterPort(port::SerialPort& serial) {
    char name[kPortNameSize];
    std::snprintf(name, sizeof(name), "COM%d", kAdapterPortNumber);
    port::SerialHandle handle = serial.Open(name);
    if (handle != port::kInvalidSerialHandle) return handle;
    // The device-namespace form of the same name.
    std::snprintf(name, sizeof(name), "\\\\.\\COM%d", kAdapterPortNumber);
    handle = serial.Open(name);
    // A device that is there but is no serial line is refused by the port;
    // say why, or the host only ever sees TQR7300_CAN_ERR_PORT.
    const char* refusal = serial.LastOpenFailure();
    if (handle == port::kInvalidSerialHandle && refusal[0] != '\0') Trace("%s\r\n", refusal);
    return handle;
}

int32_t Connect() {
    LibraryState& state = State();
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    port::SerialPort& serial = port::ActiveSerialPort();

    SelectTraceTargetFromEnvironment();
    ResetReceiveStore();
    StopReceiver(state);
    const port::SerialHandle earlier = TakePortHandle(state);
    if (earlier != port::kInvalidSerialHandle) serial.Close(earlier);

    const port::SerialHandle handle = OpenAdapterPort(serial);
    if (handle == port::kInvalidSerialHandle) return TQR7300_CAN_ERR_PORT;

    if (serial.SetQueueSizes(handle, kInputQueueBytes, kOutputQueueBytes)) {
        Trace("COM port input buffer %u bytes, output buffer %u bytes.\r\n", static_cast<unsigned>(kInputQueueBytes),
              static_cast<unsigned>(kOutputQueueBytes));
    }
    serial.ConfigureLine(handle);
    serial.ConfigureTimeouts(handle, kAdapterLineTimeouts);
    serial.Purge(handle, port::kPurgeTxClear | port::kPurgeRxClear);
    state.portHandle.store(handle);

    state.running.store(true);
    state.receiverThread = port::StartThread(&ReceiverThreadBody);
    if (state.receiverThread == nullptr) {
        state.running.store(false);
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

void Disconnect() {
    LibraryState& state = State();
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    StopReceiver(state);
    // The handle reads as not open before the port is closed, so a request
    // that looks at it now sees TQR7300_CAN_ERR_PORT rather than a closed port.
    const port::SerialHandle handle = TakePortHandle(state);
    if (handle != port::kInvalidSerialHandle) {
        port::SerialPort& serial = port::ActiveSerialPort();
        serial.Purge(handle, port::kPurgeTxAbort | port::kPurgeRxAbort | port::kPurgeTxClear | port::kPurgeRxClear);
        serial.Close(handle);
    }
    ClearReceiveStore();
    FlushTrace();
}

}  // namespace
}  // namespace tqr7300::can

extern "C" {

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Connect(void) {
    return tqr7300::can::Connect();
}

TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Disconnect(void) {
    tqr7300::can::Disconnect();
}

}  // extern "C"
