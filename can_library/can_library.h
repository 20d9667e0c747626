/* Public interface of the TQR7300_CAN library: the CAN adapter on a serial
 * port. Plain C functions; every result is a signed 32-bit code. Records are
 * the caller's: the library copies in or out and keeps no pointer. */
#ifndef TQR7300_CAN_LIBRARY_H
#define TQR7300_CAN_LIBRARY_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define TQR7300_CAN_CALL __stdcall
#if defined(TQR7300_CAN_BUILDING)
#define TQR7300_CAN_API __declspec(dllexport)
#else
#define TQR7300_CAN_API __declspec(dllimport)
#endif
#else
#define TQR7300_CAN_CALL
#define TQR7300_CAN_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One CAN message, sent or received. When sending, IDE is 0 (standard) or
 * 1 (extended) and RTR 0 (data) or 1 (remote); when received, both carry the
 * adapter's bytes untranslated (0x04 extended, 0x02 remote). */
typedef struct CANMessage {
    uint16_t IDE;
    uint32_t ID;
    uint16_t DLC;
    uint8_t Data[8];
    uint16_t RTR;
} CANMessage;

/* One acceptance filter bank of the adapter. */
typedef struct CANFilter {
    uint32_t Number;     /* bank 0..13 */
    uint32_t ID;
    uint32_t MaskID;
    uint32_t Mode;       /* 0 or 1 */
    uint32_t Scale;      /* 0 or 1 */
    uint32_t Activation; /* 0 off, 1 on */
} CANFilter;

/* Result codes shared by all exports. */
enum {
    TQR7300_CAN_OK = 1,
    TQR7300_CAN_NEGATIVE = 0,
    TQR7300_CAN_TX_PENDING = 2,
    TQR7300_CAN_TX_BUFFER_FULL = 3,
    TQR7300_CAN_ERR_PORT = -1,
    TQR7300_CAN_ERR_WRITE = -2,
    TQR7300_CAN_ERR_TIMEOUT = -4,
    TQR7300_CAN_ERR_THREAD = -5,
    TQR7300_CAN_ERR_ARGUMENT = -6,
    TQR7300_CAN_ERR_NULL = -13
};

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Connect(void);
TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Disconnect(void);
TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Get_DLL_Version(int32_t* major, int32_t* minor);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_GetCANErrorCode(int32_t* errorCode);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSpeed(uint32_t speedCode);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANFilter(const CANFilter* filter);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANStopTransmit(void);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANClearReceiveFIFO(void);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSendMessage(const CANMessage* message);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_nonblock(CANMessage* message);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_Wait(CANMessage* message, uint32_t timeoutMs);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_block(CANMessage* message);

#ifdef __cplusplus
}

static_assert(sizeof(CANMessage) == 20, "CANMessage is 20 bytes");
static_assert(offsetof(CANMessage, IDE) == 0 && offsetof(CANMessage, ID) == 4 &&
                  offsetof(CANMessage, DLC) == 8 && offsetof(CANMessage, Data) == 10 &&
                  offsetof(CANMessage, RTR) == 18,
              "CANMessage field offsets");
static_assert(sizeof(CANFilter) == 24, "CANFilter is 24 bytes");
#endif

#endif /* TQR7300_CAN_LIBRARY_H */
