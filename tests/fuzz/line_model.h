// What the library should make of the bytes on its line, restated for the
// fuzz target independently of the library's code: frames of F1, escaped
// body, F2 with a CRC-8 (polynomial 0x5A, initial 0, MSB first) over the
// payload; replies to the six requests; reports of CAN messages.
#pragma once

#include "can_library.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tqr7300::fuzz {

using Bytes = std::vector<uint8_t>;

uint8_t ReferenceCrc(const Bytes& payload);
// F1, the payload and its checksum escaped, F2.
Bytes EncodeReferenceFrame(const Bytes& payload);

// The six requests, by the command and sub-code of their replies.
enum class RequestKind { kErrorCode, kSpeed, kFilter, kTransmit, kStopTransmit, kClearFifo };
constexpr int kRequestKinds = 6;
uint8_t ReplyCommand(RequestKind kind);
uint8_t ReplySubCode(RequestKind kind);

// The receiver's view of the line as one byte stream: it hunts for F1,
// collects at most 1024 body bytes until F2, and decodes the body.
class LineModel {
public:
    // A frame that decoded (payload with its checksum), if `byte` completed one.
    std::optional<Bytes> Feed(uint8_t byte);
    // Connect and Disconnect drop a frame that was being collected.
    void Restart();

    // Trace lines the library prints: a checksum line for every body that
    // decodes to at least two bytes, a decoding line for every accepted
    // frame, an overflow line for every body that grew past 1024 bytes.
    uint64_t checksumLines = 0;
    uint64_t decodingLines = 0;
    uint64_t overflowLines = 0;

private:
    std::optional<Bytes> Decode();

    bool hunting_ = true;
    Bytes body_;
};

// The receive store's expected content and the replies a request can see.
struct DispatchModel {
    std::deque<CANMessage> store;

    // Routes one decoded frame; a report of 7..15 data bytes joins the store.
    void Dispatch(const Bytes& payload);
    // True when `payload` is a reply that wakes a request of `kind`.
    static bool Wakes(const Bytes& payload, RequestKind kind);
};

}  // namespace tqr7300::fuzz
