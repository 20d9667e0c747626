#include "receiver.h"

#include "frame_reader.h"
#include "library_state.h"
#include "store_operations.h"
#include "trace.h"

#include <memory>
#include <new>

namespace tqr7300::can {
namespace {

// A well-formed reply carries exactly one data byte. Any other length still
// wakes the request, whose reset status (0) then stands.
constexpr size_t kReplyDataLength = 1;

constexpr char kMessageDroppedText[] = "ReceiveVector cannot grow: out of memory, received message dropped\r\n";

void CompleteReply(ReplySlot& slot, const DecodedFrame& frame, bool keepValue) {
    if (frame.DataLength() == kReplyDataLength) {
        const uint8_t byte = frame.Data()[0];
        if (keepValue) {
            slot.value.store(byte);
            slot.status.store(1);
        } else {
            slot.status.store(byte == kAckPositive ? 1 : 0);
        }
    }
    port::SignalEvent(slot.event);
}

void DispatchQuery(LibraryState& state, const DecodedFrame& frame) {
    if (frame.subCode == kSubErrorCode) CompleteReply(state.Slot(ReplySlotKind::kErrorCode), frame, true);
}

void DispatchAcknowledgement(LibraryState& state, const DecodedFrame& frame) {
    switch (frame.subCode) {
        case kSubSpeed:
            CompleteReply(state.Slot(ReplySlotKind::kSpeed), frame, false);
            break;
        case kSubFilter:
            CompleteReply(state.Slot(ReplySlotKind::kFilter), frame, false);
            break;
        case kSubTransmit:
            CompleteReply(state.Slot(ReplySlotKind::kTransmit), frame, true);
            break;
        case kSubStopTransmit:
            CompleteReply(state.Slot(ReplySlotKind::kStopTransmit), frame, false);
            break;
        case kSubClearFifo:
            CompleteReply(state.Slot(ReplySlotKind::kClearFifo), frame, false);
            break;
        default:
            break;
    }
}

void DispatchReport(LibraryState& state, const DecodedFrame& frame) {
    if (frame.subCode != kSubReportMessage) return;
    CANMessage message;
    if (!DecodeReport(frame.Data(), frame.DataLength(), message)) return;
    try {
        PushReceivedMessage(state, message);
    } catch (const std::bad_alloc&) {
        // Out of memory: the store could not grow. Losing this one record is
        // the only way on; ending the process from the receiver is worse.
        // The host learns of the loss from the trace.
        TraceText(kMessageDroppedText, sizeof(kMessageDroppedText) - 1);
    }
}

}  // namespace

bool DecodeReport(const uint8_t* data, size_t length, CANMessage& message) {
    if (length < kReportMinLength || length > kReportMaxLength) return false;
    message = CANMessage{};
    message.ID = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                 static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    // Format, type and DLC bytes exactly as the adapter reported them.
    message.IDE = data[4];
    message.RTR = data[5];
    message.DLC = data[6];
    for (size_t j = 0; j < kMaxDataBytes && kReportHeaderLength + j < length; ++j) {
        message.Data[j] = data[kReportHeaderLength + j];
    }
    return true;
}

void DispatchFrame(LibraryState& state, const DecodedFrame& frame) {
    if (frame.group != kGroup) return;
    switch (frame.command) {
        case kCommandQuery:
            DispatchQuery(state, frame);
            break;
        case kCommandSet:
            DispatchAcknowledgement(state, frame);
            break;
        case kCommandReport:
            DispatchReport(state, frame);
            break;
        default:
            break;
    }
}

void ReceivePass(LibraryState& state, LineBuffer& buffer) {
    const port::SerialHandle handle = state.portHandle.load();
    if (handle == port::kInvalidSerialHandle) {
        // Never busy-wait on a port that is not there. The receiver's pauses
        // pace its polling and are no time-out: they stay on the system's
        // clock, so that a virtual clock moves only for the waits under test.
        port::SleepMs(1);
        return;
    }
    DecodedFrame frame;
    if (ReadFrame(port::ActiveSerialPort(), handle, state.running, buffer, frame) != kFrameDecoded) return;
    DispatchFrame(state, frame);
}

void ReceiverThreadBody(void* adapter) {
    LibraryState& state = *static_cast<LibraryState*>(adapter);
    // This connection's bytes: a new connection starts with none.
    auto buffer = std::make_unique<LineBuffer>(state.inputPurges);
    while (state.running.load(std::memory_order_relaxed)) ReceivePass(state, *buffer);
}

}  // namespace tqr7300::can
