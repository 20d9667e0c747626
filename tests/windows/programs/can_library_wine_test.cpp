// The Windows build of the CAN library against the adapter emulator, whose
// pseudo-terminal is COM3 in the Wine prefix. Exercises the real Win32 port
// layer: CreateFileA, the line settings, time-outs, purges and the receiver
// thread, through the exported functions only.
#include "can_library.h"
#include "check.h"

#include <cstring>

namespace {

// Takes received messages until one with `id` arrives (other nodes' traffic
// is interleaved) or the time-out passes.
bool ReceiveId(uint32_t id, CANMessage& out, int attempts) {
    for (int i = 0; i < attempts; ++i) {
        CANMessage m{};
        if (TQR7300_CAN_Receive_Wait(&m, 100) == 1 && m.ID == id) {
            out = m;
            return true;
        }
    }
    return false;
}

}  // namespace

int main() {
    int32_t major = 0, minor = 0;
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    CHECK_EQ(major, 1);
    CHECK_EQ(minor, 8);

    CHECK_EQ(TQR7300_CAN_SetCANSpeed(9), -1);  // not connected yet
    if (!CHECK_EQ(TQR7300_CAN_Connect(), 1)) return wincheck::Finish();

    CHECK_EQ(TQR7300_CAN_SetCANSpeed(9), 1);
    CHECK_EQ(TQR7300_CAN_SetCANSpeed(16), -6);

    CANFilter filter{};
    filter.Number = 0;
    filter.Activation = 0;
    CHECK_EQ(TQR7300_CAN_SetCANFilter(&filter), 1);
    filter.Number = 14;
    CHECK_EQ(TQR7300_CAN_SetCANFilter(&filter), -6);
    CHECK_EQ(TQR7300_CAN_SetCANFilter(nullptr), -13);

    int32_t errorCode = -100;
    CHECK_EQ(TQR7300_CAN_GetCANErrorCode(&errorCode), 1);
    CHECK(errorCode >= 1 && errorCode <= 9);

    // Loopback: the message sent comes back as a received report.
    CANMessage sent{};
    sent.IDE = 0;
    sent.ID = 0x5A1;
    sent.DLC = 3;
    sent.Data[0] = 0xF1;  // escaped on the wire
    sent.Data[1] = 0x02;
    sent.Data[2] = 0xF3;
    CHECK_EQ(TQR7300_CAN_SetCANSendMessage(&sent), 1);
    CANMessage echoed{};
    if (CHECK(ReceiveId(0x5A1, echoed, 30))) {
        CHECK_EQ(echoed.DLC, 3);
        CHECK(std::memcmp(echoed.Data, sent.Data, 3) == 0);
        CHECK_EQ(echoed.IDE, 0);
    }

    CHECK_EQ(TQR7300_CAN_SetCANStopTransmit(), 1);
    CHECK_EQ(TQR7300_CAN_SetCANClearReceiveFIFO(), 1);

    // Connecting again replaces the receiver thread and keeps working.
    CHECK_EQ(TQR7300_CAN_Connect(), 1);
    CHECK_EQ(TQR7300_CAN_SetCANSpeed(14), 1);

    TQR7300_CAN_Disconnect();
    CHECK_EQ(TQR7300_CAN_SetCANStopTransmit(), -1);
    CANMessage none{};
    CHECK_EQ(TQR7300_CAN_Receive_block(&none), 0);  // receiver stopped
    return wincheck::Finish();
}
