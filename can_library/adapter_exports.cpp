// The handle API's exports: opening and closing an adapter by port name, and
// each operation of the plain exports on the adapter a handle names.
#include "adapter_handles.h"
#include "can_library.h"
#include "configuration_commands.h"
#include "receive_functions.h"
#include "transmit.h"

#include <cstring>

namespace tqr7300::can {
namespace {

// Runs `operation` on the adapter `adapter` names, holding its state for the
// length of the call; TQR7300_CAN_ERR_HANDLE when it names none.
template <typename Operation>
int32_t OnAdapter(TQR7300_CAN_Adapter* adapter, Operation operation) {
    // This shared pointer keeps the state's memory valid until the operation returns, even if
    // another thread closes the handle meanwhile. The table's own lock is already released here,
    // so a long wait on one adapter holds up no lookup of another.
    const std::shared_ptr<LibraryState> state = FindAdapter(adapter);
    // Tested before the operation sees its arguments, so a stale handle together with a null
    // pointer gives the handle error, not the null one.
    if (!state) return TQR7300_CAN_ERR_HANDLE;
    return operation(*state);
}

// Copies the port name into the caller's buffer, shortened where needed and always terminated.
// Both arguments are checked before the lock is taken, so a refused call leaves the buffer
// untouched.
int32_t CopyPortName(LibraryState& state, char* buffer, uint32_t size) {
    if (buffer == nullptr) return TQR7300_CAN_ERR_NULL;
    if (size == 0) return TQR7300_CAN_ERR_ARGUMENT;
    // Length and characters are read under one hold of the lock, so that both belong to the same
    // name.
    port::MutexGuard lifecycle(state.lifecycleLock.get());
    // Size is at least 1 here, so size - 1 cannot wrap round. "/dev/ttyUSB0" has 12 characters: a
    // size of 8 copies 7 of them, "/dev/tt", and a size of 13 or more copies them all.
    const size_t length = state.portName.size() < size - 1 ? state.portName.size() : size - 1;
    std::memcpy(buffer, state.portName.data(), length);
    // The length is at most size - 1, so the terminator stays inside the buffer. A shortened name
    // still returns OK.
    buffer[length] = '\0';
    return TQR7300_CAN_OK;
}

}  // namespace
}  // namespace tqr7300::can

using tqr7300::can::LibraryState;
using tqr7300::can::OnAdapter;

extern "C" {

// Does not go through OnAdapter, because no handle exists until this call has made one.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Open(const char* port, TQR7300_CAN_Adapter** adapter) {
    return tqr7300::can::OpenAdapter(port, adapter);
}

// Goes round OnAdapter as well: closing has to remove the handle from the table, not just look it
// up.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Close(TQR7300_CAN_Adapter* adapter) {
    return tqr7300::can::CloseAdapter(adapter);
}

// Capturing by reference is sound here and below, since OnAdapter runs the lambda before this
// function returns.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_PortName(TQR7300_CAN_Adapter* adapter, char* buffer,
                                                                      uint32_t size) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::CopyPortName(state, buffer, size); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_GetCANErrorCode(TQR7300_CAN_Adapter* adapter,
                                                                             int32_t* errorCode) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::GetErrorCode(state, errorCode); });
}

// The speed code is passed on unchecked; this layer tests nothing but the handle.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANSpeed(TQR7300_CAN_Adapter* adapter,
                                                                         uint32_t speedCode) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::SetSpeed(state, speedCode); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANFilter(TQR7300_CAN_Adapter* adapter,
                                                                          const CANFilter* filter) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::SetFilter(state, filter); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANStopTransmit(TQR7300_CAN_Adapter* adapter) {
    return OnAdapter(adapter, [](LibraryState& state) { return tqr7300::can::StopTransmit(state); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(TQR7300_CAN_Adapter* adapter) {
    return OnAdapter(adapter, [](LibraryState& state) { return tqr7300::can::ClearReceiveFifo(state); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANSendMessage(TQR7300_CAN_Adapter* adapter,
                                                                               const CANMessage* message) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::SendMessage(state, message); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_nonblock(TQR7300_CAN_Adapter* adapter,
                                                                              CANMessage* message) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::ReceiveNow(state, message); });
}

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_Wait(TQR7300_CAN_Adapter* adapter,
                                                                          CANMessage* message, uint32_t timeoutMs) {
    return OnAdapter(adapter,
                     [&](LibraryState& state) { return tqr7300::can::ReceiveWithin(state, message, timeoutMs); });
}

// The wait may have no end, and the shared pointer in OnAdapter is held throughout, so a Close
// from another thread cannot free the state under the waiting one.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_block(TQR7300_CAN_Adapter* adapter,
                                                                           CANMessage* message) {
    return OnAdapter(adapter, [&](LibraryState& state) { return tqr7300::can::ReceiveWhenCome(state, message); });
}

// A positive result is a count of messages, not a code; OnAdapter hands it back unchanged, and its
// own handle error is negative, so the two cannot be confused.
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_WaitMany(TQR7300_CAN_Adapter* adapter,
                                                                              CANMessage* messages, uint32_t capacity,
                                                                              uint32_t timeoutMs) {
    return OnAdapter(adapter, [&](LibraryState& state) {
        return tqr7300::can::ReceiveManyWithin(state, messages, capacity, timeoutMs);
    });
}

}  // extern "C"
