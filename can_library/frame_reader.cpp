#include "frame_reader.h"

#include "library_state.h"
#include "trace.h"

#include <cstdio>

namespace tqr7300::can {
namespace {

// The receiver's pause after a port call that failed at once.
constexpr uint32_t kFailedLineRestMs = 1;

constexpr char kOverflowText[] = "\r\n   RecvBuffer is not enough\r\n";

// " CRC:xx(xx)", and for an accepted frame "\r\nDecoding=> " with " xx" per
// decoded byte. Formatted into one buffer and written once, so a busy bus
// costs one write to the trace per frame rather than one per byte.
void TraceFrame(const DecodedFrame& frame, bool accepted) {
    static const char kHex[] = "0123456789abcdef";
    static const char kDecoding[] = "\r\nDecoding=> ";
    char text[sizeof(" CRC:xx(xx)") + sizeof(kDecoding) + 3 * kMaxBodyLength];
    size_t length = static_cast<size_t>(
        std::snprintf(text, sizeof(text), " CRC:%02x(%02x)", frame.computedChecksum, frame.receivedChecksum));
    if (accepted) {
        for (const char* c = kDecoding; *c != '\0'; ++c) text[length++] = *c;
        for (size_t i = 0; i < frame.length; ++i) {
            text[length++] = ' ';
            text[length++] = kHex[frame.bytes[i] >> 4];
            text[length++] = kHex[frame.bytes[i] & 0x0F];
        }
    }
    TraceText(text, length);
}

}  // namespace

namespace {

// True while `buffer` holds bytes read since the port's last input purge.
bool HoldsCurrentBytes(LineBuffer& buffer) {
    if (buffer.position == buffer.length) return false;
    if (buffer.purgesAtFill != buffer.purges->load(std::memory_order_acquire)) {
        buffer.position = buffer.length = 0;
        return false;
    }
    return true;
}

}  // namespace

LineBuffer::LineBuffer() : LineBuffer(State().inputPurges) {}

int ReadFrame(port::SerialPort& serial, port::SerialHandle handle, const std::atomic<bool>& running, LineBuffer& buffer,
              DecodedFrame& frame) {
    // The receiver sleeps here while the adapter is silent, until a byte
    // arrives or its stop interrupts the wait: no polling.
    if (!HoldsCurrentBytes(buffer)) {
        switch (serial.WaitReadable(handle, port::kWaitNoLimit)) {
            case port::WaitResult::kReadable:
                break;
            case port::WaitResult::kTimeout:
                return kFrameNothing;
            case port::WaitResult::kFailed:
                // Interrupted for the stop, or a port that cannot wait at
                // all: rest, so that one failing at once is not spun on.
                if (running.load(std::memory_order_relaxed)) port::SleepMs(kFailedLineRestMs);
                return kFrameNothing;
        }
    }

    FrameCollector collector;
    for (;;) {
        if (!running.load(std::memory_order_relaxed)) return kFrameNothing;
        if (!HoldsCurrentBytes(buffer)) {
            size_t got = 0;
            switch (serial.Read(handle, buffer.bytes, sizeof(buffer.bytes), got)) {
                case port::ReadResult::kData:
                    break;
                case port::ReadResult::kTimeout:
                    // The read waited its time-out for the rest of the frame.
                    continue;
                case port::ReadResult::kFailed:
                    // A device that went away in the middle of a frame: rest
                    // and go on (the port's read of a dead line sleeps out its
                    // time-out, so this never spins).
                    port::SleepMs(kFailedLineRestMs);
                    continue;
            }
            // Noted after the read: a purge that came during it counts as
            // after it, so nothing read after a purge is ever dropped.
            buffer.purgesAtFill = buffer.purges->load(std::memory_order_acquire);
            buffer.position = 0;
            buffer.length = got;
        }
        // Feed what the buffer holds until a frame completes.
        FrameCollector::Event event = FrameCollector::Event::kNone;
        while (buffer.position < buffer.length && event == FrameCollector::Event::kNone) {
            event = collector.Feed(buffer.bytes[buffer.position++]);
        }
        switch (event) {
            case FrameCollector::Event::kNone:
                continue;
            case FrameCollector::Event::kOverflow:
                TraceText(kOverflowText, sizeof(kOverflowText) - 1);
                return kFrameTooLong;
            case FrameCollector::Event::kFrameComplete:
                break;
        }
        const int result = DecodeBody(collector.Body(), collector.BodyLength(), frame);
        if (frame.checksumPresent) TraceFrame(frame, result == kFrameDecoded);
        return result;
    }
}

}  // namespace tqr7300::can
