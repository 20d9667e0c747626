/*
 * Turns the library's numeric results into text for messages and decides which send results count
 * as taken. ResultInWords is the general table; TransmitStatusInWords has short words for the four
 * outcomes of a send and falls back to that table for the rest. BusErrorInWords reads a separate
 * set of numbers, so a result code must not be passed to it. No state is kept between calls.
 */
#include "result_words.h"

#include "can_library.h"

namespace tqr7300::tool {

std::string ResultInWords(int32_t result) {
    // Stays in place for a code without a case below; the number added at the end then still tells
    // which code it was.
    const char* words = "unknown result";
    switch (result) {
        case TQR7300_CAN_OK:
            words = "success";
            break;
        case TQR7300_CAN_NEGATIVE:
            words = "the adapter answered negatively";
            break;
        case TQR7300_CAN_TX_PENDING:
            words = "transmission pending";
            break;
        case TQR7300_CAN_TX_BUFFER_FULL:
            words = "transmit buffer full";
            break;
        case TQR7300_CAN_ERR_PORT:
            words = "the serial port cannot be opened or is not open";
            break;
        case TQR7300_CAN_ERR_WRITE:
            words = "writing to the serial port failed";
            break;
        case TQR7300_CAN_ERR_TIMEOUT:
            words = "no reply from the adapter within 1000 ms";
            break;
        case TQR7300_CAN_ERR_THREAD:
            words = "the receiver thread cannot be started";
            break;
        case TQR7300_CAN_ERR_ARGUMENT:
            words = "an argument is out of range";
            break;
        case TQR7300_CAN_ERR_NULL:
            words = "a required pointer is null";
            break;
        case TQR7300_CAN_ERR_IN_USE:
            words = "the port is already open in this program";
            break;
        case TQR7300_CAN_ERR_HANDLE:
            words = "the adapter is not open";
            break;
    }
    return std::string(words) + " (" + std::to_string(result) + ")";
}

std::string TransmitStatusInWords(int32_t result) {
    switch (result) {
        case TQR7300_CAN_OK:
            return "done";
        case TQR7300_CAN_NEGATIVE:
            return "failed";
        case TQR7300_CAN_TX_PENDING:
            return "pending";
        case TQR7300_CAN_TX_BUFFER_FULL:
            return "buffer full";
        default:
            // A code that ResultInWords does not know either comes out as "error: unknown result
            // (N)".
            return "error: " + ResultInWords(result);
    }
}

// Pending counts as taken, so a caller must not send the frame again on it, or it could go out
// twice. A full buffer counts as refused.
bool TransmitAccepted(int32_t result) {
    return result == TQR7300_CAN_OK || result == TQR7300_CAN_TX_PENDING;
}

// Codes start at 1, which means no error, so 0 reads "unknown error code". The text leaves out the
// number.
std::string BusErrorInWords(int32_t errorCode) {
    switch (errorCode) {
        case 1:
            return "no error";
        case 2:
            return "stuff error";
        case 3:
            return "form error";
        case 4:
            return "acknowledgement error";
        case 5:
            return "bit recessive error";
        case 6:
            return "bit dominant error";
        case 7:
            return "CRC error";
        case 8:
            return "error set by software";
        case 9:
            return "command error";
        default:
            return "unknown error code";
    }
}

}  // namespace tqr7300::tool
