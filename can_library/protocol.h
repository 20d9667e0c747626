// Constants of the serial protocol between the library and the CAN adapter.
// The library and the adapter emulator both take them from here, so the two
// sides of the link can never disagree about a byte value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqr7300::can {

// Framing: every frame is F1 <escaped body> F2; F0 escapes F0..F3 inside a body.
constexpr uint8_t kStartByte = 0xF1;
constexpr uint8_t kEndByte = 0xF2;
constexpr uint8_t kEscapeByte = 0xF0;
constexpr uint8_t kLastEscapedValue = 0xF3;

// Payload header.
constexpr uint8_t kGroup = 6;

enum Command : uint8_t {
    kCommandQuery = 2,
    kCommandSet = 3,
    kCommandReport = 4,
};

// Sub-codes of the query command.
constexpr uint8_t kSubErrorCode = 1;
// Sub-codes of the set command.
constexpr uint8_t kSubSpeed = 1;
constexpr uint8_t kSubFilter = 2;
constexpr uint8_t kSubTransmit = 3;
constexpr uint8_t kSubStopTransmit = 4;
constexpr uint8_t kSubClearFifo = 5;
// Sub-code of the report command (a CAN message received from the bus).
constexpr uint8_t kSubReportMessage = 1;

// Data byte of the stop-transmit and FIFO-clear requests.
constexpr uint8_t kRequestFlagOn = 0x01;
// Acknowledgement data byte that means "done".
constexpr uint8_t kAckPositive = 0x01;

// Frame-format and frame-type bytes as the requests encode them.
constexpr uint8_t kFrameFormatStandard = 0x00;
constexpr uint8_t kFrameFormatExtended = 0x04;
constexpr uint8_t kFrameTypeData = 0x00;
constexpr uint8_t kFrameTypeRemote = 0x02;

// Report data: 4 bytes identifier, format, type, DLC, then 0..8 data bytes.
constexpr size_t kReportHeaderLength = 7;
constexpr size_t kReportMinLength = 7;
constexpr size_t kReportMaxLength = 15;
constexpr size_t kMaxDataBytes = 8;

// Buffer sizes: requests are built in 128-byte buffers, the frame reader
// collects at most 1024 body bytes.
constexpr size_t kRequestBufferSize = 128;
constexpr size_t kMaxBodyLength = 1024;

// Highest valid codes of the configuration requests.
constexpr uint32_t kMaxSpeedCode = 15;
constexpr uint32_t kFilterBankCount = 14;

// Filter flags byte: bit 0 mode, bit 1 scale, bit 7 activation.
constexpr uint8_t kFilterFlagMode = 0x01;
constexpr uint8_t kFilterFlagScale = 0x02;
constexpr uint8_t kFilterFlagActivation = 0x80;

// Frame reader results that stay inside the library.
constexpr int kFrameDecoded = 1;
constexpr int kFrameNothing = 0;
constexpr int kFrameMalformed = -7;
constexpr int kFrameBadChecksum = -8;
constexpr int kFrameTooLong = -9;

}  // namespace tqr7300::can
