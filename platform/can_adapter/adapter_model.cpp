/*
 * Runs the adapter as a discrete-event simulation. Host bytes are collected into frames, and each
 * recognised request changes the settings, filter or transmit queue and usually queues a reply.
 * Advance then repeatedly picks the earliest of four events: a bus frame ends, a line frame
 * starts, a bus frame starts, or an unpaced flood frame is made. Messages that pass the filter
 * become queued reports, and line frames leave through output_, which TakeChunks empties. simNow_
 * never runs backwards, and a full report backlog holds back nodes and flood but not the host's
 * own transmissions.
 */
#include "adapter_model.h"

#include "protocol.h"

#include <algorithm>

namespace tqr7300::can_adapter {

using namespace tqr7300::can;

namespace {

// One call hands out at most this much before it lets the transport write,
// so an unpaced flood cannot pile up megabytes in memory.
constexpr size_t kMaxBurstBytes = 16 * 1024;
constexpr size_t kRecentHostFrames = 32;

// Positions within the data of a filter request.
constexpr size_t kFilterDataLength = 10;
constexpr size_t kFilterFlagsAt = 9;

// The casts come before the shifts because a byte would otherwise be promoted to signed int, where
// shifting by 24 can overflow. Bytes 00 01 00 00 give 0x100.
uint32_t Le32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The host sends each 32-bit filter word upper half first, each half LSB first.
uint32_t FilterWordFromWire(const uint8_t* at) {
    // Bytes 34 12 78 56 give 0x12345678: the first pair forms the upper half, the second the
    // lower.
    return static_cast<uint32_t>(at[0]) << 16 | static_cast<uint32_t>(at[1]) << 24 | static_cast<uint32_t>(at[2]) |
           static_cast<uint32_t>(at[3]) << 8;
}

// Works with kNever as "no event" only because kNever compares later than every real time.
Micros Earliest(std::initializer_list<Micros> times) {
    return std::min(times);
}

}  // namespace

AdapterModel::AdapterModel(const AdapterSettings& settings, Micros start)
    : settings_(settings),
      start_(start),
      simNow_(start),
      speedCode_(settings.speedCode),
      traffic_(settings.seed),
      busFreeAt_(start),
      lineFreeAt_(start) {
    // An unknown speed code would give bit rate 0, for which BusTime returns 0, so the power-up
    // code replaces it.
    if (BitRateForSpeedCode(speedCode_) == 0) speedCode_ = kPowerUpSpeedCode;
    ResetNodes(start);
}

// Keeps nodes_ parallel to the schedule: StartBusFrame uses one index for both, so the order and
// the size must match.
void AdapterModel::ResetNodes(Micros from) {
    nodes_.clear();
    for (const PeriodicMessage& entry : VehicleTraffic::Schedule()) {
        nodes_.push_back({from + entry.firstAt, false});
    }
}

// ---------------------------------------------------------------- requests

void AdapterModel::ReceiveFromHost(const uint8_t* bytes, size_t length, Micros now) {
    // What happened before these bytes arrived comes first; at `now` itself
    // the request goes ahead, so its reply and effects precede line events due then.
    Advance(now - 1);
    // Advance may stop early on a full burst, leaving simNow_ behind; events still pending then
    // start no earlier than this moment.
    simNow_ = std::max(simNow_, now);
    for (size_t i = 0; i < length; ++i) {
        switch (collector_.Feed(bytes[i])) {
            case FrameCollector::Event::kFrameComplete: {
                DecodedFrame frame;
                if (DecodeBody(collector_.Body(), collector_.BodyLength(), frame) == kFrameDecoded &&
                    frame.group == kGroup) {
                    HandleFrame(frame, simNow_);
                } else {
                    ++counters_.ignoredFrames;
                }
                break;
            }
            case FrameCollector::Event::kOverflow:
                ++counters_.ignoredFrames;
                break;
            case FrameCollector::Event::kNone:
                break;
        }
    }
}

// Returns the fault for one request and counts it off. With a count of 2, two calls return the
// fault and the second also switches it off; a negative count is never decremented.
FaultMode AdapterModel::ConsumeFault() {
    const FaultMode fault = fault_;
    if (fault_ != FaultMode::kNone && faultCount_ > 0 && --faultCount_ == 0) fault_ = FaultMode::kNone;
    return fault;
}

// Only a recognised request uses up a fault. A hang-up fault ends the handling before anything is
// carried out or answered. For a refusal the handlers still run with carryOut false, and
// ReplyFrame then overwrites their answer.
void AdapterModel::HandleFrame(const DecodedFrame& frame, Micros now) {
    const uint8_t* data = frame.Data();
    const size_t length = frame.DataLength();
    const bool query = frame.command == kCommandQuery && frame.subCode == kSubErrorCode;
    const bool set = frame.command == kCommandSet && frame.subCode >= kSubSpeed && frame.subCode <= kSubClearFifo;
    if (!query && !set) {
        ++counters_.ignoredFrames;
        return;
    }
    ++counters_.requests;
    const FaultMode fault = ConsumeFault();
    if (fault == FaultMode::kHangUp) {
        hangUpRequested_ = true;
        return;
    }
    // A refused request is not carried out; any other fault only spoils the reply.
    const bool carryOut = fault != FaultMode::kNegative;
    uint8_t answer = kAckPositive;
    if (query) {
        // A query that carries data is malformed and gets the command error instead of the
        // configured error byte.
        answer = length == 0 ? settings_.errorByte : RefusalByte(kCommandQuery);
    } else {
        switch (frame.subCode) {
            case kSubSpeed:
                answer = HandleSpeed(data, length, carryOut);
                break;
            case kSubFilter:
                answer = HandleFilter(data, length, carryOut);
                break;
            case kSubTransmit:
                answer = HandleTransmit(data, length, carryOut, now);
                break;
            case kSubStopTransmit:
                answer = HandleStopTransmit(data, length, carryOut);
                break;
            case kSubClearFifo:
                answer = HandleClearFifo(data, length, carryOut);
                break;
            default:
                break;
        }
    }
    Bytes reply = ReplyFrame(frame.command, frame.subCode, answer, fault);
    if (!reply.empty()) {
        replies_.push_back({std::move(reply), now, true});
    }
}

uint8_t AdapterModel::HandleSpeed(const uint8_t* data, size_t length, bool carryOut) {
    // The length is tested first, so data[0] is not read from an empty request.
    if (length != 1 || BitRateForSpeedCode(data[0]) == 0) return 0;
    if (carryOut) speedCode_ = data[0];
    return kAckPositive;
}

uint8_t AdapterModel::HandleFilter(const uint8_t* data, size_t length, bool carryOut) {
    // The ten bytes are the bank number, two 4-byte words at offsets 1 and 5, and the flags at
    // offset 9.
    if (length != kFilterDataLength || data[0] >= AcceptanceFilter::kBankCount) return 0;
    FilterBank bank;
    bank.id = FilterWordFromWire(data + 1);
    bank.mask = FilterWordFromWire(data + 5);
    const uint8_t flags = data[kFilterFlagsAt];
    bank.listMode = (flags & kFilterFlagMode) != 0;
    bank.scale32 = (flags & kFilterFlagScale) != 0;
    bank.active = (flags & kFilterFlagActivation) != 0;
    if (carryOut) filter_.Program(data[0], bank);
    return kAckPositive;
}

uint8_t AdapterModel::HandleTransmit(const uint8_t* data, size_t length, bool carryOut, Micros now) {
    if (length < kReportHeaderLength) return kTransmitFailed;
    const uint8_t format = data[4];
    const uint8_t type = data[5];
    const uint8_t dlc = data[6];
    // The length must match the length code for remote frames too: one with code 8 still needs 8
    // bytes here, though none of them is copied into the message.
    if ((format != kFrameFormatStandard && format != kFrameFormatExtended) ||
        (type != kFrameTypeData && type != kFrameTypeRemote) || dlc > kMaxDataBytes ||
        length != kReportHeaderLength + dlc) {
        return kTransmitFailed;
    }
    if (!carryOut) return kTransmitFailed;
    BusMessage message;
    message.extended = format == kFrameFormatExtended;
    // The controller's identifier register holds 11 or 29 bits; higher bits
    // the host may have set never reach the bus.
    message.id = Le32(data) & (message.extended ? kExtendedIdMask : kStandardIdMask);
    message.remote = type == kFrameTypeRemote;
    message.dlc = dlc;
    for (uint8_t i = 0; i < message.DataBytes(); ++i) message.data[i] = data[kReportHeaderLength + i];

    const uint8_t status = settings_.transmitStatus;
    // These two configured values simulate a failure, so the message is dropped. With any other
    // value it is queued and the value is returned unchanged.
    if (status == kTransmitFailed || status == kTransmitBufferFull) return status;
    // A frame already on the bus has left the queue, so one in flight and three waiting are
    // possible; a fourth waiting one is refused.
    if (transmits_.size() >= kTransmitMailboxes) return kTransmitBufferFull;
    transmits_.push_back({message, now});
    return status;
}

uint8_t AdapterModel::HandleStopTransmit(const uint8_t* data, size_t length, bool carryOut) {
    if (length != 1 || data[0] != kRequestFlagOn) return 0;
    if (carryOut) {
        // Only waiting frames are dropped. One already on the bus in inFlight_ runs to its end.
        counters_.transmitsAborted += transmits_.size();
        transmits_.clear();
    }
    return kAckPositive;
}

uint8_t AdapterModel::HandleClearFifo(const uint8_t* data, size_t length, bool carryOut) {
    if (length != 1 || data[0] != kRequestFlagOn) return 0;
    if (carryOut) {
        // Replies and reports that have already started on the line are not affected.
        counters_.reportsCleared += reports_.size();
        reports_.clear();
    }
    return kAckPositive;
}

// ---------------------------------------------------------------- controls

void AdapterModel::SetFault(FaultMode mode, int count) {
    // A count of 0 means no requests at all, so the fault is switched off at once; ConsumeFault
    // would otherwise treat 0 like "until changed".
    fault_ = count == 0 ? FaultMode::kNone : mode;
    faultCount_ = count;
}

void AdapterModel::SetTraffic(bool on, Micros now) {
    // The due times went stale while traffic was off; without the reset every node would be
    // overdue and compete at once. Switching on again while already on leaves the schedule alone.
    if (on && !settings_.traffic) ResetNodes(std::max(now, simNow_));
    settings_.traffic = on;
}

// Replaces what is left of an earlier flood, so a count of 0 ends it. The sequence number runs on
// across floods until Restart.
void AdapterModel::StartFlood(uint32_t count, bool paced, Micros now) {
    flood_.remaining = count;
    flood_.paced = paced;
    flood_.ready = std::max(now, simNow_);
}

bool AdapterModel::TakeHangUpRequest() {
    const bool requested = hangUpRequested_;
    hangUpRequested_ = false;
    return requested;
}

// Settings, fault, counters, recent host frames and the traffic generator survive; all queues, the
// frame in flight, unread output and a running flood are discarded. A hold on the line is released
// as well.
void AdapterModel::Restart(Micros now) {
    simNow_ = std::max(simNow_, now);
    speedCode_ = BitRateForSpeedCode(settings_.speedCode) ? settings_.speedCode : kPowerUpSpeedCode;
    filter_ = AcceptanceFilter{};
    collector_.Reset();
    transmits_.clear();
    inFlight_.reset();
    replies_.clear();
    reports_.clear();
    output_.clear();
    outputBytes_ = 0;
    flood_ = FloodState{};
    hangUpRequested_ = false;
    lineHeld_ = false;
    busFreeAt_ = lineFreeAt_ = simNow_;
    ResetNodes(simNow_);
}

void AdapterModel::HoldLine(bool held, Micros now) {
    // Frames that became ready during the hold must not get a start time before its release, even
    // if simNow_ lags behind.
    if (lineHeld_ && !held) lineFreeAt_ = std::max(lineFreeAt_, now);
    lineHeld_ = held;
}

// ---------------------------------------------------------------- simulation

Micros AdapterModel::NextBusStart() const {
    if (inFlight_) return kNever;
    Micros ready = kNever;
    // Only the front transmission counts, so the host's frames go out in the order they were
    // requested, whatever their identifiers.
    if (!transmits_.empty()) ready = transmits_.front().ready;
    if (!BacklogFull()) {
        if (settings_.traffic) {
            for (const NodeState& node : nodes_) {
                if (!node.onBus) ready = std::min(ready, node.due);
            }
        }
        if (flood_.paced && flood_.remaining > 0 && !flood_.onBus) ready = std::min(ready, flood_.ready);
    }
    if (ready == kNever) return kNever;
    return std::max({ready, busFreeAt_, simNow_});
}

Micros AdapterModel::NextLineStart() const {
    if (lineHeld_) return kNever;
    Micros ready = kNever;
    if (!replies_.empty()) ready = replies_.front().ready;
    if (!reports_.empty()) ready = std::min(ready, reports_.front().ready);
    if (ready == kNever) return kNever;
    return std::max({ready, lineFreeAt_, simNow_});
}

Micros AdapterModel::NextUnpacedFlood() const {
    if (flood_.paced || flood_.remaining == 0 || BacklogFull()) return kNever;
    return std::max(flood_.ready, simNow_);
}

// Must consider the same four events as Advance, or a caller would sleep past one or wake for
// nothing.
Micros AdapterModel::NextEventTime() const {
    return Earliest({inFlight_ ? inFlight_->end : kNever, NextLineStart(), NextBusStart(), NextUnpacedFlood()});
}

void AdapterModel::Advance(Micros now) {
    // The limit is tested before each event, so the last frame may exceed it. Once it is reached,
    // nothing advances until TakeChunks resets the byte count.
    while (outputBytes_ < kMaxBurstBytes) {
        const Micros busEnd = inFlight_ ? inFlight_->end : kNever;
        const Micros lineStart = NextLineStart();
        const Micros busStart = NextBusStart();
        const Micros floodAt = NextUnpacedFlood();
        const Micros t = Earliest({busEnd, lineStart, busStart, floodAt});
        if (t == kNever || t > now) break;
        simNow_ = std::max(simNow_, t);
        // On a tie a finished bus frame is queued before the line picks its
        // next frame, and the line is served before a new bus frame starts.
        if (t == busEnd) {
            FinishBusFrame();
        } else if (t == lineStart) {
            StartLineFrame(simNow_);
        } else if (t == busStart) {
            if (!StartBusFrame(simNow_)) break;  // cannot happen: a sender was ready
        } else {
            GenerateUnpacedFlood(simNow_);
        }
    }
}

bool AdapterModel::StartBusFrame(Micros t) {
    // Every sender ready at t competes; the lowest arbitration word wins,
    // as the lowest identifier wins arbitration on a real bus.
    std::optional<InFlight> best;
    auto consider = [&](const BusMessage& message, Source source, size_t node) {
        // The strict comparison lets the first candidate win a tie: the host, then nodes in
        // schedule order, then the flood.
        if (!best || FilterWord32(message) < FilterWord32(best->message)) {
            best = InFlight{message, source, node, 0};
        }
    };
    if (!transmits_.empty() && transmits_.front().ready <= t) consider(transmits_.front().message, Source::kHost, 0);
    if (!BacklogFull()) {
        if (settings_.traffic) {
            for (size_t i = 0; i < nodes_.size(); ++i) {
                if (!nodes_[i].onBus && nodes_[i].due <= t) {
                    BusMessage header;
                    header.id = VehicleTraffic::Schedule()[i].id;
                    header.extended = VehicleTraffic::Schedule()[i].extended;
                    consider(header, Source::kNode, i);
                }
            }
        }
        if (flood_.paced && flood_.remaining > 0 && !flood_.onBus && flood_.ready <= t) {
            BusMessage header;
            header.id = kFloodId;
            consider(header, Source::kFlood, 0);
        }
    }
    if (!best) return false;

    switch (best->source) {
        case Source::kHost:
            best->message = transmits_.front().message;
            // The mailbox is freed when the frame starts, not when it ends.
            transmits_.pop_front();
            ++counters_.hostFrames;
            recentHostFrames_.push_back(best->message);
            if (recentHostFrames_.size() > kRecentHostFrames) recentHostFrames_.pop_front();
            break;
        case Source::kNode: {
            NodeState& node = nodes_[best->node];
            // With due 100 and period 10, a start at 103 gives 110 and keeps the rhythm; a start
            // at 125 gives 135, since 110 has passed.
            const Micros period = VehicleTraffic::Schedule()[best->node].period;
            best->message = traffic_.Produce(best->node, t - start_);
            node.onBus = true;
            // A unit that could not send for a while skips the periods it missed.
            node.due = node.due + period > t ? node.due + period : t + period;
            break;
        }
        case Source::kFlood:
            best->message = NextFloodMessage();
            flood_.onBus = true;
            break;
    }
    // The duration is fixed at the start, so a speed change during the frame affects only later
    // ones.
    best->end = t + (settings_.instantMedia ? 0 : BusTime(best->message, BitRate()));
    busFreeAt_ = best->end;
    ++counters_.busFrames;
    inFlight_ = best;
    return true;
}

void AdapterModel::FinishBusFrame() {
    const InFlight done = *inFlight_;
    inFlight_.reset();
    switch (done.source) {
        case Source::kHost:
            // Loopback is looked up when the frame ends, so switching it mid-frame still counts.
            if (settings_.loopback) Deliver(done.message, done.end, true);
            break;
        case Source::kNode:
            nodes_[done.node].onBus = false;
            Deliver(done.message, done.end, true);
            break;
        case Source::kFlood:
            flood_.onBus = false;
            // The next flood frame is ready the moment this one ends and competes for the bus
            // again.
            flood_.ready = done.end;
            Deliver(done.message, done.end, true);
            break;
    }
}

// Needs remaining above 0, as the unsigned count would wrap. Sequence 1 gives data 01 00 00 00 FE
// FF FF FF.
BusMessage AdapterModel::NextFloodMessage() {
    BusMessage message;
    message.id = kFloodId;
    message.dlc = 8;
    const uint32_t sequence = flood_.sequence++;
    for (int i = 0; i < 4; ++i) {
        message.data[i] = static_cast<uint8_t>(sequence >> (8 * i));
        message.data[4 + i] = static_cast<uint8_t>(~message.data[i]);
    }
    --flood_.remaining;
    ++counters_.floodSent;
    return message;
}

// Skips the bus, so busFrames does not count it, but the acceptance filter still applies.
void AdapterModel::GenerateUnpacedFlood(Micros t) {
    Deliver(NextFloodMessage(), t, false);
    flood_.ready = t;
}

void AdapterModel::Deliver(const BusMessage& message, Micros at, bool paced) {
    if (!filter_.Accepts(message)) {
        ++counters_.filteredOut;
        return;
    }
    reports_.push_back({FrameFor(ReportPayload(message)), at, paced});
}

// Needs a frame ready at t, which NextLineStart ensures: if no reply is ready, the front report
// is.
void AdapterModel::StartLineFrame(Micros t) {
    const bool replyReady = !replies_.empty() && replies_.front().ready <= t;
    std::deque<LineFrame>& queue = replyReady ? replies_ : reports_;
    LineFrame frame = std::move(queue.front());
    queue.pop_front();
    if (replyReady) {
        ++counters_.replies;
    } else {
        ++counters_.reportsSent;
    }
    // The size has to be read here, before the bytes are moved into output_ below.
    lineFreeAt_ = t + (frame.paced && !settings_.instantMedia ? LineTime(frame.bytes.size()) : 0);
    outputBytes_ += frame.bytes.size();
    output_.push_back({t, std::move(frame.bytes)});
}

std::vector<LineChunk> AdapterModel::TakeChunks(Micros now) {
    Advance(now);
    std::vector<LineChunk> chunks;
    chunks.swap(output_);
    // Lets a burst that was cut short continue on the next call.
    outputBytes_ = 0;
    return chunks;
}

// Empties the same output as TakeChunks, so bytes taken by one are not seen by the other.
Bytes AdapterModel::TakeOutput(Micros now) {
    Bytes bytes;
    for (LineChunk& chunk : TakeChunks(now)) bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    return bytes;
}

}  // namespace tqr7300::can_adapter
