// The library's result codes and transmit statuses in words, for messages.
#pragma once

#include <cstdint>
#include <string>

namespace tqr7300::tool {

// "no reply from the adapter within 1000 ms (-4)".
std::string ResultInWords(int32_t result);
// The outcome of a send: "done", "failed", "pending", "buffer full", or the
// error in words.
std::string TransmitStatusInWords(int32_t result);
// Whether the adapter took the message: done, or pending (it goes out later).
bool TransmitAccepted(int32_t result);
// The meaning of a bus error code of TQR7300_CAN_GetCANErrorCode.
std::string BusErrorInWords(int32_t errorCode);

}  // namespace tqr7300::tool
