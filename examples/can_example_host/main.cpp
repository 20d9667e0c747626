// can_example_host: a small host program of the TQR7300_CAN library.
// Connects to the adapter, sets the bus speed, sends one message, prints
// what arrives for a few seconds, reads the bus error code and disconnects.
//
//   can_example_host [--seconds N] [--speed CODE]
//
// On Linux the library opens the device named by TQR7300_CAN_PORT (for
// example the adapter emulator's link); on Windows it opens COM3.
#include "can_library.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Defaults that ParseArguments overwrites only for the options it finds, so a run without options
// receives for 3 seconds.
struct Arguments {
    unsigned seconds = 3;
    uint32_t speedCode = 14;  // 500 kbit/s
};

// Returns false at an unknown option, and also at a known one in last place, because hasValue is
// then false and the chain falls through to the else. When an option is repeated, the later value
// wins.
bool ParseArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            arguments.seconds = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--speed") == 0 && hasValue) {
            // Base 0 accepts decimal, hexadecimal with 0x and octal with a leading 0, so 14, 0xE
            // and 016 give the same code. The seconds above are read as decimal only.
            arguments.speedCode = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else {
            return false;
        }
    }
    return true;
}

// A code without a case of its own still gets a printable text from the default; Report adds the
// number, which tells such codes apart.
const char* ResultText(int32_t result) {
    switch (result) {
        case TQR7300_CAN_OK:
            return "done";
        case TQR7300_CAN_NEGATIVE:
            return "refused by the adapter";
        case TQR7300_CAN_TX_PENDING:
            return "pending";
        case TQR7300_CAN_TX_BUFFER_FULL:
            return "transmit buffer full";
        case TQR7300_CAN_ERR_PORT:
            return "serial port not open";
        case TQR7300_CAN_ERR_WRITE:
            return "write to the serial port failed";
        case TQR7300_CAN_ERR_TIMEOUT:
            return "no reply within 1000 ms";
        case TQR7300_CAN_ERR_THREAD:
            return "receiver thread could not start";
        case TQR7300_CAN_ERR_ARGUMENT:
            return "argument out of range";
        case TQR7300_CAN_ERR_NULL:
            return "null pointer";
        default:
            return "unknown result";
    }
}

void Report(const char* what, int32_t result) {
    std::printf("%s: %s (%d)\n", what, ResultText(result), static_cast<int>(result));
}

// The time is counted from the start of the receive loop in main, not from the start of the
// program.
void PrintMessage(double milliseconds, const CANMessage& message) {
    // Received records carry the adapter's bytes: 0x04 extended, 0x02 remote.
    const bool extended = message.IDE != 0;
    const bool remote = message.RTR != 0;
    // The star takes the digit count from the argument list: 8 hex digits cover a 29-bit
    // identifier and 3 an 11-bit one, so 0x123 prints as 00000123 or 123.
    std::printf("%10.3f ms  ID 0x%0*" PRIX32 " %s %s DLC %u:", milliseconds, extended ? 8 : 3, message.ID,
                extended ? "ext" : "std", remote ? "remote" : "data  ", static_cast<unsigned>(message.DLC));
    // A DLC above 8 is printed as received, but at most 8 data bytes follow it, the most a classic
    // CAN frame carries. A remote frame requests data and carries none, so its bytes are left out.
    const unsigned count = message.DLC < 8 ? message.DLC : 8;
    for (unsigned i = 0; i < count && !remote; ++i) std::printf(" %02X", message.Data[i]);
    std::printf("\n");
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the connection fails and 0 otherwise; failures of the
// later calls are reported but do not change the exit code.
int main(int argc, char** argv) {
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s [--seconds N] [--speed CODE]\n", argv[0]);
        return 2;
    }

    int32_t major = 0;
    int32_t minor = 0;
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    std::printf("TQR7300_CAN library version %d.%d\n", static_cast<int>(major), static_cast<int>(minor));

    const int32_t connected = TQR7300_CAN_Connect();
    Report("Connect", connected);
    if (connected != TQR7300_CAN_OK) return 1;

    Report("Set speed", TQR7300_CAN_SetCANSpeed(arguments.speedCode));

    CANMessage message{};
    message.IDE = 0;
    message.ID = 0x123;
    message.RTR = 0;
    message.DLC = 4;
    const uint8_t payload[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::memcpy(message.Data, payload, sizeof payload);
    Report("Send ID 0x123 DE AD BE EF", TQR7300_CAN_SetCANSendMessage(&message));

    std::printf("Receiving for %u s\n", arguments.seconds);
    // Output to a pipe or file is normally buffered in blocks; the flush makes the lines so far
    // visible before the wait starts.
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(arguments.seconds);
    unsigned received = 0;
    while (std::chrono::steady_clock::now() < end) {
        CANMessage in{};
        // The end time is checked only between calls, so the loop can run past it by the length of
        // one call. A result other than OK counts as nothing received and is not printed.
        if (TQR7300_CAN_Receive_Wait(&in, 100) != TQR7300_CAN_OK) continue;
        ++received;
        const std::chrono::duration<double, std::milli> at = std::chrono::steady_clock::now() - start;
        PrintMessage(at.count(), in);
    }
    std::printf("Received %u messages\n", received);

    int32_t errorCode = 0;
    const int32_t queried = TQR7300_CAN_GetCANErrorCode(&errorCode);
    Report("Read bus error code", queried);
    // Printed only after success, since otherwise the initial 0 could be taken for a code read
    // from the adapter.
    if (queried == TQR7300_CAN_OK) std::printf("Bus error code: %d\n", static_cast<int>(errorCode));

    TQR7300_CAN_Disconnect();
    std::printf("Disconnected\n");
    return 0;
}
