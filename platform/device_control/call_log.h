// The log of every call of the 90 functions, in order, for the tests: what
// was asked, when (simulation time) and what was answered.
#pragma once

#include "tqr7300_test_control.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tqr7300::devsim {

struct LoggedCall {
    int64_t sequence = 0;
    int64_t timeMs = 0;
    std::string function;
    int32_t result = 0;
    bool forced = false;
    std::vector<int32_t> args;
    int32_t dataKind = TQR7300_TEST_DATA_NONE;
    int32_t dataArgIndex = 0;
    std::vector<uint8_t> data;
};

class CallLog {
public:
    // The log keeps the newest calls; a program left running for days must
    // not grow without bound.
    static constexpr size_t kCapacity = 65536;

    // Numbers the call and keeps it.
    void Append(LoggedCall call);
    void Clear() { calls_.clear(); }
    size_t Size() const { return calls_.size(); }
    const LoggedCall* At(size_t index) const;
    size_t CountOf(const std::string& function) const;

private:
    std::deque<LoggedCall> calls_;
    int64_t nextSequence_ = 1;
};

// The C record of a logged call; data beyond the record's room is cut.
void ToTestRecord(const LoggedCall& call, TQR7300TestCall& record);
// "Name(arg, \"text\", arg)" as documented with TQR7300Test_FormatCall.
std::string FormatCall(const LoggedCall& call);

}  // namespace tqr7300::devsim
