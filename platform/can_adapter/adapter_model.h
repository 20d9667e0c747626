// The CAN adapter as a protocol model: bytes from the host go in, timed
// bytes for the host come out. No I/O and no clock of its own: every call
// is told the current time, so tests can drive it on a virtual clock.
//
// Inside, three things are simulated in time order: the CAN bus (one frame at
// a time, its duration from the bit rate, lowest identifier first when
// several wait), the serial line back to the host (one frame at a time at
// 115200 baud, replies ahead of reports) and the senders on the bus (the
// host's own transmissions, the vehicle's control units, a flood source).
#pragma once

#include "acceptance_filter.h"
#include "adapter_frames.h"
#include "bus_message.h"
#include "bus_timing.h"
#include "fault_mode.h"
#include "frame_codec.h"
#include "vehicle_traffic.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tqr7300::can_adapter {

struct AdapterSettings {
    uint8_t speedCode = kPowerUpSpeedCode;
    uint8_t errorByte = 0x00;       // what the error-code query reports
    uint8_t transmitStatus = 0x01;  // status byte of transmit replies
    bool loopback = false;          // echo the host's transmissions as reports
    bool traffic = true;            // the vehicle's control units send
    // Frames take no time on the bus or the serial line, so that a benchmark
    // times the host and the pty, not the simulated 115200 baud and bit rate.
    bool instantMedia = false;
    uint32_t seed = 1;  // of the values' noise
};

struct AdapterCounters {
    uint64_t requests = 0;          // requests recognised and handled
    uint64_t ignoredFrames = 0;     // frames from the host that were no request
    uint64_t replies = 0;           // replies sent (faulty ones included)
    uint64_t busFrames = 0;         // frames that went over the bus
    uint64_t hostFrames = 0;        // of them, the host's transmissions
    uint64_t reportsSent = 0;       // reports written to the line
    uint64_t filteredOut = 0;       // bus frames the acceptance filter refused
    uint64_t reportsCleared = 0;    // reports dropped by a FIFO clearing
    uint64_t transmitsAborted = 0;  // host frames dropped by a stop request
    uint64_t floodSent = 0;         // flood frames put on the bus
};

// Bytes that start on the line at `start`.
struct LineChunk {
    Micros start = 0;
    Bytes bytes;
};

// Identifier of the flood source's frames; data: sequence number (4 bytes,
// LSB first) and its bitwise complement.
constexpr uint32_t kFloodId = 0x100;
// Reports the adapter holds for the line before its bus senders wait.
constexpr size_t kReportBacklog = 8;
// Host frames waiting for the bus; one more is refused as "buffer full".
constexpr size_t kTransmitMailboxes = 3;
// Transmit reply status bytes with a meaning of their own.
constexpr uint8_t kTransmitFailed = 0;
constexpr uint8_t kTransmitBufferFull = 3;

class AdapterModel {
public:
    AdapterModel(const AdapterSettings& settings, Micros start);

    // Bytes the host wrote, arriving at `now`.
    void ReceiveFromHost(const uint8_t* bytes, size_t length, Micros now);
    // Runs the simulation up to `now`.
    void Advance(Micros now);
    // Advance(now), then the bytes that have started on the line since the
    // last call, with their start times / as one byte string.
    std::vector<LineChunk> TakeChunks(Micros now);
    Bytes TakeOutput(Micros now);
    // When the next thing happens (kNever when nothing is pending). May be
    // at or before the last `now` when a burst was cut short: call again.
    Micros NextEventTime() const;
    // While held, nothing starts on the line (the transport cannot take
    // more bytes); bus senders wait once the backlog is full.
    void HoldLine(bool held, Micros now);

    // Controls for tests and the emulator's control channel.
    void SetFault(FaultMode mode, int count = -1);  // count < 0: until changed
    FaultMode Fault() const { return fault_; }
    void SetErrorByte(uint8_t value) { settings_.errorByte = value; }
    void SetTransmitStatus(uint8_t value) { settings_.transmitStatus = value; }
    void SetLoopback(bool on) { settings_.loopback = on; }
    void SetTraffic(bool on, Micros now);
    // Sends `count` flood frames as fast as bus and line allow (paced) or
    // as fast as the transport takes them (not paced).
    void StartFlood(uint32_t count, bool paced, Micros now);
    // True once after a request was answered by hanging up (FaultMode::kHangUp).
    bool TakeHangUpRequest();
    // The line went down and came back: the adapter starts afresh with its
    // power-up bit rate and filters; the test controls stay as they are.
    void Restart(Micros now);

    uint32_t SpeedCode() const { return speedCode_; }
    uint32_t BitRate() const { return BitRateForSpeedCode(speedCode_); }
    const AcceptanceFilter& Filter() const { return filter_; }
    const AdapterSettings& Settings() const { return settings_; }
    const AdapterCounters& Counters() const { return counters_; }
    bool FloodActive() const { return flood_.remaining > 0 || flood_.onBus; }
    // The host's most recent transmissions as they went onto the bus.
    const std::deque<BusMessage>& RecentHostFrames() const { return recentHostFrames_; }

private:
    enum class Source { kHost, kNode, kFlood };
    struct PendingTransmit {
        BusMessage message;
        Micros ready;
    };
    struct InFlight {
        BusMessage message;
        Source source;
        size_t node;
        Micros end;
    };
    struct LineFrame {
        Bytes bytes;
        Micros ready;
        bool paced;
    };
    struct NodeState {
        Micros due;
        bool onBus;
    };
    struct FloodState {
        uint32_t remaining = 0;
        uint32_t sequence = 0;
        bool paced = true;
        bool onBus = false;
        Micros ready = 0;
    };

    void HandleFrame(const can::DecodedFrame& frame, Micros now);
    // Each returns the reply's data byte; `carryOut` is false for a refused request.
    uint8_t HandleSpeed(const uint8_t* data, size_t length, bool carryOut);
    uint8_t HandleFilter(const uint8_t* data, size_t length, bool carryOut);
    uint8_t HandleTransmit(const uint8_t* data, size_t length, bool carryOut, Micros now);
    uint8_t HandleStopTransmit(const uint8_t* data, size_t length, bool carryOut);
    uint8_t HandleClearFifo(const uint8_t* data, size_t length, bool carryOut);
    FaultMode ConsumeFault();

    Micros NextBusStart() const;
    Micros NextLineStart() const;
    Micros NextUnpacedFlood() const;
    bool BacklogFull() const { return reports_.size() >= kReportBacklog; }
    bool StartBusFrame(Micros t);
    void FinishBusFrame();
    void StartLineFrame(Micros t);
    void GenerateUnpacedFlood(Micros t);
    BusMessage NextFloodMessage();
    void Deliver(const BusMessage& message, Micros at, bool paced);
    void ResetNodes(Micros from);

    AdapterSettings settings_;
    Micros start_;
    Micros simNow_;
    uint8_t speedCode_;
    AcceptanceFilter filter_;
    FaultMode fault_ = FaultMode::kNone;
    int faultCount_ = -1;
    bool hangUpRequested_ = false;

    can::FrameCollector collector_;
    VehicleTraffic traffic_;
    std::vector<NodeState> nodes_;
    FloodState flood_;
    std::deque<PendingTransmit> transmits_;
    std::optional<InFlight> inFlight_;
    Micros busFreeAt_;

    std::deque<LineFrame> replies_;
    std::deque<LineFrame> reports_;
    Micros lineFreeAt_;
    bool lineHeld_ = false;
    std::vector<LineChunk> output_;
    size_t outputBytes_ = 0;

    std::deque<BusMessage> recentHostFrames_;
    AdapterCounters counters_;
};

}  // namespace tqr7300::can_adapter
