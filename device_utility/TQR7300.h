/* The device control library TQR7300: the MCU of the vehicle computer.
 *
 * 90 plain C functions. Every function returns a signed 32-bit result,
 * 1 meaning success; any other value is a failure, and out values are only
 * meaningful after a 1. Arguments and out values are 32-bit signed integers
 * unless stated below; buffers belong to the caller, who states their size,
 * and the library never writes past it nor keeps a pointer after returning.
 *
 * Connect() must succeed before any other call except Get_DLL_Version and
 * RegisterCallBackFunction; after Disconnect() they fail again.
 *
 * A call may block while the library talks to the MCU. Make the calls from
 * one thread (the device utility makes them from its window thread, 100 ms
 * apart within a sequence). Only the low-battery callback comes from a
 * thread of the library's own, any time after it is registered: keep it
 * short and hand its work to your own thread.
 *
 * In this kit the header is installed as <tqr7300/simulated/TQR7300.h>
 * together with a simulated TQR7300 library that keeps the settings in a
 * file; on a real TQR7300 the maker's library takes its place under the same
 * name, so a program built against either runs with either. */
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define TQR7300_CALL __stdcall
#if defined(TQR7300_BUILDING)
#define TQR7300_API __declspec(dllexport)
#else
#define TQR7300_API __declspec(dllimport)
#endif
#else
#define TQR7300_CALL
#define TQR7300_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit of the "_Unicode" text functions. */
#ifdef __cplusplus
typedef char16_t TQR7300_UTF16;
#else
typedef uint16_t TQR7300_UTF16;
#endif

/* Called by the library, on a thread of its own, when the backup battery
 * runs low. A plain function: no arguments, no result. */
typedef void (*TQR7300_LowBatteryCallback)(void);

/* Sizes of the fixed records and buffers the pages exchange. */
enum {
    TQR7300_IBUTTON_KEY_COUNT = 50,
    TQR7300_IBUTTON_KEY_SIZE = 8, /* family, serial[6], CRC */
    TQR7300_RFID_CARD_COUNT = 10,
    TQR7300_RFID_RECORD_SIZE = 13, /* zero-terminated text, at most 12 characters */
    TQR7300_PHONE_NUMBER_COUNT = 10,
    TQR7300_PHONE_RECORD_SIZE = 20, /* zero-terminated text, at most 19 characters */
    TQR7300_APN_MAX_LENGTH = 64,
    TQR7300_ADDRESS_MAX_LENGTH = 16, /* dotted-decimal DNS and server addresses */
    TQR7300_MACHINE_NAME_MAX_LENGTH = 15,
    TQR7300_SMS_ASCII_MAX_LENGTH = 127,
    TQR7300_SMS_UNICODE_MAX_LENGTH = 63, /* UTF-16 units */
    TQR7300_IMEI_LENGTH = 15,
    TQR7300_GSENSOR_REGISTER_COUNT = 0x3A /* addresses 0x00 .. 0x39 */
};

/* --- Session ----------------------------------------------------------- */
TQR7300_API int32_t TQR7300_CALL Get_DLL_Version(int32_t* major, int32_t* minor);
TQR7300_API int32_t TQR7300_CALL Connect(void);
TQR7300_API int32_t TQR7300_CALL Disconnect(void);
/* Stores the settings in the MCU's flash; Connect starts from them. */
TQR7300_API int32_t TQR7300_CALL SetFlashUpdate(void);
/* Keeps the callback for the library's life; a null callback removes it
 * (and gives 0). */
TQR7300_API int32_t TQR7300_CALL RegisterCallBackFunction(TQR7300_LowBatteryCallback callback);

/* --- Status and peripheral switches (0 disable, 1 enable) -------------- */
TQR7300_API int32_t TQR7300_CALL GetMCUVersion(int32_t* version);
TQR7300_API int32_t TQR7300_CALL GetIgnitionStatus(int32_t* state); /* 0 off, 1 on */
TQR7300_API int32_t TQR7300_CALL GetSupplyVoltage(int32_t* millivolts);
TQR7300_API int32_t TQR7300_CALL GetInputFrequency(int32_t* hertz);
TQR7300_API int32_t TQR7300_CALL GetInputVoltage(int32_t* millivolts);
TQR7300_API int32_t TQR7300_CALL GetWWANStatus(int32_t* wwan, int32_t* wakeup);
TQR7300_API int32_t TQR7300_CALL SetWWANControl(int32_t wwan, int32_t wakeup);
TQR7300_API int32_t TQR7300_CALL GetWiFiStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetWiFiControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetGPSStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetGPSControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetWatchdogConfig(int32_t* state, int32_t* timeoutSeconds);
TQR7300_API int32_t TQR7300_CALL SetWatchdogControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL SetWatchdogTimer(int32_t timeoutSeconds);         /* 3 .. 255 */
TQR7300_API int32_t TQR7300_CALL GetMDOStatus(int32_t* output1, int32_t* output2); /* 0 low, 1 high */
TQR7300_API int32_t TQR7300_CALL SetMDOControl(int32_t output2);                   /* sets the second output */
TQR7300_API int32_t TQR7300_CALL GetMDIStatus(int32_t* input1, int32_t* input2);
TQR7300_API int32_t TQR7300_CALL GetNVRStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetCANPowerControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetSIMCardStatus(int32_t* simIndex); /* 0 SIM 1, 1 SIM 2 */
TQR7300_API int32_t TQR7300_CALL SetSIMCardSelect(int32_t simIndex);
TQR7300_API int32_t TQR7300_CALL GetPOEPowerStatus(int32_t* state); /* 0 off, 1 on */
TQR7300_API int32_t TQR7300_CALL SetPOEPowerControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetBackupBatteryVoltage(int32_t* millivolts);
TQR7300_API int32_t TQR7300_CALL GetBackupBatteryTemperature(int32_t* celsius);
/* 0 not inserted, 1 charge finished, 2 charging, 3 discharging */
TQR7300_API int32_t TQR7300_CALL GetBackupBatteryStatus(int32_t* chargeState);

/* --- Power management and RTC wake-up ---------------------------------- */
TQR7300_API int32_t TQR7300_CALL GetStartupShutdownOption(int32_t* thresholdIndex); /* 0 .. 3 */
TQR7300_API int32_t TQR7300_CALL SetStartupShutdownOption(int32_t thresholdIndex);
TQR7300_API int32_t TQR7300_CALL GetPowerType(int32_t* typeIndex); /* 0 .. 3 */
TQR7300_API int32_t TQR7300_CALL SetPowerType(int32_t typeIndex);
/* Note the orders: the getter gives both times, then both switches; the
 * setter takes each time followed by its switch. Time indexes 0 .. 7. */
TQR7300_API int32_t TQR7300_CALL GetDelayTimeOption(int32_t* powerOffTime, int32_t* powerOnTime, int32_t* delayOff,
                                                    int32_t* delayOn);
TQR7300_API int32_t TQR7300_CALL SetDelayTimeOption(int32_t powerOffTime, int32_t delayOff, int32_t powerOnTime,
                                                    int32_t delayOn);
TQR7300_API int32_t TQR7300_CALL GetAlarmTimer(int32_t* hour, int32_t* minute, int32_t* second);
TQR7300_API int32_t TQR7300_CALL SetAlarmTimer(int32_t hour, int32_t minute, int32_t second);
TQR7300_API int32_t TQR7300_CALL GetRTCStatus(int32_t* wakeup);
TQR7300_API int32_t TQR7300_CALL SetRTCControl(int32_t wakeup);
TQR7300_API int32_t TQR7300_CALL SetRTCTimer(int32_t hour, int32_t minute, int32_t second);
/* 0 never entered low-voltage mode, 1 entered it at least once */
TQR7300_API int32_t TQR7300_CALL GetLowVoltageStatus(int32_t* status);
TQR7300_API int32_t TQR7300_CALL SetLowVoltageFlag(void); /* clears the status */

/* --- G-sensor: registers 0x00 and 0x1D .. 0x39 -------------------------- */
/* Reads count consecutive registers from address into values[0 .. count-1];
 * address + count must not pass 0x3A. */
TQR7300_API int32_t TQR7300_CALL GetGsensorData(int32_t address, uint8_t* values, int32_t count);
TQR7300_API int32_t TQR7300_CALL SetGsensorData(int32_t address, const uint8_t* values, int32_t count);

/* --- iButton reader: 50 keys of 8 bytes ---------------------------------- */
TQR7300_API int32_t TQR7300_CALL GetiButtonStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetiButtonControl(int32_t state);
/* keys holds count records of 8 bytes: the keys first .. first+count-1. */
TQR7300_API int32_t TQR7300_CALL GetiButtonKey(int32_t first, uint8_t* keys, int32_t count);
TQR7300_API int32_t TQR7300_CALL SetiButtonKey(int32_t first, const uint8_t* keys, int32_t count);

/* --- RFID reader: 10 cards, 13-byte records ------------------------------- */
TQR7300_API int32_t TQR7300_CALL GetRFIDStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetRFIDControl(int32_t state);
/* records holds count records of 13 bytes, each a zero-terminated text. */
TQR7300_API int32_t TQR7300_CALL GetRFIDKey(int32_t first, char* records, int32_t count);
/* records: count records 13 bytes apart; each text ends at its first zero,
 * which must come within the record. */
TQR7300_API int32_t TQR7300_CALL SetRFIDKey(int32_t first, const char* records, int32_t count);

/* --- Tracker, WWAN, server and SMS ---------------------------------------- */
/* Getters of texts: capacity is the buffer's size (in UTF-16 units for the
 * _Unicode one); the text is written zero-terminated and the rest of the
 * buffer zero-filled; a buffer too small for the text fails, untouched.
 * Setters of texts: length excludes the terminator; the text ends at length
 * or at its first zero; a text longer than its field's maximum fails. */
TQR7300_API int32_t TQR7300_CALL Get3GAPN(char* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL Set3GAPN(const char* text, int32_t length);
TQR7300_API int32_t TQR7300_CALL Get3GDNS(int32_t dnsIndex, char* text, int32_t capacity); /* 0 DNS1, 1 DNS2 */
TQR7300_API int32_t TQR7300_CALL Set3GDNS(int32_t dnsIndex, const char* text, int32_t length);
TQR7300_API int32_t TQR7300_CALL Get3GServerIP(char* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL SetServerIP(const char* text, int32_t length);
TQR7300_API int32_t TQR7300_CALL Get3GServerPort(int32_t* port);
TQR7300_API int32_t TQR7300_CALL SetServerPort(int32_t port);
TQR7300_API int32_t TQR7300_CALL GetMachineName(char* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL SetMachineName(const char* text, int32_t length);
/* records: count records of 20 bytes, the numbers first .. first+count-1. */
TQR7300_API int32_t TQR7300_CALL GetPhoneNumber(int32_t first, char* records, int32_t count);
TQR7300_API int32_t TQR7300_CALL SetPhoneNumber(int32_t first, const char* records, int32_t count);
TQR7300_API int32_t TQR7300_CALL GetIMEI(char* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL GetTrackerStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetTrackerControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetTrackerMode(int32_t* mode); /* 0 event, 1 continuous + event */
TQR7300_API int32_t TQR7300_CALL SetTrackerMode(int32_t mode);
TQR7300_API int32_t TQR7300_CALL GetTrackerDelayTime(int32_t* seconds); /* activation time */
TQR7300_API int32_t TQR7300_CALL SetTrackerDelayTime(int32_t seconds);
TQR7300_API int32_t TQR7300_CALL GetTrackerResponseTime(int32_t* seconds); /* send period */
TQR7300_API int32_t TQR7300_CALL SetTrackerResponseTime(int32_t seconds);
/* Acceleration force: 16 steps per g, 255 for 16 g. */
TQR7300_API int32_t TQR7300_CALL GetTrackerThreshtap(int32_t* code);
TQR7300_API int32_t TQR7300_CALL SetTrackerThreshtap(uint8_t code);
/* Tilt angle: 256 times the sine of the angle. */
TQR7300_API int32_t TQR7300_CALL GetTrackerAngle(int32_t* code);
TQR7300_API int32_t TQR7300_CALL SetTrackerAngle(uint8_t code);
TQR7300_API int32_t TQR7300_CALL GetSMSStatus(int32_t* state);
TQR7300_API int32_t TQR7300_CALL SetSMSControl(int32_t state);
TQR7300_API int32_t TQR7300_CALL GetSMSCodingType(int32_t* codingType); /* 0 ASCII, 1 Unicode */
TQR7300_API int32_t TQR7300_CALL SetSMSCodingType(int32_t codingType);
TQR7300_API int32_t TQR7300_CALL GetSMSContent_ASCII(char* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL SetSMSContent_ASCII(const char* text, int32_t length);
TQR7300_API int32_t TQR7300_CALL GetSMSContent_Unicode(TQR7300_UTF16* text, int32_t capacity);
TQR7300_API int32_t TQR7300_CALL SetSMSContent_Unicode(const TQR7300_UTF16* text, int32_t length);

/* --- General-purpose I/O: bit n-1 of a mask is line n, set means high ---- */
TQR7300_API int32_t TQR7300_CALL GetGPIStatus(uint8_t* mask);
TQR7300_API int32_t TQR7300_CALL GetGPOStatus(uint8_t* mask);
/* mode 1 sets all four outputs from the mask; other modes fail. */
TQR7300_API int32_t TQR7300_CALL SetGPOControl(int32_t mask, int32_t mode);

#ifdef __cplusplus
}
#endif
