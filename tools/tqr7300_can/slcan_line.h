// The lines an slcan (LAWICEL) client sends: cut out of the byte stream and
// parsed into requests. No I/O: the bridge feeds bytes in and acts on what
// comes out, and the unit tests and the fuzz target do the same.
#pragma once

#include "can_library.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tqr7300::tool {

// The longest line a client may send, without its end. The longest request
// is 26 characters (an extended frame with eight bytes); a client that sends
// more without a line end is out of step, and is told so once.
constexpr size_t kSlcanMaxLineLength = 64;

enum class SlcanKind {
    kEmpty,            // "": some clients send it to flush
    kOpen,             // O
    kListenOnly,       // L
    kClose,            // C
    kSpeed,            // Sn, value: n (0-9)
    kBitTiming,        // sxxyy
    kFrame,            // tiiiL.., TiiiiiiiiL.., riiiL, RiiiiiiiiL
    kStatusFlags,      // F
    kVersion,          // V
    kFirmwareVersion,  // v
    kSerialNumber,     // N
    kTimestamps,       // Zn, value: n
    kRegisterWrite,    // Wrrdd, value: 0xrrdd
    kAcceptanceCode,   // Mxxxxxxxx, value: the 32 bits
    kAcceptanceMask,   // mxxxxxxxx, value: the 32 bits
    kAutoPoll,         // Xn, value: n
    kAutoStart,        // Qn, value: n
    kPoll,             // P
    kPollAll,          // A
    kLineBaud,         // Un, value: n
    kMalformed,        // anything else, also a line that ran over kSlcanMaxLineLength
};

struct SlcanRequest {
    SlcanKind kind = SlcanKind::kMalformed;
    uint32_t value = 0;
    // kFrame: ready for sending (IDE and RTR 0 or 1, the identifier within
    // its kind's range, DLC 0-8; a remote frame carries no data).
    CANMessage frame{};
};

// One line without its end. Hexadecimal digits may be of either case.
SlcanRequest ParseSlcanLine(std::string_view line);

// Cuts a client's bytes into lines. A line ends at CR; LF ends one too, so
// a client that sends CR LF gets one answer per line (the empty line between
// is no request).
class SlcanLineSplitter {
public:
    struct Line {
        std::string text;       // without its end
        bool overlong = false;  // ran over kSlcanMaxLineLength: text is empty
    };
    // Appends each line completed by `bytes` to `lines`. A line that runs
    // over the limit is reported once, as soon as it does, and the rest of
    // it up to its end is dropped.
    void Feed(const char* bytes, size_t count, std::vector<Line>& lines);

private:
    std::string partial_;
    bool dropping_ = false;
};

}  // namespace tqr7300::tool
