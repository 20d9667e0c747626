// Status box texts about the adapter's connection: which port failed to
// open and why, and an adapter lost while connected.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>

// The port named when the program opens the default one: the library's
// port 3, unless TQR7300_CAN_PORT names another.
CString DefaultPortName();

// "Connect to CAN BUS device on <port> failed, <why>!!!\r\n" for a result of
// TQR7300_CAN_Open other than 1.
CString ConnectFailedText(const CString& port, std::int32_t openResult);

// "CAN BUS device on <port> lost, <why>!!!\r\n" for the result of the probe
// that found the adapter gone (-1, -2 or -4).
CString AdapterLostText(const CString& port, std::int32_t probeResult);
