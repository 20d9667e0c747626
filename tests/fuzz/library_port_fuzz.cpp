// The library's receiver, reply slots and receive store, driven through its
// exported functions with the serial port replaced by a script. The input
// is a list of steps: connect (or fail to), disconnect, put bytes, frames,
// reports, read time-outs and failed reads on the line, make any of the six
// requests with a scripted answer, take messages with the receive functions.
// After every step the outcome is compared with a model of the protocol
// written independently of the library (line_model.h): each result must be
// the one the protocol gives, the store must hold exactly the reports the
// line carried, in order, and the trace must show each frame's lines.
#include "can_library.h"
#include "fuzz_input.h"
#include "library_state.h"
#include "line_model.h"
#include "port/port.h"
#include "scripted_port.h"
#include "trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tqr7300::fuzz {
namespace {

// Steps per input, and line events that make the reader rest a millisecond.
constexpr int kMaxSteps = 128;
constexpr int kMaxRestingEvents = 8;

[[noreturn]] void Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fputs("library fuzz check failed: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

// The trace lines of frames, counted as the library prints them.
std::atomic<uint64_t> g_checksumLines{0};
std::atomic<uint64_t> g_decodingLines{0};
std::atomic<uint64_t> g_overflowLines{0};

void CountTrace(const char* text, size_t length) {
    const std::string_view line(text, length);
    if (line.find(" CRC:") != std::string_view::npos) ++g_checksumLines;
    if (line.find("Decoding=> ") != std::string_view::npos) ++g_decodingLines;
    if (line.find("RecvBuffer is not enough") != std::string_view::npos) ++g_overflowLines;
}

ScriptedPort& Port() {
    static ScriptedPort port;
    return port;
}

size_t StoredRecords() {
    can::LibraryState& state = can::State();
    port::MutexGuard guard(state.storeLock.get());
    return state.store.Size();
}

bool SameMessage(const CANMessage& a, const CANMessage& b) {
    return a.IDE == b.IDE && a.ID == b.ID && a.DLC == b.DLC && a.RTR == b.RTR &&
           std::memcmp(a.Data, b.Data, sizeof(a.Data)) == 0;
}

// A record filled with a pattern, to see whether a receive function wrote it.
CANMessage Untouched() {
    CANMessage m;
    std::memset(&m, 0xA5, sizeof(m));
    return m;
}

// The error code the query's reply byte stands for; 0 for a byte outside the table.
int32_t ErrorCodeFor(uint8_t replyByte) {
    static const struct {
        uint8_t replyByte;
        int32_t code;
    } kTable[] = {{0x00, 1}, {0x10, 2}, {0x20, 3}, {0x30, 4}, {0x40, 5}, {0x50, 6}, {0x60, 7}, {0x70, 8}, {0xFF, 9}};
    for (const auto& entry : kTable) {
        if (entry.replyByte == replyByte) return entry.code;
    }
    return 0;
}

class Session {
public:
    explicit Session(FuzzInput& input) : in_(input) {}

    void Run() {
        for (int step = 0; step < kMaxSteps && !in_.Empty(); ++step) {
            switch (in_.Byte() % 13) {
                case 0:
                    Connect();
                    break;
                case 1:
                    Disconnect();
                    break;
                case 2:
                    PutOnLine(ByteEvents(in_.Bytes(in_.Byte() % 48)));
                    break;
                case 3:
                    PutOnLine(ByteEvents(RepeatedByte()));
                    break;
                case 4:
                    PutOnLine(ByteEvents(AnyFrame()));
                    break;
                case 5:
                    PutOnLine(ByteEvents(Report()));
                    break;
                case 6:
                    PutOnLine(RestingEvent());
                    break;
                case 7:
                case 8:
                    Request();
                    break;
                case 9:
                    ReceiveNonblock();
                    break;
                case 10:
                    ReceiveWaiting();
                    break;
                case 11:
                    Settle();
                    break;
                case 12:
                    ReportBurst();
                    break;
            }
        }
        Disconnect();
        if (Port().OpenHandles() != 0) Fail("%zu port handles left open after Disconnect", Port().OpenHandles());
        if (Port().CallsOnClosedHandles() != 0) Fail("%d port calls on closed handles", Port().CallsOnClosedHandles());
    }

private:
    static LineScript ByteEvents(const Bytes& bytes) {
        LineScript events;
        for (const uint8_t b : bytes) events.push_back({LineEvent::kByte, b});
        return events;
    }

    // One byte many times over: after a start byte, a body too long to collect.
    Bytes RepeatedByte() {
        const size_t count = in_.Word16() % 1400;
        return Bytes(count, in_.Byte());
    }

    // A frame of any payload, its checksum possibly spoiled, possibly cut short.
    Bytes AnyFrame() {
        Bytes payload = in_.Bytes(3);
        const Bytes data = in_.Bytes(in_.Byte() % 24);
        payload.insert(payload.end(), data.begin(), data.end());
        return Damage(payload);
    }

    // A report of a CAN message: usually 7 + 0..8 data bytes, sometimes a
    // length the receiver must drop.
    Bytes Report() {
        Bytes payload = {6, 4, 1};
        const Bytes header = in_.Bytes(7);
        payload.insert(payload.end(), header.begin(), header.end());
        const uint8_t shape = in_.Byte();
        const Bytes data = in_.Bytes(shape & 0x80 ? shape % 12 : shape % 9);
        payload.insert(payload.end(), data.begin(), data.end());
        return Damage(payload);
    }

    // The same report many times over: more than the store's first
    // reservation, so it has to grow, possibly while records wrap around.
    void ReportBurst() {
        const size_t count = in_.Word16() % 1600;
        const Bytes frame = Report();
        Bytes bytes;
        bytes.reserve(count * frame.size());
        for (size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
        PutOnLine(ByteEvents(bytes));
    }

    Bytes Damage(const Bytes& payload) {
        const uint8_t damage = in_.Byte();
        Bytes frame = EncodeReferenceFrame(payload);
        if (damage & 0x01) {
            // Flip a bit of the byte before F2: the checksum, or the second
            // byte of its escape pair (which may make the pair invalid).
            uint8_t& last = frame[frame.size() - 2];
            last ^= static_cast<uint8_t>(1u << (damage >> 5));
            if (last == 0xF1 || last == 0xF2) last ^= 0x08;
        }
        if (damage & 0x02) frame.resize(frame.size() - 1 - in_.Byte() % frame.size());
        return frame;
    }

    LineScript RestingEvent() {
        if (restingEvents_ >= kMaxRestingEvents) return {};
        ++restingEvents_;
        static const LineEvent::Kind kinds[] = {LineEvent::kReadTimeout, LineEvent::kReadFails,
                                                LineEvent::kStatusFails};
        return {{kinds[in_.Byte() % 3], 0}};
    }

    // Bytes go onto the line; while connected the receiver takes them and the
    // model follows at once (the library catches up by the next Settle).
    // Without a connection they wait for the next Connect, which discards them.
    void PutOnLine(const LineScript& events) {
        Port().Append(events);
        if (!connected_) return;
        for (const LineEvent& e : events) {
            if (e.kind != LineEvent::kByte) continue;
            if (const auto payload = line_.Feed(e.byte)) model_.Dispatch(*payload);
        }
    }

    void Connect() {
        // A reconnect discards what the line still holds: let the receiver
        // take it first, as the model already has.
        Settle();
        const uint8_t flags = in_.Byte();
        Port().RefuseOpen(flags & 0x01);
        Port().FailQueueSizes(flags & 0x02);
        const int32_t result = TQR7300_CAN_Connect();
        Port().RefuseOpen(false);
        Port().FailQueueSizes(false);
        const int32_t expected = (flags & 0x01) ? TQR7300_CAN_ERR_PORT : TQR7300_CAN_OK;
        if (result != expected) Fail("Connect gave %d, expected %d", result, expected);
        connected_ = result == TQR7300_CAN_OK;
        model_.store.clear();
        line_.Restart();
        CheckStore();
    }

    void Disconnect() {
        Settle();
        TQR7300_CAN_Disconnect();
        connected_ = false;
        model_.store.clear();
        line_.Restart();
        CheckStore();
    }

    struct Expectation {
        int32_t result;
        bool writes;  // the request frame goes out
        Bytes payload;
    };

    // Argument tests come after the connection test: -1 first, then -13, -6.
    Expectation ArgumentsResult(int32_t argumentResult, Bytes payload) {
        if (!connected_) return {TQR7300_CAN_ERR_PORT, false, {}};
        if (argumentResult != 0) return {argumentResult, false, {}};
        return {0, true, std::move(payload)};
    }

    void Request() {
        // Replies are matched by their kind alone: one already on the line
        // that the receiver has not taken yet would answer this request (as
        // the model, which followed the line at once, does not expect).
        // Let the receiver take the line first, as the host's next call
        // comes after it in any real exchange.
        Settle();
        const RequestKind kind = static_cast<RequestKind>(in_.Byte() % kRequestKinds);
        const uint8_t flags = in_.Byte();
        const bool nullPointer = (flags & 0x01) != 0;
        const bool writeFails = (flags & 0x02) != 0;

        // The answer: whatever the script puts before it, then a reply of the
        // request's kind carrying 1, 0 or 2 data bytes.
        LineScript prefix;
        for (size_t n = (flags >> 2) % 4 == 0 ? in_.Byte() % 40 : 0; n > 0; --n)
            prefix.push_back({LineEvent::kByte, in_.Byte()});
        if (flags & 0x40) {
            const Bytes frame = AnyFrame();
            const LineScript events = ByteEvents(frame);
            prefix.insert(prefix.end(), events.begin(), events.end());
        }
        if (flags & 0x80) {
            const LineScript rest = RestingEvent();
            prefix.insert(prefix.end(), rest.begin(), rest.end());
        }
        static const size_t kReplyLengths[] = {1, 1, 0, 2};
        const Bytes replyData = in_.Bytes(kReplyLengths[in_.Byte() % 4]);

        int32_t errorCode = 0x5A5A5A5A;
        CANFilter filter{};
        CANMessage message{};
        Expectation expected{};
        int32_t result = 0;
        switch (kind) {
            case RequestKind::kErrorCode:
                expected = ArgumentsResult(nullPointer ? TQR7300_CAN_ERR_NULL : 0, {6, 2, 1});
                break;
            case RequestKind::kSpeed: {
                const uint8_t code = in_.Byte();
                speedCode_ = code == 0xFF ? 0xFFFFFFFFu : code % 20;
                expected = ArgumentsResult(speedCode_ > 15 ? TQR7300_CAN_ERR_ARGUMENT : 0,
                                           {6, 3, 1, static_cast<uint8_t>(speedCode_)});
                break;
            }
            case RequestKind::kFilter: {
                filter.Number = in_.Byte() % 16;
                filter.ID = in_.Word32();
                filter.MaskID = in_.Word32();
                const uint8_t modes = in_.Byte();
                filter.Mode = modes & 0x03 ? (modes & 0x03) - 1 : 0;
                filter.Scale = (modes >> 2) & 0x03 ? ((modes >> 2) & 0x03) - 1 : 0;
                filter.Activation = (modes >> 4) & 0x03 ? ((modes >> 4) & 0x03) - 1 : 0;
                const bool bad = filter.Number > 13 || filter.Mode > 1 || filter.Scale > 1 || filter.Activation > 1;
                const uint32_t id = filter.ID, mask = filter.MaskID;
                expected = ArgumentsResult(
                    nullPointer ? TQR7300_CAN_ERR_NULL
                    : bad       ? TQR7300_CAN_ERR_ARGUMENT
                                : 0,
                    {6, 3, 2, static_cast<uint8_t>(filter.Number), static_cast<uint8_t>(id >> 16),
                     static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                     static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24), static_cast<uint8_t>(mask),
                     static_cast<uint8_t>(mask >> 8),
                     static_cast<uint8_t>(filter.Mode | filter.Scale << 1 | filter.Activation << 7)});
                break;
            }
            case RequestKind::kTransmit: {
                message.ID = in_.Word32();
                message.IDE = in_.Byte() % 3;
                message.RTR = in_.Byte() % 3;
                message.DLC = in_.Byte() % 10;
                const Bytes data = in_.Bytes(8);
                std::copy(data.begin(), data.end(), message.Data);
                const bool bad = message.IDE > 1 || message.RTR > 1 || message.DLC > 8;
                Bytes payload = {6,
                                 3,
                                 3,
                                 static_cast<uint8_t>(message.ID),
                                 static_cast<uint8_t>(message.ID >> 8),
                                 static_cast<uint8_t>(message.ID >> 16),
                                 static_cast<uint8_t>(message.ID >> 24),
                                 static_cast<uint8_t>(message.IDE == 1 ? 0x04 : 0x00),
                                 static_cast<uint8_t>(message.RTR == 1 ? 0x02 : 0x00),
                                 static_cast<uint8_t>(message.DLC)};
                for (int i = 0; i < message.DLC && !bad; ++i) payload.push_back(message.Data[i]);
                expected = ArgumentsResult(nullPointer ? TQR7300_CAN_ERR_NULL
                                           : bad       ? TQR7300_CAN_ERR_ARGUMENT
                                                       : 0,
                                           payload);
                break;
            }
            case RequestKind::kStopTransmit:
                expected = ArgumentsResult(0, {6, 3, 4, 1});
                break;
            case RequestKind::kClearFifo:
                expected = ArgumentsResult(0, {6, 3, 5, 1});
                break;
        }

        // What the receiver makes of the answer, up to the first reply that
        // wakes the request: nothing after it is sent, so the request's
        // result is decided by that one reply.
        std::optional<Bytes> reply;
        LineScript answer;
        if (expected.writes && writeFails) {
            expected.result = TQR7300_CAN_ERR_WRITE;
            Port().FailNextWrite();
        } else if (expected.writes) {
            Bytes replyPayload = {6, ReplyCommand(kind), ReplySubCode(kind)};
            replyPayload.insert(replyPayload.end(), replyData.begin(), replyData.end());
            LineScript events = prefix;
            const LineScript replyEvents = ByteEvents(EncodeReferenceFrame(replyPayload));
            events.insert(events.end(), replyEvents.begin(), replyEvents.end());
            for (const LineEvent& e : events) {
                answer.push_back(e);
                if (e.kind != LineEvent::kByte) continue;
                const auto payload = line_.Feed(e.byte);
                if (!payload) continue;
                model_.Dispatch(*payload);
                if (DispatchModel::Wakes(*payload, kind)) {
                    reply = payload;
                    break;
                }
            }
            if (!reply) Fail("the fuzz target's own reply did not complete");
            expected.result = ResultOf(kind, *reply);
            Port().SetAnswer(answer);
        }

        const int32_t errorCodeBefore = errorCode;
        int32_t expectedErrorCode = errorCode;
        // Only a well-formed reply (one data byte) with a byte from the table sets it.
        if (reply && kind == RequestKind::kErrorCode && reply->size() == 5 && ErrorCodeFor((*reply)[3]) != 0) {
            expectedErrorCode = ErrorCodeFor((*reply)[3]);
        }

        switch (kind) {
            case RequestKind::kErrorCode:
                result = TQR7300_CAN_GetCANErrorCode(nullPointer ? nullptr : &errorCode);
                break;
            case RequestKind::kSpeed:
                result = TQR7300_CAN_SetCANSpeed(speedCode_);
                break;
            case RequestKind::kFilter:
                result = TQR7300_CAN_SetCANFilter(nullPointer ? nullptr : &filter);
                break;
            case RequestKind::kTransmit:
                result = TQR7300_CAN_SetCANSendMessage(nullPointer ? nullptr : &message);
                break;
            case RequestKind::kStopTransmit:
                result = TQR7300_CAN_SetCANStopTransmit();
                break;
            case RequestKind::kClearFifo:
                result = TQR7300_CAN_SetCANClearReceiveFIFO();
                break;
        }
        Port().SetAnswer({});

        if (result != expected.result) {
            Fail("request %d gave %d, expected %d (connected %d)", static_cast<int>(kind), result, expected.result,
                 connected_);
        }
        if (kind == RequestKind::kErrorCode && errorCode != expectedErrorCode) {
            Fail("error code %d after the query, expected %d (was %d)", errorCode, expectedErrorCode, errorCodeBefore);
        }
        const auto writes = Port().TakeWrites();
        if (expected.writes) {
            if (writes.size() != 1 || writes[0] != EncodeReferenceFrame(expected.payload)) {
                Fail("request %d: %zu writes, not its one frame", static_cast<int>(kind), writes.size());
            }
        } else if (!writes.empty()) {
            Fail("request %d with result %d wrote %zu frames", static_cast<int>(kind), result, writes.size());
        }
        // The FIFO clearing empties the store once its reply has come; every
        // frame before the reply was dispatched before it.
        if (reply && kind == RequestKind::kClearFifo) model_.store.clear();
    }

    // The request's result from the reply that woke it.
    static int32_t ResultOf(RequestKind kind, const Bytes& reply) {
        const bool wellFormed = reply.size() == 5;  // exactly one data byte
        if (!wellFormed) return 0;
        const uint8_t byte = reply[3];
        switch (kind) {
            case RequestKind::kErrorCode:
                return 1;
            case RequestKind::kTransmit:
                return byte <= 3 ? byte : 1;
            default:
                return byte == 1 ? 1 : 0;
        }
    }

    void ReceiveNonblock() {
        const bool nullPointer = (in_.Byte() & 0x07) == 0;
        if (nullPointer) {
            const int32_t result = TQR7300_CAN_Receive_nonblock(nullptr);
            if (result != TQR7300_CAN_ERR_NULL) Fail("Receive_nonblock(null) gave %d", result);
            return;
        }
        CANMessage m = Untouched();
        Settle();
        CheckTaken("Receive_nonblock", TQR7300_CAN_Receive_nonblock(&m), m, true);
    }

    void ReceiveWaiting() {
        const uint8_t choice = in_.Byte();
        CANMessage m = Untouched();
        Settle();
        if ((choice & 0x07) == 0) {
            const int32_t a = TQR7300_CAN_Receive_Wait(nullptr, 0);
            const int32_t b = TQR7300_CAN_Receive_block(nullptr);
            if (a != TQR7300_CAN_ERR_NULL || b != TQR7300_CAN_ERR_NULL) Fail("null receive records gave %d, %d", a, b);
        } else if (choice & 0x08) {
            // Time-out 0: one attempt while the receiver runs.
            CheckTaken("Receive_Wait", TQR7300_CAN_Receive_Wait(&m, 0), m, connected_);
        } else if (!connected_ || !model_.store.empty()) {
            // Blocks only while connected with an empty store: not called then.
            CheckTaken("Receive_block", TQR7300_CAN_Receive_block(&m), m, connected_);
        }
    }

    // `available`: the function takes a record when the store holds one.
    void CheckTaken(const char* name, int32_t result, const CANMessage& m, bool available) {
        if (available && !model_.store.empty()) {
            if (result != TQR7300_CAN_OK) Fail("%s gave %d with %zu records stored", name, result, model_.store.size());
            if (!SameMessage(m, model_.store.front())) {
                const CANMessage& e = model_.store.front();
                Fail(
                    "%s took ID 0x%X IDE %u RTR %u DLC %u data %02X.., expected ID 0x%X IDE %u RTR %u DLC %u data "
                    "%02X..",
                    name, m.ID, m.IDE, m.RTR, m.DLC, m.Data[0], e.ID, e.IDE, e.RTR, e.DLC, e.Data[0]);
            }
            model_.store.pop_front();
        } else {
            if (result != TQR7300_CAN_NEGATIVE) Fail("%s gave %d, expected 0", name, result);
            if (!SameMessage(m, Untouched())) Fail("%s wrote the record without taking one", name);
        }
        CheckStore();
    }

    // Waits until the receiver has taken the whole line, then checks.
    void Settle() {
        if (connected_ && !Port().WaitUntilTaken()) Fail("the receiver did not take the line's bytes within 10 s");
        CheckStore();
    }

    // The store holds what the model says and each frame left its trace lines.
    void CheckStore() {
        if (!connected_ && !model_.store.empty()) Fail("model: records without a connection");
        const size_t stored = StoredRecords();
        if (stored != model_.store.size())
            Fail("the store holds %zu records, expected %zu", stored, model_.store.size());
        if (g_checksumLines != line_.checksumLines || g_decodingLines != line_.decodingLines ||
            g_overflowLines != line_.overflowLines) {
            Fail("trace lines: %llu checksum, %llu decoding, %llu overflow; expected %llu, %llu, %llu",
                 static_cast<unsigned long long>(g_checksumLines.load()),
                 static_cast<unsigned long long>(g_decodingLines.load()),
                 static_cast<unsigned long long>(g_overflowLines.load()),
                 static_cast<unsigned long long>(line_.checksumLines),
                 static_cast<unsigned long long>(line_.decodingLines),
                 static_cast<unsigned long long>(line_.overflowLines));
        }
    }

    FuzzInput& in_;
    LineModel line_;
    DispatchModel model_;
    bool connected_ = false;
    int restingEvents_ = 0;
    uint32_t speedCode_ = 0;
};

}  // namespace
}  // namespace tqr7300::fuzz

using namespace tqr7300;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (fuzz::ReferenceCrc({'1', '2', '3', '4', '5', '6', '7', '8', '9'}) != 0xC6) {
        fuzz::Fail("the model's own checksum is wrong");
    }
    port::InstallSerialPortForTesting(&fuzz::Port());
    can::SetTraceSinkForTesting(&fuzz::CountTrace);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Port().Reset();
    fuzz::g_checksumLines = fuzz::g_decodingLines = fuzz::g_overflowLines = 0;
    fuzz::FuzzInput input(data, size);
    fuzz::Session session(input);
    session.Run();
    return 0;
}
