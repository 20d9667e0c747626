/*
 * Works out, independently of the library, which frames a stream of line bytes must yield, which
 * CAN messages get stored and which replies end a request. Feed takes the stream byte by byte and
 * returns a payload once F2 closes a body that decodes. That payload, its checksum still at the
 * end, is what Dispatch and Wakes read, each by fixed byte positions.
 */
#include "line_model.h"

namespace tqr7300::fuzz {
namespace {

constexpr uint8_t kStart = 0xF1;
constexpr uint8_t kEnd = 0xF2;
constexpr uint8_t kEscape = 0xF0;
constexpr size_t kBodyLimit = 1024;

}  // namespace

// For the payload {0x01}, seven shifts bring the bit up to 0x80; the eighth drops it and applies
// the polynomial, giving 0x5A.
uint8_t ReferenceCrc(const Bytes& payload) {
    uint8_t crc = 0;
    for (const uint8_t byte : payload) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x5A) : static_cast<uint8_t>(crc << 1);
    }
    return crc;
}

Bytes EncodeReferenceFrame(const Bytes& payload) {
    // The CRC covers the raw payload and is then escaped with it. A body byte F2 goes out as F0
    // 02, so F1 and F2 cannot occur between the markers.
    Bytes body = payload;
    body.push_back(ReferenceCrc(payload));
    Bytes frame = {kStart};
    for (const uint8_t byte : body) {
        if (byte >= 0xF0 && byte <= 0xF3) {
            frame.push_back(kEscape);
            frame.push_back(static_cast<uint8_t>(byte - 0xF0));
        } else {
            frame.push_back(byte);
        }
    }
    frame.push_back(kEnd);
    return frame;
}

uint8_t ReplyCommand(RequestKind kind) {
    return kind == RequestKind::kErrorCode ? 2 : 3;
}

uint8_t ReplySubCode(RequestKind kind) {
    switch (kind) {
        case RequestKind::kErrorCode:
            return 1;
        case RequestKind::kSpeed:
            return 1;
        case RequestKind::kFilter:
            return 2;
        case RequestKind::kTransmit:
            return 3;
        case RequestKind::kStopTransmit:
            return 4;
        case RequestKind::kClearFifo:
            return 5;
    }
    return 0;
}

std::optional<Bytes> LineModel::Feed(uint8_t byte) {
    if (hunting_) {
        if (byte == kStart) {
            hunting_ = false;
            body_.clear();
        }
        return std::nullopt;
    }
    if (byte == kStart) {
        body_.clear();
        return std::nullopt;
    }
    if (byte == kEnd) {
        hunting_ = true;
        return Decode();
    }
    // F1 and F2 were handled above, so a body of exactly 1024 bytes, counted before unescaping,
    // can still be closed; one more byte drops it.
    if (body_.size() == kBodyLimit) {
        ++overflowLines;
        hunting_ = true;
        body_.clear();
        return std::nullopt;
    }
    body_.push_back(byte);
    return std::nullopt;
}

void LineModel::Restart() {
    hunting_ = true;
    body_.clear();
}

std::optional<Bytes> LineModel::Decode() {
    Bytes payload;
    for (size_t i = 0; i < body_.size(); ++i) {
        if (body_[i] != kEscape) {
            payload.push_back(body_[i]);
        } else if (i + 1 < body_.size() && body_[i + 1] <= 0x03) {
            payload.push_back(static_cast<uint8_t>(kEscape + body_[++i]));
        } else {
            return std::nullopt;  // a bad or unfinished escape pair
        }
    }
    // Counted before the comparison, so a wrong checksum still adds a checksum line. Two bytes
    // with a right checksum add one too, yet are refused below.
    if (payload.size() >= 2) {
        ++checksumLines;
        const Bytes covered(payload.begin(), payload.end() - 1);
        if (ReferenceCrc(covered) != payload.back()) return std::nullopt;
    }
    if (payload.size() < 3) return std::nullopt;
    ++decodingLines;
    return payload;
}

void DispatchModel::Dispatch(const Bytes& p) {
    if (p.size() < 3 || p[0] != 6 || p[1] != 4 || p[2] != 1) return;
    // Three leading bytes and the checksum are taken off: 11 payload bytes give length 7, a
    // message without data.
    const size_t length = p.size() >= 4 ? p.size() - 4 : 0;  // data between sub-code and checksum
    if (length < 7 || length > 15) return;
    const uint8_t* data = p.data() + 3;
    CANMessage m{};
    m.ID = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 | static_cast<uint32_t>(data[2]) << 16 |
           static_cast<uint32_t>(data[3]) << 24;
    m.IDE = data[4];
    m.RTR = data[5];
    m.DLC = data[6];
    // The bytes present decide the copy, not DLC: length 9 copies two and leaves the other six
    // zero.
    for (size_t j = 0; 7 + j < length && j < 8; ++j) m.Data[j] = data[7 + j];
    store.push_back(m);
}

bool DispatchModel::Wakes(const Bytes& p, RequestKind kind) {
    return p.size() >= 3 && p[0] == 6 && p[1] == ReplyCommand(kind) && p[2] == ReplySubCode(kind);
}

}  // namespace tqr7300::fuzz
