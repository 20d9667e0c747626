/* A host linked the way Microsoft's toolchain links: compiled for the MSVC
 * target and linked by an MSVC-compatible linker (lld-link) against the
 * zip's TQR7300_CAN.lib, with no C runtime at all, so nothing but the
 * import library can resolve the twelve functions. It runs a loopback on
 * COM3: version, connect, speed, send, receive back, disconnect.
 * Exit status 0 on success, else the number of the step that failed. */
#include <tqr7300/can_library.h>

/* The adapter answers within 1000 ms; the loopback report follows. */
#define RECEIVE_TIMEOUT_MS 3000u

static int same_message(const CANMessage* sent, const CANMessage* received) {
    uint16_t i;
    if (received->ID != sent->ID || received->IDE != 0x04 || received->RTR != 0 || received->DLC != sent->DLC) return 0;
    for (i = 0; i < sent->DLC; ++i) {
        if (received->Data[i] != sent->Data[i]) return 0;
    }
    return 1;
}

int mainCRTStartup(void) {
    CANMessage sent;
    CANMessage received;
    int32_t major = 0;
    int32_t minor = 0;
    uint16_t i;

    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    if (major != TQR7300_EXPECTED_MAJOR || minor != TQR7300_EXPECTED_MINOR) return 1;
    if (TQR7300_CAN_Connect() != TQR7300_CAN_OK) return 2;
    if (TQR7300_CAN_SetCANSpeed(12) != TQR7300_CAN_OK) return 3; /* 250 kbit/s */

    sent.IDE = 1;
    sent.ID = 0x0CF00400u;
    sent.DLC = 8;
    sent.RTR = 0;
    for (i = 0; i < 8; ++i) sent.Data[i] = (uint8_t)(0xF0 + i);
    if (TQR7300_CAN_SetCANSendMessage(&sent) != TQR7300_CAN_OK) return 4;
    if (TQR7300_CAN_Receive_Wait(&received, RECEIVE_TIMEOUT_MS) != TQR7300_CAN_OK) return 5;
    if (!same_message(&sent, &received)) return 6;

    TQR7300_CAN_Disconnect();
    return 0;
}
