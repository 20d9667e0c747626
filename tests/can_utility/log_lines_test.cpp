// The receive log's line texts, byte for byte.
#include "log_lines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Compares whole lines from the two formatters of the log with literal texts, including the
// trailing space and line end. The helpers build the inputs: a time of day on a fixed date, and a
// message with the given fields. The identifier is printed without padding, the other fields with
// at least two digits, and the DLC decides how many data bytes follow, up to eight.
SYSTEMTIME At(int hour, int minute, int second, int millisecond) {
    SYSTEMTIME time = {};
    time.wYear = 2024;
    time.wMonth = 5;
    time.wDay = 17;
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    time.wMilliseconds = static_cast<WORD>(millisecond);
    return time;
}

// Builds a message from raw field values without checking them. Bytes not listed stay 0 because
// the message starts zeroed, and the list must not be longer than the Data array.
CANMessage Received(std::uint16_t ide, std::uint32_t id, std::uint16_t rtr, std::uint16_t dlc,
                    std::initializer_list<std::uint8_t> data) {
    CANMessage message = {};
    message.IDE = ide;
    message.ID = id;
    message.RTR = rtr;
    message.DLC = dlc;
    int i = 0;
    for (std::uint8_t byte : data) {
        message.Data[i++] = byte;
    }
    return message;
}

TEST(ReceivedLine, StandardDataFrame) {
    const CANMessage message = Received(0, 0x123, 0, 2, {0x11, 0x22});
    EXPECT_EQ(std::string(FormatReceivedLine(message, At(14, 3, 9, 47))),
              "14:03:09:047 => ID:0x123 IDE:0x00 RTR:0x00 DLC:0x02 0x11 0x22 \r\n");
}

TEST(ReceivedLine, FieldsAreShownAsTheLibraryStoredThem) {
    // An extended remote frame as the adapter reports it: format 0x04, type 0x02.
    const CANMessage message = Received(4, 0x18FEEE00, 2, 1, {0xAB});
    // IDE and RTR appear as the raw 4 and 2, not reduced to 0 or 1.
    EXPECT_EQ(std::string(FormatReceivedLine(message, At(0, 0, 0, 0))),
              "00:00:00:000 => ID:0x18FEEE00 IDE:0x04 RTR:0x02 DLC:0x01 0xAB \r\n");
}

TEST(ReceivedLine, DlcZeroEndsWithTheDlcField) {
    // Eight bytes are stored but the DLC is 0, so none may appear: the DLC governs, not the
    // contents.
    const CANMessage message = Received(0, 0x7FF, 0, 0, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(std::string(FormatReceivedLine(message, At(23, 59, 59, 999))),
              "23:59:59:999 => ID:0x7FF IDE:0x00 RTR:0x00 DLC:0x00 \r\n");
}

TEST(ReceivedLine, DlcAboveEightShowsExactlyEightBytes) {
    // The DLC prints as the 0x0F it holds, while the bytes stop at eight. Small values such as
    // 0x0A keep their leading zero.
    const CANMessage message = Received(0, 0x1, 0, 0x0F, {0xF0, 0xF1, 0xF2, 0xF3, 0x00, 0x0A, 0xA0, 0xFF});
    EXPECT_EQ(std::string(FormatReceivedLine(message, At(1, 2, 3, 4))),
              "01:02:03:004 => ID:0x1 IDE:0x00 RTR:0x00 DLC:0x0F 0xF0 0xF1 0xF2 0xF3 0x00 0x0A 0xA0 0xFF \r\n");
    // Two digits are a minimum width, not a limit: 0xFFFF prints all four. No data is given, so
    // the eight bytes shown are the zeros of the empty message.
    const CANMessage widest = Received(0xFFFF, 0xFFFFFFFF, 0x1234, 0xFFFF, {});
    EXPECT_EQ(std::string(FormatReceivedLine(widest, At(1, 2, 3, 4))),
              "01:02:03:004 => ID:0xFFFFFFFF IDE:0xFFFF RTR:0x1234 DLC:0xFFFF "
              "0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 \r\n");
}

TEST(ReceivedLine, IdentifierHasNoLeadingZeros) {
    // An identifier of zero still prints one digit.
    EXPECT_EQ(std::string(FormatReceivedLine(Received(0, 0, 0, 0, {}), At(14, 3, 9, 0))),
              "14:03:09:000 => ID:0x0 IDE:0x00 RTR:0x00 DLC:0x00 \r\n");
}

TEST(TransmitSuffix, TimeInParenthesesThenLineEnd) {
    // The leading space belongs to the suffix, so the text before it needs none. Milliseconds are
    // padded to three digits: 5 becomes 005.
    EXPECT_EQ(std::string(FormatTransmitTimeSuffix(At(14, 3, 9, 512))), " (14:03:09:512)\r\n");
    EXPECT_EQ(std::string(FormatTransmitTimeSuffix(At(0, 0, 0, 5))), " (00:00:00:005)\r\n");
}

}  // namespace
