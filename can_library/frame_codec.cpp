/*
 * Turns a payload into an escaped, checksummed frame for the line, and turns received bytes back
 * into a payload. On the way in, FrameCollector takes one byte at a time and gathers the still
 * escaped body between a start and an end byte; DecodeBody then undoes the escapes and checks the
 * CRC that EncodeFrame put last. The escaping and the CRC must therefore stay matched on both
 * sides.
 */
#include "frame_codec.h"

#include <array>

namespace tqr7300::can {
namespace {

constexpr uint8_t kPolynomial = 0x5A;

// Each entry is the register after shifting four bits out of the top nibble: for n = 1, 0x10
// shifts to 0x80, then the carry leaves 0x5A.
constexpr std::array<uint8_t, 16> MakeNibbleTable() {
    std::array<uint8_t, 16> table{};
    for (unsigned n = 0; n < 16; ++n) {
        unsigned reg = n << 4;
        for (int step = 0; step < 4; ++step) {
            const bool carry = (reg & 0x80) != 0;
            reg = (reg << 1) & 0xFF;
            if (carry) reg ^= kPolynomial;
        }
        table[n] = static_cast<uint8_t>(reg);
    }
    return table;
}

constexpr std::array<uint8_t, 16> kNibbleTable = MakeNibbleTable();
static_assert(kNibbleTable[1] == 0x5A && kNibbleTable[2] == 0xB4 && kNibbleTable[8] == 0x64, "CRC-8 nibble table");

bool NeedsEscape(uint8_t byte) {
    return byte >= kEscapeByte && byte <= kLastEscapedValue;
}

}  // namespace

const uint8_t* Crc8NibbleTable() {
    return kNibbleTable.data();
}

// Takes the high nibble of each byte first, then the low one. The register starts at 0, so an
// empty input gives 0 and the single byte 0x01 gives 0x5A.
uint8_t Crc8(const uint8_t* bytes, size_t length) {
    uint8_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        const uint8_t t = static_cast<uint8_t>((crc << 4) ^ kNibbleTable[(crc >> 4) ^ (b >> 4)]);
        crc = static_cast<uint8_t>((t << 4) ^ kNibbleTable[(t >> 4) ^ (b & 0x0F)]);
    }
    return crc;
}

// The CRC covers the unescaped payload and is then escaped like any other byte, so F0 goes out as
// F0 00.
size_t EncodeFrame(const uint8_t* payload, size_t payloadLength, uint8_t* frame, size_t capacity) {
    size_t out = 0;
    auto put = [&](uint8_t byte) {
        if (out < capacity) frame[out] = byte;
        // Counts even past the capacity, so a frame that does not fit is detected at the end and
        // reported as 0.
        ++out;
    };
    auto putEscaped = [&](uint8_t byte) {
        if (NeedsEscape(byte)) {
            put(kEscapeByte);
            put(static_cast<uint8_t>(byte - kEscapeByte));
        } else {
            put(byte);
        }
    };
    put(kStartByte);
    for (size_t i = 0; i < payloadLength; ++i) putEscaped(payload[i]);
    putEscaped(Crc8(payload, payloadLength));
    put(kEndByte);
    return out <= capacity ? out : 0;
}

std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& payload) {
    // Worst case every byte (checksum included) doubles, plus start and end.
    std::vector<uint8_t> frame(2 * (payload.size() + 1) + 2);
    frame.resize(EncodeFrame(payload.data(), payload.size(), frame.data(), frame.size()));
    return frame;
}

FrameCollector::Event FrameCollector::Feed(uint8_t byte) {
    if (hunting_) {
        if (byte == kStartByte) {
            hunting_ = false;
            length_ = 0;
        }
        return Event::kNone;
    }
    if (byte == kStartByte) {
        length_ = 0;  // a new frame started: drop the unfinished one
        return Event::kNone;
    }
    if (byte == kEndByte) {
        // length_ stays as it is, so the body remains readable until the next start byte.
        hunting_ = true;
        return Event::kFrameComplete;
    }
    if (length_ >= kMaxBodyLength) {
        hunting_ = true;
        length_ = 0;
        return Event::kOverflow;
    }
    body_[length_++] = byte;
    return Event::kNone;
}

void FrameCollector::Reset() {
    hunting_ = true;
    length_ = 0;
}

int DecodeBody(const uint8_t* body, size_t length, DecodedFrame& out) {
    out = DecodedFrame{};
    size_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = body[i];
        if (byte == kEscapeByte) {
            // A lone F0 at the end of the body is malformed like a bad pair.
            if (i + 1 >= length) return kFrameMalformed;
            const uint8_t next = body[++i];
            if (next > kLastEscapedValue - kEscapeByte) return kFrameMalformed;
            byte = static_cast<uint8_t>(kEscapeByte + next);
        }
        out.bytes[n++] = byte;
    }
    out.length = n;
    // Checked before the minimum length: a two-byte body with a wrong CRC is a bad checksum, with
    // a right one malformed.
    if (n >= 2) {
        out.checksumPresent = true;
        out.computedChecksum = Crc8(out.bytes, n - 1);
        out.receivedChecksum = out.bytes[n - 1];
        if (out.computedChecksum != out.receivedChecksum) return kFrameBadChecksum;
    }
    if (n < 3) return kFrameMalformed;
    out.group = out.bytes[0];
    out.command = out.bytes[1];
    out.subCode = out.bytes[2];
    return kFrameDecoded;
}

}  // namespace tqr7300::can
