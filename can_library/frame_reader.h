// The frame reader: takes one frame the adapter sent off the serial port,
// for the receiver thread. Built on FrameCollector and DecodeBody.
#pragma once

#include <atomic>

#include "frame_codec.h"
#include "port/port.h"

namespace tqr7300::can {

// Returns kFrameDecoded with `frame` filled, kFrameNothing when no byte was
// waiting or `running` was lowered while reading, or kFrameMalformed,
// kFrameBadChecksum, kFrameTooLong. Prints the checksum and decoding traces.
// No state is kept between calls: each call hunts for a start byte anew.
int ReadFrame(port::SerialPort& serial, port::SerialHandle handle, const std::atomic<bool>& running,
              DecodedFrame& frame);

}  // namespace tqr7300::can
