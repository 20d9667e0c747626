// The frame reader: takes one frame the adapter sent off the serial port,
// for the receiver thread. Built on FrameCollector and DecodeBody.
#pragma once

#include "frame_codec.h"
#include "port/port.h"

#include <atomic>

namespace tqr7300::can {

// Bytes taken off the line and not yet collected. A read takes whatever is
// waiting, which may run past the frame being collected; the rest stays
// here for the next frame. Owned by the receiver thread, one per connection.
// A purge of the port's input (the FIFO clearing) drops what it holds from
// before: the library counts its purges in the state, and the buffer notes
// the count when it is filled.
struct LineBuffer {
    // Follows the purges of `purgeCount`'s adapter; the default adapter's
    // when none is named.
    explicit LineBuffer(const std::atomic<uint32_t>& purgeCount) : purges(&purgeCount) {}
    LineBuffer();

    const std::atomic<uint32_t>* purges;
    uint8_t bytes[4096];
    size_t position = 0;
    size_t length = 0;
    uint32_t purgesAtFill = 0;
};

// Returns kFrameDecoded with `frame` filled, kFrameNothing when no byte came
// or `running` was lowered while reading, or kFrameMalformed,
// kFrameBadChecksum, kFrameTooLong. Prints the checksum and decoding traces.
// Each call hunts for a start byte anew; bytes after the frame it returns
// stay in `buffer`.
int ReadFrame(port::SerialPort& serial, port::SerialHandle handle, const std::atomic<bool>& running, LineBuffer& buffer,
              DecodedFrame& frame);

}  // namespace tqr7300::can
