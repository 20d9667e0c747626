// Helpers for driving the adapter model on a virtual clock.
#pragma once

#include "adapter_model.h"
#include "frame_codec.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace tqr7300::can_adapter::testing {

inline Bytes Hex(const std::string& text) {
    std::istringstream in(text);
    Bytes bytes;
    for (std::string word; in >> word;) bytes.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const Bytes& bytes) {
    std::string text;
    char buffer[4];
    for (uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", byte);
        text += buffer;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// An adapter without vehicle traffic, so only what a test provokes comes out.
inline AdapterSettings QuietSettings() {
    AdapterSettings settings;
    settings.traffic = false;
    return settings;
}

// Sends `request` (raw line bytes) at `at` and returns everything the line
// carries in the following `window`.
inline Bytes Exchange(AdapterModel& model, const Bytes& request, Micros at, Micros window = Millis(50)) {
    model.ReceiveFromHost(request.data(), request.size(), at);
    return model.TakeOutput(at + window);
}

// Runs the model from `from` to `to` in `step` increments and returns the chunks.
inline std::vector<LineChunk> RunFor(AdapterModel& model, Micros from, Micros to, Micros step = 100) {
    std::vector<LineChunk> chunks;
    for (Micros t = from; t <= to; t += step) {
        for (LineChunk& chunk : model.TakeChunks(t)) chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// Decodes a chunk holding exactly one frame; false if it is not one.
inline bool DecodeChunk(const LineChunk& chunk, can::DecodedFrame& frame) {
    can::FrameCollector collector;
    for (size_t i = 0; i < chunk.bytes.size(); ++i) {
        if (collector.Feed(chunk.bytes[i]) == can::FrameCollector::Event::kFrameComplete) {
            return i + 1 == chunk.bytes.size() &&
                   can::DecodeBody(collector.Body(), collector.BodyLength(), frame) == can::kFrameDecoded;
        }
    }
    return false;
}

}  // namespace tqr7300::can_adapter::testing
