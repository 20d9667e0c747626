// The adapter emulator's protocol model fed whatever a host might write:
// requests of every kind (well-formed, refused, spoiled), stray bytes, cut
// frames, on a virtual clock that jumps by any amount, with the emulator's
// controls (faults, loopback, traffic, floods, a held line, hang-ups) in
// between. Whatever comes in, what goes out must be well-formed: every frame
// on the line decodes (under a fault only the reply may be spoiled), reports
// describe a CAN frame the bus could carry, line times never run backwards,
// and no call hands out more than its burst limit.
#include "adapter_model.h"
#include "fuzz_input.h"
#include "line_model.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace tqr7300::fuzz {
namespace {

using can_adapter::AdapterModel;
using can_adapter::AdapterSettings;
using can_adapter::FaultMode;
using can_adapter::Micros;

constexpr int kMaxSteps = 96;
// Virtual time one input may cover: the vehicle's traffic makes every
// simulated second cost real work, and minutes find nothing seconds do not.
constexpr Micros kMaxInputTime = 30 * can_adapter::kMicrosPerSecond;
// One take hands out at most the burst limit plus the frame that crossed it.
constexpr size_t kMaxTakeBytes = 16 * 1024 + 64;

[[noreturn]] void Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("adapter model fuzz check failed: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

class Session {
public:
    explicit Session(FuzzInput& input) : in_(input), model_(Settings(input), 0) {}

    void Run() {
        for (int step = 0; step < kMaxSteps && !in_.Empty(); ++step) {
            switch (in_.Byte() % 10) {
                case 0:
                    HostWrites(in_.Bytes(in_.Byte() % 64));
                    break;
                case 1:
                case 2:
                    HostWrites(RequestFrame());
                    break;
                case 3:
                case 4:
                    Advance();
                    break;
                case 5:
                    SetFault();
                    break;
                case 6:
                    Control();
                    break;
                case 7:
                    StartFlood();
                    break;
                case 8:
                    model_.HoldLine(in_.Byte() & 1, now_);
                    break;
                case 9:
                    HangUpIfAsked();
                    break;
            }
        }
        // Let everything pending run out (bounded: traffic never ends).
        now_ += 200000;
        Take();
        CheckCounters();
    }

private:
    static AdapterSettings Settings(FuzzInput& in) {
        AdapterSettings s;
        const uint8_t flags = in.Byte();
        s.speedCode = in.Byte();  // any byte: an invalid code falls back to power-up
        s.errorByte = in.Byte();
        s.transmitStatus = in.Byte();
        s.loopback = flags & 0x01;
        s.traffic = flags & 0x02;
        s.seed = in.Byte();
        return s;
    }

    // A request of any command and sub-code with any data; sometimes a
    // checksum that does not match or a frame cut short.
    Bytes RequestFrame() {
        Bytes payload = {6, static_cast<uint8_t>(2 + in_.Byte() % 3), static_cast<uint8_t>(in_.Byte() % 7)};
        const Bytes data = in_.Bytes(in_.Byte() % 20);
        payload.insert(payload.end(), data.begin(), data.end());
        Bytes frame = EncodeReferenceFrame(payload);
        const uint8_t damage = in_.Byte();
        if (damage & 0x01) frame[frame.size() - 2] ^= 0x04;
        if (damage & 0x02) frame.resize(frame.size() - 1 - in_.Byte() % frame.size());
        return frame;
    }

    void HostWrites(const Bytes& bytes) {
        now_ += in_.Byte() * 10;
        model_.ReceiveFromHost(bytes.data(), bytes.size(), now_);
    }

    void Advance() {
        const uint16_t amount = in_.Word16();
        // Steps of 50 us up to 1.6 s, or of 200 us up to 6.5 s.
        const Micros step =
            (amount & 0x8000) ? static_cast<Micros>(amount & 0x7FFF) * 200 : static_cast<Micros>(amount) * 50;
        if (now_ + step <= kMaxInputTime) now_ += step;
        Take();
    }

    void SetFault() {
        static const FaultMode kModes[] = {FaultMode::kNone,        FaultMode::kNoReply,     FaultMode::kNegative,
                                           FaultMode::kWrongLength, FaultMode::kBadChecksum, FaultMode::kGarbage,
                                           FaultMode::kCutOff,      FaultMode::kHangUp};
        const FaultMode mode = kModes[in_.Byte() % 8];
        const int count = static_cast<int>(in_.Byte() % 5) - 1;
        model_.SetFault(mode, count);
        if (mode != FaultMode::kNone && count != 0) faultsUsed_ = true;
    }

    void Control() {
        const uint8_t which = in_.Byte();
        const uint8_t value = in_.Byte();
        switch (which % 4) {
            case 0:
                model_.SetErrorByte(value);
                break;
            case 1:
                model_.SetTransmitStatus(value);
                break;
            case 2:
                model_.SetLoopback(value & 1);
                break;
            case 3:
                model_.SetTraffic(value & 1, now_);
                break;
        }
    }

    void StartFlood() {
        const uint32_t count = in_.Byte() % 40;
        const bool paced = in_.Byte() & 1;
        model_.StartFlood(count, paced, now_);
    }

    void HangUpIfAsked() {
        if (!model_.TakeHangUpRequest()) return;
        // The transport takes what was on the line before it goes down.
        Take();
        CheckCounters();
        model_.Restart(now_);
    }

    void Take() {
        size_t bytes = 0;
        for (const can_adapter::LineChunk& chunk : model_.TakeChunks(now_)) {
            if (chunk.start < lastStart_)
                Fail("a chunk starts at %lld, before %lld", static_cast<long long>(chunk.start),
                     static_cast<long long>(lastStart_));
            if (chunk.start > now_)
                Fail("a chunk starts at %lld, after now %lld", static_cast<long long>(chunk.start),
                     static_cast<long long>(now_));
            lastStart_ = chunk.start;
            bytes += chunk.bytes.size();
            for (const uint8_t b : chunk.bytes) {
                if (const auto payload = line_.Feed(b)) CheckFrame(*payload);
            }
        }
        if (bytes > kMaxTakeBytes) Fail("one take handed out %zu bytes", bytes);
        if (model_.BitRate() == 0 || model_.SpeedCode() > 15) Fail("speed code %u", model_.SpeedCode());
        for (const can_adapter::BusMessage& m : model_.RecentHostFrames()) {
            if (m.id > (m.extended ? can_adapter::kExtendedIdMask : can_adapter::kStandardIdMask) || m.dlc > 8) {
                Fail("a host frame went onto the bus with ID 0x%X DLC %u", m.id, m.dlc);
            }
        }
    }

    void CheckFrame(const Bytes& p) {
        if (p[0] != 6) Fail("a frame of group %u", p[0]);
        if (p.size() < 5) Fail("a frame of %zu bytes", p.size());
        const size_t length = p.size() - 4;
        if (p[1] == 4 && p[2] == 1) {
            ++reports_;
            if (length < 7) Fail("a report of %zu bytes", length);
            const uint8_t format = p[7], type = p[8], dlc = p[9];
            if ((format != 0x00 && format != 0x04) || (type != 0x00 && type != 0x02) || dlc > 8) {
                Fail("a report of %zu bytes, format %u, type %u, DLC %u", length, format, type, dlc);
            }
            const uint32_t id = p[3] | p[4] << 8 | p[5] << 16 | static_cast<uint32_t>(p[6]) << 24;
            if (id > (format == 0x04 ? can_adapter::kExtendedIdMask : can_adapter::kStandardIdMask)) {
                Fail("a report with identifier 0x%X", id);
            }
            const size_t carried = type == 0x02 ? 0 : dlc;
            if (length != 7 + carried) Fail("a report with DLC %u carries %zu data bytes", dlc, length - 7);
            return;
        }
        const bool reply = (p[1] == 2 && p[2] == 1) || (p[1] == 3 && p[2] >= 1 && p[2] <= 5);
        if (!reply) Fail("a frame of command %u, sub-code %u", p[1], p[2]);
        ++replies_;
        if (length != 1 && !faultsUsed_) Fail("a reply with %zu data bytes", length);
    }

    void CheckCounters() {
        const can_adapter::AdapterCounters& c = model_.Counters();
        if (reports_ != c.reportsSent)
            Fail("%llu reports on the line, the model counts %llu", reports_,
                 static_cast<unsigned long long>(c.reportsSent));
        if (c.replies > c.requests)
            Fail("%llu replies to %llu requests", static_cast<unsigned long long>(c.replies),
                 static_cast<unsigned long long>(c.requests));
        if (replies_ > c.replies || (!faultsUsed_ && replies_ != c.replies)) {
            Fail("%llu replies on the line, the model counts %llu", replies_,
                 static_cast<unsigned long long>(c.replies));
        }
    }

    FuzzInput& in_;
    AdapterModel model_;
    Micros now_ = 0;
    Micros lastStart_ = 0;
    LineModel line_;
    bool faultsUsed_ = false;
    unsigned long long reports_ = 0;
    unsigned long long replies_ = 0;
};

}  // namespace
}  // namespace tqr7300::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tqr7300::fuzz::FuzzInput input(data, size);
    tqr7300::fuzz::Session session(input);
    session.Run();
    return 0;
}
