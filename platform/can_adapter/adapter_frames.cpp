/*
 * Builds the byte sequences the adapter puts on the line. A payload goes through FrameFor when the
 * frame is to be correct, and through FrameWithChecksum when a wrong checksum has to be escaped
 * like a right one. ReplyFrame picks between them by fault mode; ReportPayload only lays out a
 * message, and its caller adds the framing.
 */
#include "adapter_frames.h"

#include "frame_codec.h"
#include "protocol.h"

namespace tqr7300::can_adapter {

using namespace tqr7300::can;

namespace {

// Replaces a byte in the escaped range by the escape byte and its offset into that range, so the
// escape byte itself is sent as escape, 0.
void AppendEscaped(Bytes& frame, uint8_t byte) {
    if (byte >= kEscapeByte && byte <= kLastEscapedValue) {
        frame.push_back(kEscapeByte);
        frame.push_back(static_cast<uint8_t>(byte - kEscapeByte));
    } else {
        frame.push_back(byte);
    }
}

// A frame whose checksum byte is given, right or wrong.
Bytes FrameWithChecksum(const Bytes& payload, uint8_t checksum) {
    Bytes frame{kStartByte};
    for (uint8_t byte : payload) AppendEscaped(frame, byte);
    AppendEscaped(frame, checksum);
    frame.push_back(kEndByte);
    return frame;
}

}  // namespace

Bytes FrameFor(const Bytes& payload) {
    return EncodeFrame(payload);
}

uint8_t RefusalByte(uint8_t command) {
    return command == kCommandQuery ? 0xFF : 0x00;
}

const Bytes& GarbageBytes() {
    // Line noise, a stray end byte and a stray escape byte; never a start byte.
    static const Bytes kGarbage = {0x00, 0x55, 0xAA, kEndByte, 0x7E, kEscapeByte, 0x13, 0xFF};
    return kGarbage;
}

Bytes ReplyFrame(uint8_t command, uint8_t subCode, uint8_t dataByte, FaultMode fault) {
    Bytes payload = {kGroup, command, subCode, dataByte};
    switch (fault) {
        case FaultMode::kNone:
            return FrameFor(payload);
        case FaultMode::kNoReply:
        case FaultMode::kHangUp:
            return {};
        case FaultMode::kNegative:
            payload[3] = RefusalByte(command);
            return FrameFor(payload);
        case FaultMode::kWrongLength:
            // The extra byte goes in before encoding, so the checksum covers it and only the
            // length is wrong.
            payload.push_back(0x00);
            return FrameFor(payload);
        case FaultMode::kBadChecksum: {
            const uint8_t good = Crc8(payload.data(), payload.size());
            // Flipping one bit makes the checksum differ from the right one for every payload.
            return FrameWithChecksum(payload, static_cast<uint8_t>(good ^ 0x01));
        }
        case FaultMode::kGarbage: {
            Bytes bytes = GarbageBytes();
            const Bytes frame = FrameFor(payload);
            bytes.insert(bytes.end(), frame.begin(), frame.end());
            return bytes;
        }
        case FaultMode::kCutOff: {
            Bytes frame = FrameFor(payload);
            // Integer halving: a 9-byte frame keeps its first 4 bytes, so the end byte is lost.
            frame.resize(frame.size() / 2);
            return frame;
        }
    }
    return {};
}

Bytes ReportPayload(const BusMessage& message) {
    Bytes payload = {kGroup, kCommandReport, kSubReportMessage};
    for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<uint8_t>(message.id >> shift));
    payload.push_back(message.extended ? kFrameFormatExtended : kFrameFormatStandard);
    payload.push_back(message.remote ? kFrameTypeRemote : kFrameTypeData);
    payload.push_back(message.dlc);
    // A remote frame adds nothing here, even when the length code above is not 0.
    for (uint8_t i = 0; i < message.DataBytes(); ++i) payload.push_back(message.data[i]);
    return payload;
}

}  // namespace tqr7300::can_adapter
