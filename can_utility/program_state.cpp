/*
 * Starts the program idle: no worker thread, receiving and periodic sending off.
 */
#include "program_state.h"

CWinThread* g_pReceiveThread = nullptr;
std::atomic<std::int32_t> g_receiveLoop{0};
std::int32_t g_autoSend = 0;
