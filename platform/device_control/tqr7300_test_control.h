/* Test control of the simulated TQR7300 library. Used only by tests: it lets
 * a test decide what the device answers, see what was asked of it, move the
 * simulation clock and raise the low-battery notice.
 *
 * All state is process-wide, like the device's own. Every function is safe
 * to call from any thread and at any time, connected or not. */
#pragma once

#include "TQR7300.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { TQR7300_TEST_MAX_ARGS = 8, TQR7300_TEST_MAX_DATA = 512, TQR7300_TEST_MAX_NAME = 40 };

/* What a logged call carried besides its integer arguments. */
enum {
    TQR7300_TEST_DATA_NONE = 0,
    TQR7300_TEST_DATA_BYTES = 1, /* key records, register values */
    TQR7300_TEST_DATA_TEXT = 2,  /* 8-bit text, up to its length or first zero */
    TQR7300_TEST_DATA_UTF16 = 3  /* UTF-16 units, two bytes each, host order */
};

/* One call of the 90 functions, as the library received it. */
typedef struct TQR7300TestCall {
    int64_t sequence; /* 1 for the first call after load, counting on across ClearLog */
    int64_t timeMs;   /* simulation time of the call */
    char function[TQR7300_TEST_MAX_NAME];
    int32_t result;
    int32_t forced; /* 1 when a forcing gave the answer */
    /* The integer arguments in order, out pointers and buffers left out;
     * 8-bit arguments as their value 0 .. 255. */
    int32_t argCount;
    int32_t args[TQR7300_TEST_MAX_ARGS];
    /* The input buffer or text of a setter (kind above); dataArgIndex is its
     * position among args when the call is written out, e.g. 0 for
     * Set3GAPN(text, length), 1 for SetiButtonKey(first, keys, count). */
    int32_t dataKind;
    int32_t dataArgIndex;
    int32_t dataSize; /* bytes held in data; input beyond 512 bytes is cut */
    uint8_t data[TQR7300_TEST_MAX_DATA];
} TQR7300TestCall;

/* Device back to its defaults: settings and readings conditions, no
 * forcing, empty log. Connection, registered callback, clock and state
 * directory stay as they are. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_Reset(void);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_IsConnected(void);

/* Where "flash" lives. A directory given here wins over the environment
 * (TQR7300_STATE_DIR, then XDG_STATE_HOME/TQR7300 or ~/.local/state/TQR7300;
 * on Windows %LOCALAPPDATA%\TQR7300). NULL or "" returns to the environment.
 * The path is UTF-8. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_SetStateDirectory(const char* directory);
/* The settings file's full path (UTF-8), zero-terminated, into buffer. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetSettingsFilePath(char* buffer, int32_t capacity);

/* Simulation clock in milliseconds. By default it follows the system's
 * monotonic clock from library load; frozen, it moves only by AdvanceTime. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_FreezeTime(int64_t ms);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_AdvanceTime(int64_t ms);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_UseRealTime(void);
TQR7300_API int64_t TQR7300_CALL TQR7300Test_GetTime(void);

/* Forcing: the named function (one of the 90) does no work of its own and
 * answers with `result`, after writing the forced out values:
 * - outValues[i] goes to the function's i-th integer out value (a byte out
 *   value such as the GPIO masks takes the low 8 bits); missing ones are left
 *   as the caller had them;
 * - outBytes are copied to the start of the function's out buffer, never
 *   more than the buffer's size as the call gives it (count records,
 *   capacity bytes or UTF-16 units); the rest of the buffer is untouched.
 * Out values are written whatever the result, null pointers skipped.
 * calls > 0: the forcing answers the next `calls` calls, after the forcings
 * queued before it. calls <= 0: a standing forcing, answering whenever no
 * queued one is left, until cleared (a new one replaces it).
 * Gives 0 for an unknown function name. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_Force(const char* function, int32_t result, const int32_t* outValues,
                                                   int32_t outValueCount, const void* outBytes, int32_t outByteCount,
                                                   int32_t calls);
/* Standing forcings of a result alone, or of out values (result 1). */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceResult(const char* function, int32_t result);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceOutValues(const char* function, const int32_t* values, int32_t count);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_ForceOutBytes(const char* function, const void* bytes, int32_t count);
/* Ends the forcings of one function, or of all when function is NULL. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_ClearForcing(const char* function);

/* Call log, oldest first. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetCallCount(void);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_GetCall(int32_t index, TQR7300TestCall* call);
/* The call written out as "SetDelayTimeOption(6, 1, 5, 0)",
 * "Set3GAPN(\"internet\", 8)", "SetiButtonKey(49, {01 02 03 04 05 06 07 08}, 1)",
 * "SetSMSContent_Unicode(u\"30\\u00B0\", 3)", "GetWWANStatus()";
 * 8-bit text escapes bytes outside 0x20 .. 0x7E as \xNN. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_FormatCall(int32_t index, char* buffer, int32_t capacity);
/* Number of logged calls of one function. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_CountCalls(const char* function);
TQR7300_API int32_t TQR7300_CALL TQR7300Test_ClearLog(void);

/* Raises the low-battery notice: the registered callback is called once,
 * soon, on a thread of the library's own (never the caller's), and the
 * battery reads as discharging and low until Reset or the next Connect.
 * Gives 1 when a callback is registered. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_FireLowBattery(void);
/* Waits until every notice raised so far has been delivered (its callback
 * has returned). 1 when done, 0 after timeoutMs. */
TQR7300_API int32_t TQR7300_CALL TQR7300Test_WaitLowBatteryDelivered(int32_t timeoutMs);

#ifdef __cplusplus
}
#endif
