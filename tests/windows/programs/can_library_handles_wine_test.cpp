// The Windows build's handle API and default port under Wine, with the
// adapter emulator (in loopback) on COM3: TQR7300_CAN_PORT chooses the
// default port, COM3 opens once however it is written, a handle reaches its
// adapter, a closed handle is refused. The program then ends with a handle
// and the default adapter still connected: the run must end all the same.
#include "can_library.h"
#include "check.h"

#include <stdlib.h>

namespace {

void ChoosePort(const char* value) {
    _putenv_s("TQR7300_CAN_PORT", value);
}

}  // namespace

int main() {
    // The variable is read on Windows too: a port that is not there fails.
    ChoosePort("COM9");
    CHECK_EQ(TQR7300_CAN_Connect(), -1);
    ChoosePort("COM3");
    CHECK_EQ(TQR7300_CAN_Connect(), 1);
    TQR7300_CAN_Disconnect();
    ChoosePort("");

    TQR7300_CAN_Adapter* adapter = nullptr;
    if (!CHECK_EQ(TQR7300_CAN_Open("COM3", &adapter), 1)) return wincheck::Finish();
    TQR7300_CAN_Adapter* again = nullptr;
    CHECK_EQ(TQR7300_CAN_Open("\\\\.\\com3", &again), -14);
    CHECK(again == nullptr);
    CHECK_EQ(TQR7300_CAN_Connect(), -1);  // the default adapter's COM3 is the handle's

    CHECK_EQ(TQR7300_CAN_Adapter_SetCANSpeed(adapter, 14), 1);
    CANMessage sent{};
    sent.ID = 0x3C5;
    sent.DLC = 2;
    sent.Data[0] = 0xF2;  // escaped on the wire
    sent.Data[1] = 0x11;
    CHECK_EQ(TQR7300_CAN_Adapter_SetCANSendMessage(adapter, &sent), 1);
    CANMessage batch[8] = {};
    bool echoed = false;
    for (int attempt = 0; attempt < 30 && !echoed; ++attempt) {
        const int32_t taken = TQR7300_CAN_Adapter_Receive_WaitMany(adapter, batch, 8, 100);
        for (int32_t i = 0; i < taken; ++i) echoed = echoed || (batch[i].ID == 0x3C5 && batch[i].Data[0] == 0xF2);
    }
    CHECK(echoed);
    char name[16] = {};
    CHECK_EQ(TQR7300_CAN_Adapter_PortName(adapter, name, sizeof(name)), 1);
    CHECK_TEXT(std::string(name), std::string("COM3"));

    CHECK_EQ(TQR7300_CAN_Close(adapter), 1);
    CHECK_EQ(TQR7300_CAN_Close(adapter), -15);
    CHECK_EQ(TQR7300_CAN_Adapter_SetCANSpeed(adapter, 14), -15);

    // Left connected on purpose: a program that ends so must still end.
    CHECK_EQ(TQR7300_CAN_Open("COM3", &adapter), 1);
    return wincheck::Finish();
}
