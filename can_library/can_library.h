/* TQR7300_CAN: the library that drives the TQR7300's CAN bus adapter.
 *
 *   #include <tqr7300/can_library.h>      (an installed kit; in this source
 *                                          tree the file is can_library.h)
 *   Linux:   cc host.c $(pkg-config --cflags --libs tqr7300-can)
 *            or find_package(TQR7300_CAN) and TQR7300_CAN::TQR7300_CAN
 *   Windows: link TQR7300_CAN.lib (Microsoft) or libTQR7300_CAN.dll.a
 *            (MinGW) and put TQR7300_CAN.dll beside the program.
 *
 * The adapter sits on a serial line at 115200 baud, 8 data bits, no parity,
 * one stop bit. By default on serial port 3: COM3 on Windows, /dev/ttyS2 on
 * Linux, unless the environment variable TQR7300_CAN_PORT names another
 * port ("COM7", "/dev/ttyUSB0", the adapter emulator's pseudo-terminal), on
 * both systems. (A program running set-user-ID or set-group-ID ignores
 * TQR7300_CAN_PORT and TQR7300_CAN_TRACE.)
 *
 * THE MODEL. The twelve plain functions below work on one adapter per
 * process, the default adapter, on the default port; they take no handle.
 * To reach an adapter on another port, or several adapters at once, open
 * each with TQR7300_CAN_Open (see THE HANDLE API at the end). A host of the
 * plain functions
 *   1. calls TQR7300_CAN_Connect, which opens the port and starts the
 *      library's receiver thread;
 *   2. configures the bus (speed, filters) and sends messages: each of these
 *      is a request, answered by the adapter within about 1 s;
 *   3. takes received messages from the library's receive store, oldest
 *      first, with one of the three receive functions;
 *   4. calls TQR7300_CAN_Disconnect before it ends or unloads the library.
 * The receiver thread reads everything the adapter sends: replies go to the
 * waiting request, messages from the bus into the receive store. The store
 * has no upper bound (it grows; nothing is dropped) and is emptied by
 * Connect, Disconnect and TQR7300_CAN_SetCANClearReceiveFIFO.
 *
 * RESULTS. Every function except two returns a signed 32-bit code from the
 * enum below; the library never throws, never exits and never shows UI.
 * Positive and zero codes are answers (1 yes, 0 no); negative codes are
 * errors. Each function's block lists the codes it can return.
 *
 * THREADS. Any thread may call any function at any time. Connect and
 * Disconnect may run while another thread is inside a request: that request
 * ends at once with TQR7300_CAN_ERR_TIMEOUT (-4), or with -1 or -2 if it had
 * not yet reached the port, and nothing of it reaches the new connection.
 *   - Requests (SetCANSpeed, SetCANFilter, SetCANStopTransmit,
 *     SetCANClearReceiveFIFO, SetCANSendMessage, GetCANErrorCode) are
 *     serialised by the library: one is on the wire at a time, the others
 *     wait their turn. Each blocks its caller until the adapter's reply, at
 *     most 1000 ms plus the time to write the frame; so a request may wait
 *     up to about one second per request queued ahead of it.
 *   - The receive functions may run in any number of threads at once, also
 *     while a request waits; each message goes to exactly one caller.
 *   - A thread waiting in TQR7300_CAN_Receive_Wait or
 *     TQR7300_CAN_Receive_block is released (result 0) by Disconnect.
 *
 * MEMORY. Records are the caller's (a local variable is fine). The library
 * copies a record in or out during the call and keeps no pointer after it
 * returns.
 *
 * A LOST ADAPTER. No function reports that the adapter went away (unplugged,
 * powered off, its line hung up): the receive functions just find nothing,
 * as on a quiet bus. What a host can rely on to find out:
 *   - an adapter that is there answers every request within 1000 ms,
 *     however quiet its bus; GetCANErrorCode is the cheapest request and
 *     changes nothing;
 *   - a line that hung up or a device that went away fails the request's
 *     write at once: TQR7300_CAN_ERR_WRITE (-2); no answer at all gives
 *     TQR7300_CAN_ERR_TIMEOUT (-4); not connected (any more) gives
 *     TQR7300_CAN_ERR_PORT (-1).
 * So: when no message has arrived for about a second, ask
 * TQR7300_CAN_GetCANErrorCode; -1, -2 or -4 mean the adapter may be lost,
 * any other result that it is there. Ask once more at once before deciding:
 * one reply lost or damaged on the line is not a lost adapter. A loss is
 * then known within about three seconds, and a silent bus costs one request
 * a second. The kit's command-line tool, python-can interface and CAN bus
 * utility do exactly this. After a loss,
 * Disconnect and Connect again once the device is back.
 *
 * TRACE. The library prints diagnostic lines (connect details, store
 * clearing, every frame it decodes), by default on standard output. The
 * environment variable TQR7300_CAN_TRACE, read by every Connect, sends them
 * elsewhere:
 *   unset, empty or "stdout"   standard output
 *   "stderr"                   standard error
 *   "off"                      nowhere
 *   anything else              appended to the file of that name (created
 *                              if missing; nowhere if it cannot be opened)
 * The choice holds until the next Connect. */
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

/* One CAN message, sent or received (20 bytes: IDE at offset 0, ID at 4,
 * DLC at 8, Data at 10, RTR at 18, natural alignment).
 *
 * To send (TQR7300_CAN_SetCANSendMessage):
 *   IDE   0 standard identifier (11 bits), 1 extended identifier (29 bits);
 *         anything else is refused.
 *   ID    the identifier; all 32 bits go to the adapter unchanged (the
 *         library masks nothing: keep it within 11 or 29 bits yourself).
 *   DLC   0..8, the number of data bytes; more is refused.
 *   Data  the first DLC bytes are sent, also for a remote frame.
 *   RTR   0 data frame, 1 remote frame; anything else is refused.
 *
 * Received (the receive functions):
 *   IDE   the adapter's frame format byte as it came: 0x00 standard,
 *         0x04 extended. Not 0/1!
 *   ID    the identifier, 32 bits.
 *   DLC   the data length code as the adapter reported it.
 *   Data  the data bytes the report carried (at most 8), the rest 0.
 *   RTR   the adapter's frame type byte as it came: 0x00 data, 0x02 remote.
 * So a received record is refused (-6) if sent back unchanged: translate
 * IDE 0x04 to 1 and RTR 0x02 to 1 first. */
typedef struct CANMessage {
    uint16_t IDE;
    uint32_t ID;
    uint16_t DLC;
    uint8_t Data[8];
    uint16_t RTR;
} CANMessage;

/* One acceptance filter bank of the adapter (24 bytes), for
 * TQR7300_CAN_SetCANFilter. The library checks the ranges and passes the
 * values on; what the bits select is the adapter's business. On a
 * bxCAN-style controller (as the kit's adapter emulator models it) ID and
 * MaskID are the bank's two 32-bit registers, Mode 0 is mask and 1 list
 * matching, Scale 0 is two 16-bit and 1 one 32-bit filter. */
typedef struct CANFilter {
    uint32_t Number;     /* bank 0..13 */
    uint32_t ID;         /* first register: identifier bits */
    uint32_t MaskID;     /* second register: mask, or a second identifier */
    uint32_t Mode;       /* 0 or 1 */
    uint32_t Scale;      /* 0 or 1 */
    uint32_t Activation; /* 0 bank off, 1 bank on */
} CANFilter;

/* Result codes shared by all functions. (-3 and -7 to -12 are not used.) */
enum {
    /* Success: connected; the adapter acknowledged the request; a message
     * was taken from the store. For SetCANSendMessage: transmitted. */
    TQR7300_CAN_OK = 1,
    /* A "no" without an error: the adapter answered, but not positively (or
     * with a malformed reply); no message was waiting. For
     * SetCANSendMessage: the adapter could not transmit. */
    TQR7300_CAN_NEGATIVE = 0,
    /* SetCANSendMessage only: the adapter reports the transmission pending,
     * or its transmit buffer full (send the message again later). */
    TQR7300_CAN_TX_PENDING = 2,
    TQR7300_CAN_TX_BUFFER_FULL = 3,
    /* Connect: the serial port cannot be opened. Requests: not connected. */
    TQR7300_CAN_ERR_PORT = -1,
    /* Writing the request to the serial port failed. */
    TQR7300_CAN_ERR_WRITE = -2,
    /* The adapter did not answer within 1000 ms. It may still have carried
     * the request out; nothing is retried. */
    TQR7300_CAN_ERR_TIMEOUT = -4,
    /* Connect: the receiver thread could not be started (not connected). */
    TQR7300_CAN_ERR_THREAD = -5,
    /* An argument is out of range; nothing was sent. */
    TQR7300_CAN_ERR_ARGUMENT = -6,
    /* A required pointer is null; nothing was sent or taken. */
    TQR7300_CAN_ERR_NULL = -13,
    /* Handle API only. TQR7300_CAN_Open: the port is already open in this
     * process (by another handle or by the default adapter), under this or
     * any other name of the same device. */
    TQR7300_CAN_ERR_IN_USE = -14,
    /* Handle API only: the handle is null, was closed, or was never one. */
    TQR7300_CAN_ERR_HANDLE = -15
};

/* Opens the serial port, configures it and starts the receiver thread.
 *
 * Empties the receive store first. If already connected it ends the old
 * receiver thread and closes the old port before it starts over, so calling
 * it again is a reconnect. Does not talk to the adapter: a successful
 * Connect says the port is open, not that an adapter answers (make a
 * request, e.g. TQR7300_CAN_GetCANErrorCode, to find out).
 *
 * Returns TQR7300_CAN_OK (1)          connected;
 *         TQR7300_CAN_ERR_PORT (-1)   the port cannot be opened (missing,
 *                                     in use, also by another handle of
 *                                     this process, no permission, or not a
 *                                     terminal device: on Linux a regular
 *                                     file or a FIFO is refused);
 *         TQR7300_CAN_ERR_THREAD (-5) the receiver thread cannot be started.
 * After -1 or -5 the library is not connected.
 * Blocks: while an old receiver thread ends (up to about 600 ms).
 * Threads: any; a request in flight on the old port ends at once (-4), and
 * a thread waiting in a receive function returns 0: nothing received on the
 * old connection reaches the new one. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Connect(void);

/* Stops the receiver thread, discards what the port still holds, closes
 * the port and empties the receive store (messages not yet taken are lost).
 *
 * Harmless when not connected (it only empties the store). Threads waiting
 * in TQR7300_CAN_Receive_Wait or TQR7300_CAN_Receive_block return 0.
 * Call it before the program ends or unloads the library. (A program that
 * ends without it still ends: on Linux the library's unload stops the
 * receiver and gives the line back as it found it; on Windows the system
 * ends the thread and closes the port.)
 * Blocks: until the receiver thread has ended (up to about 600 ms).
 * Threads: any; a request in flight ends at once with -4. */
TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Disconnect(void);

/* Stores the library's version, 1 and 8 for version 1.8, in *major and
 * *minor. If either pointer is null it stores nothing. Needs no connection,
 * does not block. */
TQR7300_CAN_API void TQR7300_CAN_CALL TQR7300_CAN_Get_DLL_Version(int32_t* major, int32_t* minor);

/* Asks the adapter for the CAN controller's last bus error and stores its
 * code in *errorCode:
 *
 *   code  meaning                      code  meaning
 *    1    no error                      6    bit dominant error
 *    2    stuff error                   7    CRC error
 *    3    form error                    8    error set by software
 *    4    acknowledgement error         9    command error
 *    5    bit recessive error
 *
 * Returns TQR7300_CAN_OK (1)            the adapter answered; *errorCode is
 *                                       set, except when its answer is not
 *                                       one of the nine (then *errorCode is
 *                                       left as it was: preset it, e.g. 0);
 *         TQR7300_CAN_NEGATIVE (0)      malformed answer, *errorCode as it was;
 *         TQR7300_CAN_ERR_PORT (-1)     not connected;
 *         TQR7300_CAN_ERR_NULL (-13)    errorCode is null;
 *         TQR7300_CAN_ERR_WRITE (-2), TQR7300_CAN_ERR_TIMEOUT (-4).
 * A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_GetCANErrorCode(int32_t* errorCode);

/* Sets the CAN bus bit rate:
 *
 *   code  bit rate      code  bit rate      code  bit rate     code  bit rate
 *    0    12.5 kbit/s    4    31.25 kbit/s   8    80 kbit/s    12    250 kbit/s
 *    1    16 kbit/s      5    40 kbit/s      9    100 kbit/s   13    400 kbit/s
 *    2    20 kbit/s      6    50 kbit/s     10    125 kbit/s   14    500 kbit/s
 *    3    25 kbit/s      7    62.5 kbit/s   11    200 kbit/s   15    1 Mbit/s
 *
 * Returns TQR7300_CAN_OK (1)              the adapter took the new rate;
 *         TQR7300_CAN_NEGATIVE (0)        the adapter refused it;
 *         TQR7300_CAN_ERR_PORT (-1)       not connected;
 *         TQR7300_CAN_ERR_ARGUMENT (-6)   speedCode above 15;
 *         TQR7300_CAN_ERR_WRITE (-2), TQR7300_CAN_ERR_TIMEOUT (-4).
 * A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSpeed(uint32_t speedCode);

/* Programs one acceptance filter bank from *filter (copied; see CANFilter).
 * From then on the adapter's active banks decide which bus messages it
 * reports.
 *
 * Returns TQR7300_CAN_OK (1)              the bank is programmed;
 *         TQR7300_CAN_NEGATIVE (0)        the adapter refused it;
 *         TQR7300_CAN_ERR_PORT (-1)       not connected (tested first);
 *         TQR7300_CAN_ERR_NULL (-13)      filter is null;
 *         TQR7300_CAN_ERR_ARGUMENT (-6)   Number above 13, or Mode, Scale or
 *                                         Activation above 1;
 *         TQR7300_CAN_ERR_WRITE (-2), TQR7300_CAN_ERR_TIMEOUT (-4).
 * A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANFilter(const CANFilter* filter);

/* Tells the adapter to stop transmission on the bus.
 *
 * Returns TQR7300_CAN_OK (1), TQR7300_CAN_NEGATIVE (0) refused,
 *         TQR7300_CAN_ERR_PORT (-1), TQR7300_CAN_ERR_WRITE (-2),
 *         TQR7300_CAN_ERR_TIMEOUT (-4).
 * A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANStopTransmit(void);

/* Clears the adapter's receive FIFO, then discards what the serial port
 * holds and empties the library's receive store: afterwards only messages
 * that arrive later are received. The port and the store are cleared
 * whenever the adapter answered, also when it answered negatively; not after
 * -2 or -4.
 *
 * Returns TQR7300_CAN_OK (1), TQR7300_CAN_NEGATIVE (0) refused,
 *         TQR7300_CAN_ERR_PORT (-1), TQR7300_CAN_ERR_WRITE (-2),
 *         TQR7300_CAN_ERR_TIMEOUT (-4).
 * A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANClearReceiveFIFO(void);

/* Hands *message (copied; see CANMessage, "To send") to the adapter for
 * transmission on the bus and returns the adapter's transmit status.
 *
 * Returns TQR7300_CAN_OK (1)              transmitted;
 *         TQR7300_CAN_NEGATIVE (0)        the adapter could not transmit it
 *                                         (or answered malformed);
 *         TQR7300_CAN_TX_PENDING (2)      the transmission is pending;
 *         TQR7300_CAN_TX_BUFFER_FULL (3)  the adapter's transmit buffer is
 *                                         full: send it again later;
 *         TQR7300_CAN_ERR_PORT (-1)       not connected (tested first);
 *         TQR7300_CAN_ERR_NULL (-13)      message is null;
 *         TQR7300_CAN_ERR_ARGUMENT (-6)   IDE or RTR not 0/1, DLC above 8;
 *         TQR7300_CAN_ERR_WRITE (-2);
 *         TQR7300_CAN_ERR_TIMEOUT (-4)    no answer; it may or may not have
 *                                         been transmitted.
 * With the adapter in loopback the message also comes back through the
 * receive store. A request: needs a connection, blocks up to about 1 s. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_SetCANSendMessage(const CANMessage* message);

/* Takes the oldest received message out of the store into *message,
 * without waiting.
 *
 * Returns TQR7300_CAN_OK (1)          *message filled (see CANMessage,
 *                                     "Received");
 *         TQR7300_CAN_NEGATIVE (0)    the store is empty; *message untouched;
 *         TQR7300_CAN_ERR_NULL (-13)  message is null.
 * Needs no connection: after Disconnect the store is empty, so it gives 0.
 * Does not block. Suits a polling loop or a UI timer. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_nonblock(CANMessage* message);

/* Like TQR7300_CAN_Receive_nonblock, but waits up to timeoutMs
 * milliseconds for a message (0: one attempt, no wait).
 *
 * Returns TQR7300_CAN_OK (1)          *message filled;
 *         TQR7300_CAN_NEGATIVE (0)    the time passed without a message, or
 *                                     the library is not connected (then at
 *                                     once), or Disconnect ran meanwhile;
 *         TQR7300_CAN_ERR_NULL (-13)  message is null.
 * Blocks: up to timeoutMs, sleeping until a message is stored (no polling). */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_Wait(CANMessage* message, uint32_t timeoutMs);

/* Like TQR7300_CAN_Receive_Wait without a time limit: waits until a message
 * arrives or TQR7300_CAN_Disconnect runs.
 *
 * Returns TQR7300_CAN_OK (1)          *message filled;
 *         TQR7300_CAN_NEGATIVE (0)    not connected (at once), or Disconnect
 *                                     ran while it waited;
 *         TQR7300_CAN_ERR_NULL (-13)  message is null.
 * Blocks: until then. A receive thread built on it ends when the program
 * calls Disconnect. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Receive_block(CANMessage* message);

/* THE HANDLE API. Any number of adapters, each on a port the host names,
 * open at once in one process. Each open adapter has its own receiver
 * thread, receive store, locks and line; its functions below behave exactly
 * as the plain function of the same name, with the same results, time-outs
 * and trace lines, on that adapter alone. Every handle may be used from any
 * thread. The trace target (TQR7300_CAN_TRACE) is one for the process,
 * chosen again at every Connect and Open.
 *
 *   TQR7300_CAN_Adapter* bus = NULL;
 *   if (TQR7300_CAN_Open("/dev/ttyUSB1", &bus) == TQR7300_CAN_OK) {
 *       TQR7300_CAN_Adapter_SetCANSpeed(bus, 14);
 *       ...
 *       TQR7300_CAN_Close(bus);
 *   }
 *
 * Naming: TQR7300_CAN_Adapter_<operation>(adapter, the plain function's
 * arguments) for each operation; Open and Close stand for Connect and
 * Disconnect. Each returns what its plain function returns (the two plain
 * functions that return nothing are Disconnect, whose counterpart Close
 * returns a code, and Get_DLL_Version, which needs no adapter), and:
 *   TQR7300_CAN_ERR_HANDLE (-15)  the handle is NULL, closed, or not one.
 * A handle is never handed out again after its Close: a stale handle gives
 * -15, never another adapter. A request in flight when its handle is closed
 * ends at once (-4 or -1); a thread waiting in a receive function returns
 * 0. The lost-adapter rule (A LOST ADAPTER above) holds per handle. */
typedef struct TQR7300_CAN_Adapter TQR7300_CAN_Adapter; /* opaque */

/* Opens the adapter on `port` and starts its receiver; *adapter receives
 * the handle (NULL after a failure).
 *   port   "COM7" or "\\.\COM12" (on Linux COMn is /dev/ttyS<n-1>), or the
 *          system's name of the device: "/dev/ttyUSB0",
 *          "/dev/serial/by-id/...", a pseudo-terminal. NULL or "" opens the
 *          default port (TQR7300_CAN_PORT, else port 3). A name given here
 *          is opened as given: TQR7300_CAN_PORT does not change it.
 * Like Connect it does not talk to the adapter.
 * Returns TQR7300_CAN_OK (1)              opened;
 *         TQR7300_CAN_ERR_PORT (-1)       the port cannot be opened: missing,
 *                                         no permission, in use by another
 *                                         program, or not a terminal device
 *                                         (a directory or a regular file);
 *         TQR7300_CAN_ERR_IN_USE (-14)    already open in this process;
 *         TQR7300_CAN_ERR_THREAD (-5)     the receiver thread cannot start;
 *         TQR7300_CAN_ERR_ARGUMENT (-6)   port is 260 characters or longer;
 *         TQR7300_CAN_ERR_NULL (-13)      adapter is NULL. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Open(const char* port, TQR7300_CAN_Adapter** adapter);

/* Closes the adapter as Disconnect does (receiver stopped, waiting threads
 * released with 0, the port closed, the store emptied) and ends the handle.
 * Returns TQR7300_CAN_OK (1) or TQR7300_CAN_ERR_HANDLE (-15). */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Close(TQR7300_CAN_Adapter* adapter);

/* Copies the name the adapter was opened on (as given to Open, or the
 * default port's name) into buffer, cut to size - 1 characters and ended
 * with a NUL. Returns 1, -15, TQR7300_CAN_ERR_NULL (-13) for a NULL buffer,
 * TQR7300_CAN_ERR_ARGUMENT (-6) for size 0. */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_PortName(TQR7300_CAN_Adapter* adapter, char* buffer,
                                                                      uint32_t size);

TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_GetCANErrorCode(TQR7300_CAN_Adapter* adapter,
                                                                             int32_t* errorCode);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANSpeed(TQR7300_CAN_Adapter* adapter,
                                                                         uint32_t speedCode);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANFilter(TQR7300_CAN_Adapter* adapter,
                                                                          const CANFilter* filter);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANStopTransmit(TQR7300_CAN_Adapter* adapter);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(TQR7300_CAN_Adapter* adapter);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_SetCANSendMessage(TQR7300_CAN_Adapter* adapter,
                                                                               const CANMessage* message);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_nonblock(TQR7300_CAN_Adapter* adapter,
                                                                              CANMessage* message);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_Wait(TQR7300_CAN_Adapter* adapter,
                                                                          CANMessage* message, uint32_t timeoutMs);
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_block(TQR7300_CAN_Adapter* adapter,
                                                                           CANMessage* message);

/* Handle API only: like TQR7300_CAN_Adapter_Receive_Wait, but once a message
 * is there it takes every message waiting, up to `capacity`, oldest first,
 * in one call: a busy bus costs one call per batch, not per message.
 * Returns the number taken, 1..capacity (messages[0..n-1] filled);
 *         0                               the time passed without a
 *                                         message, not connected, or the
 *                                         adapter was closed meanwhile;
 *         TQR7300_CAN_ERR_NULL (-13)      messages is NULL;
 *         TQR7300_CAN_ERR_ARGUMENT (-6)   capacity is 0 (or above 2^31 - 1);
 *         TQR7300_CAN_ERR_HANDLE (-15). */
TQR7300_CAN_API int32_t TQR7300_CAN_CALL TQR7300_CAN_Adapter_Receive_WaitMany(TQR7300_CAN_Adapter* adapter,
                                                                              CANMessage* messages, uint32_t capacity,
                                                                              uint32_t timeoutMs);

#ifdef __cplusplus
}

static_assert(sizeof(CANMessage) == 20, "CANMessage is 20 bytes");
static_assert(offsetof(CANMessage, IDE) == 0 && offsetof(CANMessage, ID) == 4 && offsetof(CANMessage, DLC) == 8 &&
                  offsetof(CANMessage, Data) == 10 && offsetof(CANMessage, RTR) == 18,
              "CANMessage field offsets");
static_assert(sizeof(CANFilter) == 24, "CANFilter is 24 bytes");
#endif

#endif /* TQR7300_CAN_LIBRARY_H */
