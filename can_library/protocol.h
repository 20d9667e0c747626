// Constants of the serial protocol between the library and the CAN adapter.
// The library and the adapter emulator both take them from here, so the two
// sides of the link can never disagree about a byte value.
//
// The wire format by example. Every frame, in both directions, is
//   F1 <body> F2
// where the body is the payload (group 06, command, sub-code, data) followed
// by its CRC-8 (polynomial 0x5A, initial 0, MSB first), and every body byte
// F0..F3, the CRC included, is sent as F0 followed by the byte minus F0.
// Numbers inside the data are least significant byte first.
// Each line below reads "name: payload without CRC => frame on the wire"; a
// unit test encodes every payload with the real frame encoder and decodes
// every frame with the real decoder, so these lines cannot go stale.
//
// clang-format off
// Requests, library to adapter (command 02 query, 03 set):
//   error-code query: 06 02 01 => F1 06 02 01 62 F2
//   speed 500 kbit/s (code 14): 06 03 01 0E => F1 06 03 01 0E 14 F2
//   speed with code 0x50, CRC F0 escaped: 06 03 01 50 => F1 06 03 01 50 F0 00 F2
//   filter bank 0, ID 0x12345678, MaskID 0xFFFF0000, mode/scale/active: 06 03 02 00 34 12 78 56 FF FF 00 00 83 => F1 06 03 02 00 34 12 78 56 FF FF 00 00 83 C6 F2
//       (ID and MaskID each go upper half first, each half LSB first; then
//        the flags byte: bit 0 mode, bit 1 scale, bit 7 activation)
//   send standard 0x123, one data byte F1: 06 03 03 23 01 00 00 00 00 01 F1 => F1 06 03 03 23 01 00 00 00 00 01 F0 01 40 F2
//       (ID 4 bytes, frame format 00 standard / 04 extended, frame type
//        00 data / 02 remote, DLC, then DLC data bytes)
//   send extended 0x1F, remote frame, DLC 0: 06 03 03 1F 00 00 00 04 02 00 => F1 06 03 03 1F 00 00 00 04 02 00 64 F2
//   stop transmit: 06 03 04 01 => F1 06 03 04 01 CC F2
//   clear receive FIFO: 06 03 05 01 => F1 06 03 05 01 1A F2
//
// Replies, adapter to library: the request's command and sub-code and one
// data byte (01 acknowledged; for the query the bus error byte; for a send
// the transmit status 00 failed, 01 done, 02 pending, 03 buffer full):
//   speed acknowledged: 06 03 01 01 => F1 06 03 01 01 AC F2
//   message transmitted: 06 03 03 01 => F1 06 03 03 01 5A F2
//   bus error 0x30 (acknowledgement error): 06 02 01 30 => F1 06 02 01 30 B2 F2
//
// Reports, adapter to library: a message from the bus (command 04, sub-code
// 01; ID 4 bytes, frame format, frame type, DLC, 0..8 data bytes):
//   standard 0x7FF, data 11 F2: 06 04 01 FF 07 00 00 00 00 02 11 F2 => F1 06 04 01 FF 07 00 00 00 00 02 11 F0 02 BA F2
//   extended 0x18DAF110, data 02 3E: 06 04 01 10 F1 DA 18 04 00 02 02 3E => F1 06 04 01 10 F0 01 DA 18 04 00 02 02 3E C8 F2
// clang-format on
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
