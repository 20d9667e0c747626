/* A host program written against the installed kit only, in plain C89:
 * it includes the header from its install folder, links the installed
 * library and checks the library's own version against the version the
 * package describes (TQR7300_EXPECTED_MAJOR/MINOR, given on the command
 * line by the build). Then, with the adapter in loopback: connect, set the
 * speed, send two messages and take each back from the receive store.
 * Exit status 0 when everything came back as sent, 1 otherwise. */
#include <stdio.h>
#include <string.h>
#include <tqr7300/can_library.h>

#ifndef TQR7300_EXPECTED_MAJOR
#error "build with -DTQR7300_EXPECTED_MAJOR=<n> -DTQR7300_EXPECTED_MINOR=<n>"
#endif

/* The adapter answers within 1000 ms; a loopback report follows its
 * transmit reply within a few bus frame times. */
#define RECEIVE_TIMEOUT_MS 3000u

static int failures = 0;

static void check(int ok, const char* what, long got) {
    if (!ok) {
        fprintf(stderr, "loopback_consumer: %s (got %ld)\n", what, got);
        ++failures;
    }
}

/* Sends `sent` and waits for it to come back. Frame format and frame type
 * come back as the adapter's bytes: 0x04 extended, 0x02 remote. */
static void send_and_receive_back(const CANMessage* sent) {
    CANMessage received;
    int32_t result;
    uint16_t i;

    result = TQR7300_CAN_SetCANSendMessage(sent);
    check(result == TQR7300_CAN_OK, "SetCANSendMessage did not report the message transmitted", (long)result);

    memset(&received, 0, sizeof received);
    result = TQR7300_CAN_Receive_Wait(&received, RECEIVE_TIMEOUT_MS);
    check(result == TQR7300_CAN_OK, "no message came back", (long)result);
    if (result != TQR7300_CAN_OK) return;

    check(received.ID == sent->ID, "identifier differs", (long)received.ID);
    check(received.IDE == (sent->IDE ? 0x04 : 0x00), "frame format differs", (long)received.IDE);
    check(received.RTR == 0, "frame type differs", (long)received.RTR);
    check(received.DLC == sent->DLC, "data length differs", (long)received.DLC);
    for (i = 0; i < sent->DLC; ++i) {
        check(received.Data[i] == sent->Data[i], "data byte differs", (long)received.Data[i]);
    }
}

int main(void) {
    /* Bytes 0xF0..0xF3 are escaped on the wire in both directions. */
    static const uint8_t extendedData[8] = {0xF0, 0xF1, 0xF2, 0xF3, 0x00, 0x55, 0xAA, 0xFF};
    CANMessage extended;
    CANMessage standard;
    int32_t major = -1;
    int32_t minor = -1;
    int32_t result;

    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    check(major == TQR7300_EXPECTED_MAJOR, "library major version is not the package's", (long)major);
    check(minor == TQR7300_EXPECTED_MINOR, "library minor version is not the package's", (long)minor);

    result = TQR7300_CAN_Connect();
    check(result == TQR7300_CAN_OK, "Connect failed", (long)result);
    if (result != TQR7300_CAN_OK) return 1;

    result = TQR7300_CAN_SetCANSpeed(14); /* 500 kbit/s */
    check(result == TQR7300_CAN_OK, "SetCANSpeed(14) was not acknowledged", (long)result);

    memset(&extended, 0, sizeof extended);
    extended.IDE = 1;
    extended.ID = 0x18DAF110u;
    extended.DLC = 8;
    memcpy(extended.Data, extendedData, sizeof extendedData);
    send_and_receive_back(&extended);

    memset(&standard, 0, sizeof standard);
    standard.ID = 0x7E0;
    standard.DLC = 3;
    standard.Data[0] = 0x02;
    standard.Data[1] = 0x10;
    standard.Data[2] = 0x03;
    send_and_receive_back(&standard);

    TQR7300_CAN_Disconnect();
    /* With the receiver stopped a waiting receive returns at once. */
    result = TQR7300_CAN_Receive_block(&standard);
    check(result == TQR7300_CAN_NEGATIVE, "Receive_block after Disconnect did not return 0", (long)result);

    if (failures == 0)
        printf("loopback_consumer: library %ld.%ld, two messages sent and received back\n", (long)major, (long)minor);
    return failures == 0 ? 0 : 1;
}
