/*
 * Builds log text from a message record or a time; both results end in a line break.
 */
#include "log_lines.h"

CString FormatReceivedLine(const CANMessage& message, const SYSTEMTIME& takenAt) {
    CString line;
    line.Format("%02d:%02d:%02d:%03d => ", takenAt.wHour, takenAt.wMinute, takenAt.wSecond, takenAt.wMilliseconds);
    // The identifier is not padded, the later fields have at least two digits: 0x7FF, but DLC 8
    // gives 0x08.
    line.AppendFormat("ID:0x%X ", static_cast<unsigned>(message.ID));
    line.AppendFormat("IDE:0x%02X ", static_cast<unsigned>(message.IDE));
    line.AppendFormat("RTR:0x%02X ", static_cast<unsigned>(message.RTR));
    line.AppendFormat("DLC:0x%02X ", static_cast<unsigned>(message.DLC));
    const int dataBytes = static_cast<int>(sizeof(message.Data));
    // DLC 0 adds no bytes; DLC 12 stops at the end of Data.
    for (int i = 0; i < message.DLC && i < dataBytes; ++i) {
        line.AppendFormat("0x%02X ", static_cast<unsigned>(message.Data[i]));
    }
    line += "\r\n";
    return line;
}

CString FormatTransmitTimeSuffix(const SYSTEMTIME& time) {
    CString suffix;
    suffix.Format(" (%02d:%02d:%02d:%03d)\r\n", time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return suffix;
}
