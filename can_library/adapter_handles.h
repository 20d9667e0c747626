// The handles of the handle API: each names one adapter's LibraryState.
// A handle is a number drawn from a counter, never handed out twice, so a
// handle kept past its Close finds nothing instead of a later adapter.
#pragma once

#include "can_library.h"
#include "library_state.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tqr7300::can {

// Opens the adapter on `port` (see TQR7300_CAN_Open) and returns its handle
// in *adapter.
int32_t OpenAdapter(const char* port, TQR7300_CAN_Adapter** adapter);
// Takes the handle out of the table and closes its adapter;
// TQR7300_CAN_ERR_HANDLE when it names no open adapter.
int32_t CloseAdapter(TQR7300_CAN_Adapter* adapter);
// The state the handle names, kept alive for as long as the caller holds
// it (a Close meanwhile ends the connection, not the memory); empty when the
// handle names no open adapter.
std::shared_ptr<LibraryState> FindAdapter(TQR7300_CAN_Adapter* adapter);
// Calls `visit` for every open adapter (the library's unload).
void ForEachOpenAdapter(const std::function<void(LibraryState&)>& visit);

}  // namespace tqr7300::can
