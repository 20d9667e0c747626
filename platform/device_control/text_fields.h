// Bounded text handling for the caller's buffers: never read past a length
// or a terminator, never write past a capacity.
#pragma once

#include "TQR7300.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tqr7300::devsim {

// Characters before the first zero, looking at most at max characters.
size_t BoundedLength(const char* text, size_t max);
size_t BoundedLength(const TQR7300_UTF16* text, size_t max);

// Fills all capacity characters: the text, then zeros. False, with the
// buffer untouched, when the text and its terminator do not fit.
bool CopyOut(const std::string& text, char* buffer, int32_t capacity);
bool CopyOut(const std::u16string& text, TQR7300_UTF16* buffer, int32_t capacity);

// The texts of count records recordSize bytes apart, each up to its first
// zero; nothing when a record holds no zero (an unterminated text).
std::optional<std::vector<std::string>> ReadTextRecords(const char* records, int32_t count, size_t recordSize);
// The same texts for the call log, joined by zero bytes, each cut at the
// record's end.
std::string TextRecordsForLog(const char* records, int32_t count, size_t recordSize);

}  // namespace tqr7300::devsim
