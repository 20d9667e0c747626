/*
 * Keeps the newest logged calls and turns a single one into the C record or into readable text.
 * Append numbers an entry and puts it at the back of a deque, At and CountOf look entries up, and
 * ToTestRecord and FormatCall convert them without changing them. The log takes no lock of its
 * own; Call::Run appends while it holds the device's mutex, and other users need the same
 * protection.
 */
#include "call_log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tqr7300::devsim {

void CallLog::Append(LoggedCall call) {
    // Clear leaves nextSequence_ alone, so numbers go on rising after it and are not reused.
    call.sequence = nextSequence_++;
    // Dropping the oldest entry first keeps the size at or below kCapacity; without a Clear, call
    // 65537 pushes out sequence 1.
    if (calls_.size() == kCapacity) calls_.pop_front();
    calls_.push_back(std::move(call));
}

const LoggedCall* CallLog::At(size_t index) const {
    // The pointer refers into the deque and lasts until that entry is dropped by Append or removed
    // by Clear. The index counts from the oldest kept call, so it shifts once the log is full.
    return index < calls_.size() ? &calls_[index] : nullptr;
}

size_t CallLog::CountOf(const std::string& function) const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const LoggedCall& c) { return c.function == function; }));
}

void ToTestRecord(const LoggedCall& call, TQR7300TestCall& record) {
    // Zeroing first leaves the unused tails of args and data as zeros instead of old content.
    std::memset(&record, 0, sizeof record);
    record.sequence = call.sequence;
    record.timeMs = call.timeMs;
    std::snprintf(record.function, sizeof record.function, "%s", call.function.c_str());
    record.result = call.result;
    record.forced = call.forced ? 1 : 0;
    record.argCount = static_cast<int32_t>(std::min<size_t>(call.args.size(), TQR7300_TEST_MAX_ARGS));
    std::copy_n(call.args.begin(), record.argCount, record.args);
    record.dataKind = call.dataKind;
    record.dataArgIndex = call.dataArgIndex;
    record.dataSize = static_cast<int32_t>(std::min<size_t>(call.data.size(), TQR7300_TEST_MAX_DATA));
    std::copy_n(call.data.begin(), record.dataSize, record.data);
}

namespace {

std::string FormatData(const LoggedCall& call) {
    char piece[16];
    std::string out;
    switch (call.dataKind) {
        case TQR7300_TEST_DATA_BYTES:
            out = "{";
            for (size_t i = 0; i < call.data.size(); ++i) {
                std::snprintf(piece, sizeof piece, i == 0 ? "%02X" : " %02X", call.data[i]);
                out += piece;
            }
            return out + "}";
        case TQR7300_TEST_DATA_TEXT:
            out = "\"";
            for (uint8_t c : call.data) {
                if (c == '"' || c == '\\') {
                    out += '\\';
                    out += static_cast<char>(c);
                } else if (c >= 0x20 && c <= 0x7E) {
                    out += static_cast<char>(c);
                } else {
                    std::snprintf(piece, sizeof piece, "\\x%02X", c);
                    out += piece;
                }
            }
            return out + "\"";
        case TQR7300_TEST_DATA_UTF16:
            out = "u\"";
            for (size_t i = 0; i + 1 < call.data.size(); i += 2) {
                uint16_t unit;
                std::memcpy(&unit, &call.data[i], sizeof unit);
                if (unit == '"' || unit == '\\') {
                    out += '\\';
                    out += static_cast<char>(unit);
                } else if (unit >= 0x20 && unit <= 0x7E) {
                    out += static_cast<char>(unit);
                } else {
                    std::snprintf(piece, sizeof piece, "\\u%04X", unit);
                    out += piece;
                }
            }
            return out + "\"";
        default:
            return out;
    }
}

}  // namespace

std::string FormatCall(const LoggedCall& call) {
    std::vector<std::string> parts;
    for (int32_t arg : call.args) parts.push_back(std::to_string(arg));
    if (call.dataKind != TQR7300_TEST_DATA_NONE) {
        // dataArgIndex is the number of integers logged before the data. With args 45 and 2, index
        // 1 and bytes 08 0B, the parts become 45, {08 0B}, 2. Clamping to 0 .. parts.size() keeps
        // the insert position valid.
        const size_t at = std::min<size_t>(static_cast<size_t>(std::max(call.dataArgIndex, 0)), parts.size());
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(at), FormatData(call));
    }
    std::string out = call.function + "(";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += ", ";
        out += parts[i];
    }
    return out + ")";
}

}  // namespace tqr7300::devsim
