// Reads a fuzz input as a script: bytes taken one field at a time from the
// front. An input that runs out gives zeros, so every input is a complete
// script and the fuzzer never wastes runs on "too short" inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqr7300::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    uint16_t Word16() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }

    uint32_t Word32() {
        const uint32_t low = Word16();
        return low | static_cast<uint32_t>(Word16()) << 16;
    }

    // Up to `count` bytes (fewer when the input ends).
    std::vector<uint8_t> Bytes(size_t count) {
        std::vector<uint8_t> bytes;
        while (count-- > 0 && !Empty()) bytes.push_back(Byte());
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace tqr7300::fuzz
