/*
 * Builds the status box texts from a speed index or an error code, without calling the library or
 * keeping state.
 */
#include "status_texts.h"

const char* const kSpeedLabels[kSpeedCount] = {
    "12.5kbps", "16kbps",  "20kbps",  "25kbps",  "31.25kbps", "40kbps",  "50kbps",  "62.5kbps",
    "80kbps",   "100kbps", "125kbps", "200kbps", "250kbps",   "400kbps", "500kbps", "1Mbps",
};

CString SpeedStatusText(int speedIndex, bool succeeded) {
    // Keeps the table read in bounds; a combo without a selection reports -1 and ends here.
    if (speedIndex < 0 || speedIndex >= kSpeedCount) {
        return CString();
    }
    CString text;
    // Index 10 with success gives "Set CAN Speed (125kbps) success." and the line break.
    text.Format("Set CAN Speed (%s) %s\r\n", kSpeedLabels[speedIndex], succeeded ? "success." : "failed!!!");
    return text;
}

// Returns string literals, so the caller may keep the pointer and must not free it.
const char* ErrorCodeText(std::int32_t errorCode) {
    switch (errorCode) {
        case 1:
            return "No error.\r\n";
        case 2:
            return "Stuff error!!!\r\n";
        case 3:
            return "Form error!!!\r\n";
        case 4:
            return "ACK error!!!\r\n";
        case 5:
            return "Bit Recessive error!!!\r\n";
        case 6:
            return "Bit Dominant error!!!\r\n";
        case 7:
            return "CRC error!!!\r\n";
        case 8:
            return "Software set error!!!\r\n";
        case 9:
            return "command error!!!\r\n";
        default:
            return "Undefined error!!!\r\n";
    }
}
