#include "slcan_answers.h"

#include "bus_settings.h"
#include "slcan_text.h"

namespace tqr7300::tool {
namespace {

// The protocol's speed digits, S0 to S8.
constexpr uint32_t kSlcanRates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};

// The adapter's bus error codes (see TQR7300_CAN_GetCANErrorCode): 1 no
// error; 2 to 8 errors seen on the bus (stuff, form, acknowledgement, bit
// recessive, bit dominant, CRC, set by software); 9 a refused command,
// which says nothing about the bus.
constexpr int32_t kNoBusError = 1;
constexpr int32_t kLastBusError = 8;

SlcanAnswer Ok() {
    return {kSlcanOk, std::nullopt, std::nullopt};
}

SlcanAnswer Error() {
    return {kSlcanError, std::nullopt, std::nullopt};
}

SlcanAnswer Reply(std::string text) {
    return {std::move(text), std::nullopt, std::nullopt};
}

}  // namespace

std::optional<uint32_t> SlcanSpeedCode(uint32_t digit) {
    if (digit >= sizeof(kSlcanRates) / sizeof(kSlcanRates[0])) return std::nullopt;
    return ParseSpeed(std::to_string(kSlcanRates[digit]));
}

SlcanAnswer SlcanResponder::Answer(const SlcanRequest& request) {
    switch (request.kind) {
        case SlcanKind::kEmpty:
            return Reply("");
        case SlcanKind::kOpen:
            return OpenChannel();
        case SlcanKind::kClose:
            open_ = false;
            return {kSlcanOk, false, std::nullopt};
        case SlcanKind::kSpeed:
            return ChangeSpeed(request.value);
        case SlcanKind::kFrame:
            return open_ ? Transmit(request.frame) : Error();
        case SlcanKind::kStatusFlags:
            return StatusFlags();
        case SlcanKind::kVersion:
        case SlcanKind::kFirmwareVersion: {
            int32_t major = 0;
            int32_t minor = 0;
            backend_.LibraryVersion(&major, &minor);
            return Reply(request.kind == SlcanKind::kVersion ? FormatSlcanVersion(major, minor)
                                                             : FormatSlcanFirmwareVersion(major, minor));
        }
        case SlcanKind::kSerialNumber:
            return Reply(std::string("N") + kSlcanSerialNumber + kSlcanOk);
        case SlcanKind::kTimestamps:
            if (request.value > 1) return Error();
            return {kSlcanOk, std::nullopt, request.value == 1};
        case SlcanKind::kRegisterWrite:
            // The adapter has no such registers; hosts write one at connect
            // and fail on a refusal, and ignoring it changes nothing.
            return Ok();
        case SlcanKind::kAcceptanceCode:
        case SlcanKind::kAcceptanceMask:
            // Only the values that pass everything, which the bridge does;
            // any other would promise a filtering it does not do.
            return request.value == (request.kind == SlcanKind::kAcceptanceCode ? 0u : 0xFFFFFFFFu) ? Ok() : Error();
        case SlcanKind::kAutoPoll:
            // Frames are always sent as they arrive (X1); there is no polling.
            return request.value == 1 ? Ok() : Error();
        case SlcanKind::kAutoStart:
            // Nothing starts by itself (Q0); starting at power-up would need
            // the adapter to keep the setting.
            return request.value == 0 ? Ok() : Error();
        case SlcanKind::kLineBaud:
            // A pseudo-terminal has no baud rate: the protocol's U0 to U6 are
            // taken and change nothing.
            return request.value <= 6 ? Ok() : Error();
        case SlcanKind::kListenOnly:  // the adapter always acknowledges
        case SlcanKind::kBitTiming:   // the adapter takes speed codes only
        case SlcanKind::kPoll:        // no polling (see X)
        case SlcanKind::kPollAll:
        case SlcanKind::kMalformed:
            return Error();
    }
    return Error();
}

SlcanAnswer SlcanResponder::OpenChannel() {
    if (open_) return Ok();
    // Reports of messages that came while the channel was closed may still
    // wait in the adapter and on the line: they go, so only what arrives
    // from now on is forwarded. A negative answer has still cleared them.
    if (backend_.ClearReceiveFifo() < TQR7300_CAN_NEGATIVE) return Error();
    open_ = true;
    return {kSlcanOk, true, std::nullopt};
}

SlcanAnswer SlcanResponder::ChangeSpeed(uint32_t digit) {
    const auto code = SlcanSpeedCode(digit);
    if (!code) return Error();
    return backend_.SetSpeed(*code) == TQR7300_CAN_OK ? Ok() : Error();
}

SlcanAnswer SlcanResponder::Transmit(const CANMessage& frame) {
    const int32_t result = backend_.Send(frame);
    if (result == TQR7300_CAN_TX_BUFFER_FULL) transmitBufferFull_ = true;
    if (result != TQR7300_CAN_OK && result != TQR7300_CAN_TX_PENDING) return Error();
    return Reply(frame.IDE != 0 ? "Z\r" : "z\r");
}

SlcanAnswer SlcanResponder::StatusFlags() {
    int32_t errorCode = 0;
    if (backend_.ReadErrorCode(&errorCode) != TQR7300_CAN_OK) return Error();
    const SlcanBackend::QueueStatus queue = backend_.TakeQueueStatus();
    uint8_t flags = 0;
    if (queue.full) flags |= slcan_flags::kReceiveQueueFull;
    if (queue.droppedSince > 0) flags |= slcan_flags::kDataOverrun;
    if (transmitBufferFull_) flags |= slcan_flags::kTransmitQueueFull;
    if (errorCode > kNoBusError && errorCode <= kLastBusError) flags |= slcan_flags::kBusError;
    transmitBufferFull_ = false;
    return Reply(FormatSlcanFlags(flags));
}

}  // namespace tqr7300::tool
