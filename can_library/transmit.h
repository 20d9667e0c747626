// Sending one CAN message through an adapter; the results are
// TQR7300_CAN_SetCANSendMessage's (can_library.h).
#pragma once

#include "can_library.h"
#include "library_state.h"

#include <cstdint>

namespace tqr7300::can {

int32_t SendMessage(LibraryState& state, const CANMessage* message);

}  // namespace tqr7300::can
