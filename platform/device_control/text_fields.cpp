/*
 * Measures, copies and splits fixed-size text fields, with BoundedLength as the limit on each read
 * of a record.
 */
#include "text_fields.h"

#include <algorithm>

namespace tqr7300::devsim {

// The bound is tested before the character, so text[max] is not read; a result equal to max means
// no zero was found.
size_t BoundedLength(const char* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n] != '\0') ++n;
    return n;
}

size_t BoundedLength(const TQR7300_UTF16* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n] != 0) ++n;
    return n;
}

namespace {

template <typename Char, typename Text>
bool CopyOutImpl(const Text& text, Char* buffer, int32_t capacity) {
    // Capacity 8 takes at most 7 characters. Testing for less than 1 first keeps the subtraction
    // from wrapping.
    if (capacity < 1 || text.size() > static_cast<size_t>(capacity) - 1) return false;
    std::copy(text.begin(), text.end(), buffer);
    std::fill(buffer + text.size(), buffer + capacity, Char(0));
    return true;
}

}  // namespace

bool CopyOut(const std::string& text, char* buffer, int32_t capacity) {
    return CopyOutImpl(text, buffer, capacity);
}

bool CopyOut(const std::u16string& text, TQR7300_UTF16* buffer, int32_t capacity) {
    return CopyOutImpl(text, buffer, capacity);
}

std::optional<std::vector<std::string>> ReadTextRecords(const char* records, int32_t count, size_t recordSize) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i) {
        const char* record = records + static_cast<size_t>(i) * recordSize;
        const size_t n = BoundedLength(record, recordSize);
        // One unterminated record rejects the whole list: with 8-byte records, seven characters
        // and a zero pass, eight characters do not.
        if (n == recordSize) return std::nullopt;
        texts.emplace_back(record, n);
    }
    return texts;
}

std::string TextRecordsForLog(const char* records, int32_t count, size_t recordSize) {
    std::string joined;
    if (records == nullptr) return joined;
    for (int32_t i = 0; i < count; ++i) {
        const char* record = records + static_cast<size_t>(i) * recordSize;
        // Separates records only: "AB" and "CD" give five bytes.
        if (i > 0) joined += '\0';
        joined.append(record, BoundedLength(record, recordSize));
    }
    return joined;
}

}  // namespace tqr7300::devsim
