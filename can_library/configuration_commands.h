// The bus configuration requests on one adapter; the results are the
// exports' (can_library.h).
#pragma once

#include "can_library.h"
#include "library_state.h"

#include <cstdint>

namespace tqr7300::can {

int32_t SetSpeed(LibraryState& state, uint32_t speedCode);
int32_t SetFilter(LibraryState& state, const CANFilter* filter);
int32_t StopTransmit(LibraryState& state);
int32_t ClearReceiveFifo(LibraryState& state);
int32_t GetErrorCode(LibraryState& state, int32_t* errorCode);

}  // namespace tqr7300::can
