// The frame codec: CRC-8, byte stuffing, and the two halves of reading a
// frame (collecting an escaped body between F1 and F2, then decoding it).
// Pure functions and a small state machine; no I/O, so the library's
// receiver and the adapter emulator share exactly the same rules.
#pragma once

#include "protocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqr7300::can {

// CRC-8, polynomial 0x5A, initial 0, MSB first, no reflection, no final XOR,
// computed a nibble at a time with a 16-entry table.
uint8_t Crc8(const uint8_t* bytes, size_t length);
// The 16-entry nibble table (entry n: register after shifting nibble n through).
const uint8_t* Crc8NibbleTable();

// Appends the checksum to `payload` (group, command, sub-code, data), escapes
// it and frames it. Writes at most `capacity` bytes into `frame`; returns the
// frame length, or 0 if it would not fit.
size_t EncodeFrame(const uint8_t* payload, size_t payloadLength, uint8_t* frame, size_t capacity);
std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& payload);

// Collects the escaped body of one frame from a byte stream. It first hunts
// for F1 (every other byte is discarded), then collects until F2. A second F1
// restarts the body. A 1025th body byte is an overflow.
class FrameCollector {
public:
    enum class Event { kNone, kFrameComplete, kOverflow };

    Event Feed(uint8_t byte);
    void Reset();

    const uint8_t* Body() const { return body_; }
    size_t BodyLength() const { return length_; }

private:
    bool hunting_ = true;
    size_t length_ = 0;
    uint8_t body_[kMaxBodyLength] = {};
};

struct DecodedFrame {
    uint8_t group = 0;
    uint8_t command = 0;
    uint8_t subCode = 0;
    // Decoded payload, checksum included.
    uint8_t bytes[kMaxBodyLength] = {};
    size_t length = 0;
    // Set when length >= 2: the checksum computed over bytes[0..n-2] and bytes[n-1].
    bool checksumPresent = false;
    uint8_t computedChecksum = 0;
    uint8_t receivedChecksum = 0;

    const uint8_t* Data() const { return bytes + 3; }
    // Data bytes between the sub-code and the checksum (0 when length is 3).
    size_t DataLength() const { return length >= 4 ? length - 4 : 0; }
};

// Un-escapes a collected body and checks it. Returns kFrameDecoded,
// kFrameMalformed (bad escape pair, a lone trailing F0, or fewer than 3
// payload bytes) or kFrameBadChecksum. The checksum fields are filled
// whenever the decoded length reaches 2, even if the result is an error.
int DecodeBody(const uint8_t* body, size_t length, DecodedFrame& out);

}  // namespace tqr7300::can
