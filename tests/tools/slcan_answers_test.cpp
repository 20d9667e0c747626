/*
 * Runs text command lines through ParseSlcanLine into a SlcanResponder and checks the reply text,
 * the state change carried in the answer and the requests that reach the backend. Each test builds
 * its own FakeBackend and responder, so nothing carries over between tests. State a line depends
 * on, such as an open channel or a refused transmit, is set up by sending earlier lines to the
 * same responder. The backend's result fields are read at the moment of the call, so a test sets
 * them before the line that uses them.
 */
#include "slcan_answers.h"

#include "slcan_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// The adapter and the queue as the answers see them: results set by the
// test, every request recorded.
class FakeBackend : public SlcanBackend {
public:
    // The speed code is logged in decimal after the responder has translated the digit, so the
    // line S6 shows up as "speed 14".
    int32_t SetSpeed(uint32_t speedCode) override {
        calls.push_back("speed " + std::to_string(speedCode));
        return speedResult;
    }
    // The log holds just the identifier in decimal, so 0x123 appears as "send 291". The whole
    // record is kept in sent for checks on the other fields.
    int32_t Send(const CANMessage& message) override {
        calls.push_back("send " + std::to_string(message.ID));
        sent.push_back(message);
        return sendResult;
    }
    // The output is written on success alone. On a failing result the caller's variable keeps what
    // it held, so the responder has to look at the result before it uses the code.
    int32_t ReadErrorCode(int32_t* errorCode) override {
        calls.push_back("error code");
        if (errorCodeResult == TQR7300_CAN_OK) *errorCode = errorCode_;
        return errorCodeResult;
    }
    int32_t ClearReceiveFifo() override {
        calls.push_back("clear");
        return clearResult;
    }
    void LibraryVersion(int32_t* major, int32_t* minor) override {
        *major = 1;
        *minor = 8;
    }
    // Hands out a copy taken before the drop count goes back to zero, so a count is seen by one
    // status request and not by the next. The full mark stays as the test set it.
    QueueStatus TakeQueueStatus() override {
        const QueueStatus status = queue;
        queue.droppedSince = 0;
        return status;
    }

    // The defaults describe a healthy adapter: requests succeed and the error code is 1, which the
    // flag table expects to read as F00.
    int32_t speedResult = TQR7300_CAN_OK;
    int32_t sendResult = TQR7300_CAN_OK;
    int32_t errorCodeResult = TQR7300_CAN_OK;
    int32_t errorCode_ = 1;
    int32_t clearResult = TQR7300_CAN_OK;
    QueueStatus queue;
    std::vector<std::string> calls;
    std::vector<CANMessage> sent;
};

// The expected calls are compared as a whole and in order, so an extra request to the adapter
// fails a row just as an absent one does.
struct AnswerCase {
    const char* name;
    const char* line;
    bool open;  // the channel is open before the line
    const char* reply;
    std::vector<std::string> calls;  // what reached the adapter
};
// GoogleTest finds this operator through the type's namespace and prints the line when a row
// fails, instead of a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
    return out << '"' << c.line << '"';
}

class SlcanAnswerTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SlcanAnswerTable, RepliesAndAsksTheAdapterOnlyWhatTheRowSays) {
    const AnswerCase& c = GetParam();
    FakeBackend backend;
    SlcanResponder responder(backend);
    if (c.open) {
        // An open channel is a precondition of the row, hence ASSERT: with a closed one the later
        // result would say nothing about the line under test.
        ASSERT_EQ(responder.Answer(ParseSlcanLine("O")).reply, "\r");
        // Opening clears the FIFO and logs "clear". The log is emptied so that it holds just what
        // the row's own line causes.
        backend.calls.clear();
    }
    EXPECT_EQ(responder.Answer(ParseSlcanLine(c.line)).reply, c.reply);
    EXPECT_EQ(backend.calls, c.calls);
}

// Expected where a line leads to no logged request. The version rows use it too, because
// FakeBackend::LibraryVersion does not log its call.
const std::vector<std::string> kNothing;

// S0, S7 and S9 have no speed code and are refused before the backend is asked. In t1232AABB the
// identifier is 0x123, which is 291 in decimal, followed by the length 2 and two data bytes.
// Lower-case frame letters are acknowledged with z and upper-case ones with Z. The M and m lines
// get a carriage return for the values that let all frames pass and a bell for values that would
// filter. An empty line gets no reply at all, not even a bell.
INSTANTIATE_TEST_SUITE_P(
    Rows, SlcanAnswerTable,
    ::testing::Values(
        AnswerCase{"OpenClearsTheAdaptersFifo", "O", false, "\r", {"clear"}},
        AnswerCase{"OpenAgainChangesNothing", "O", true, "\r", kNothing},
        AnswerCase{"Close", "C", true, "\r", kNothing}, AnswerCase{"ListenOnlyIsRefused", "L", false, "\a", kNothing},
        AnswerCase{"S0HasNoSpeedCode", "S0", false, "\a", kNothing},
        AnswerCase{"S1Is20k", "S1", false, "\r", {"speed 2"}}, AnswerCase{"S2Is50k", "S2", false, "\r", {"speed 6"}},
        AnswerCase{"S3Is100k", "S3", false, "\r", {"speed 9"}}, AnswerCase{"S4Is125k", "S4", false, "\r", {"speed 10"}},
        AnswerCase{"S5Is250k", "S5", false, "\r", {"speed 12"}},
        AnswerCase{"S6Is500k", "S6", false, "\r", {"speed 14"}},
        AnswerCase{"S7HasNoSpeedCode", "S7", false, "\a", kNothing},
        AnswerCase{"S8Is1M", "S8", false, "\r", {"speed 15"}},
        AnswerCase{"S9HasNoSpeedCode", "S9", false, "\a", kNothing},
        AnswerCase{"BitTimingIsRefused", "s031C", false, "\a", kNothing},
        AnswerCase{"StandardFrameWhileOpen", "t1232AABB", true, "z\r", {"send 291"}},
        AnswerCase{"ExtendedFrameWhileOpen", "T000001231FF", true, "Z\r", {"send 291"}},
        AnswerCase{"RemoteFrameWhileOpen", "r1238", true, "z\r", {"send 291"}},
        AnswerCase{"ExtendedRemoteFrameWhileOpen", "R000001230", true, "Z\r", {"send 291"}},
        AnswerCase{"FrameWhileClosed", "t1232AABB", false, "\a", kNothing},
        AnswerCase{"MalformedFrameWhileOpen", "t8000", true, "\a", kNothing},
        AnswerCase{"StatusFlagsAllWell", "F", false, "F00\r", {"error code"}},
        AnswerCase{"Version", "V", false, "V0108\r", kNothing},
        AnswerCase{"FirmwareVersion", "v", false, "v0108\r", kNothing},
        AnswerCase{"SerialNumber", "N", false, "NTQR0\r", kNothing},
        AnswerCase{"StampsOn", "Z1", false, "\r", kNothing}, AnswerCase{"StampsOff", "Z0", true, "\r", kNothing},
        AnswerCase{"RegisterWriteAtConnect", "W2D00", false, "\r", kNothing},
        AnswerCase{"AcceptanceCodePassingAll", "M00000000", false, "\r", kNothing},
        AnswerCase{"AcceptanceCodeThatWouldFilter", "M12345678", false, "\a", kNothing},
        AnswerCase{"AcceptanceMaskPassingAll", "mFFFFFFFF", false, "\r", kNothing},
        AnswerCase{"AcceptanceMaskThatWouldFilter", "m00000000", false, "\a", kNothing},
        AnswerCase{"AutoPollOn", "X1", false, "\r", kNothing}, AnswerCase{"AutoPollOff", "X0", false, "\a", kNothing},
        AnswerCase{"AutoStartOff", "Q0", false, "\r", kNothing}, AnswerCase{"AutoStartOn", "Q1", false, "\a", kNothing},
        AnswerCase{"Poll", "P", true, "\a", kNothing}, AnswerCase{"PollAll", "A", true, "\a", kNothing},
        AnswerCase{"LineBaud", "U1", false, "\r", kNothing}, AnswerCase{"LineBaudUnknown", "U7", false, "\a", kNothing},
        AnswerCase{"EmptyLineHasNoAnswer", "", true, "", kNothing}, AnswerCase{"Unknown", "K", true, "\a", kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

// The two optionals hold a value just when the line changes that setting. V leaves open empty, so
// a receiver of the answer can tell "no change" from "closed".
TEST(SlcanAnswers, OpenAndCloseChangeTheChannelWithTheirReply) {
    FakeBackend backend;
    SlcanResponder responder(backend);
    EXPECT_EQ(responder.Answer(ParseSlcanLine("O")).open, std::optional<bool>(true));
    EXPECT_EQ(responder.Answer(ParseSlcanLine("C")).open, std::optional<bool>(false));
    EXPECT_EQ(responder.Answer(ParseSlcanLine("Z1")).timestamps, std::optional<bool>(true));
    EXPECT_EQ(responder.Answer(ParseSlcanLine("Z0")).timestamps, std::optional<bool>(false));
    EXPECT_FALSE(responder.Answer(ParseSlcanLine("V")).open.has_value());
}

// A timeout while clearing leaves the channel closed, both in the answer and in the responder's
// own state. The second O goes to the same responder, which shows that a failed attempt does not
// block a later one.
TEST(SlcanAnswers, OpenFailsWhenTheAdapterDoesNotAnswerTheClearing) {
    FakeBackend backend;
    backend.clearResult = TQR7300_CAN_ERR_TIMEOUT;
    SlcanResponder responder(backend);
    const SlcanAnswer answer = responder.Answer(ParseSlcanLine("O"));
    EXPECT_EQ(answer.reply, "\a");
    EXPECT_FALSE(answer.open.has_value());
    EXPECT_FALSE(responder.Open());
    // A negative answer has still cleared the FIFO: open.
    backend.clearResult = TQR7300_CAN_NEGATIVE;
    EXPECT_EQ(responder.Answer(ParseSlcanLine("O")).reply, "\r");
    EXPECT_TRUE(responder.Open());
}

// R1ABCDEF05 splits into the letter for an extended remote frame, the eight identifier digits
// 1ABCDEF0 and the length 5, with no data digits after it. The record for sending has 1 in both
// IDE and RTR, unlike the 0x04 and 0x02 of a received one.
TEST(SlcanAnswers, TheSentRecordIsWhatTheLineSays) {
    FakeBackend backend;
    SlcanResponder responder(backend);
    responder.Answer(ParseSlcanLine("O"));
    responder.Answer(ParseSlcanLine("R1ABCDEF05"));
    // ASSERT, because the lines below index sent[0], which must not be touched if nothing was
    // sent.
    ASSERT_EQ(backend.sent.size(), 1u);
    EXPECT_EQ(backend.sent[0].IDE, 1);
    EXPECT_EQ(backend.sent[0].RTR, 1);
    EXPECT_EQ(backend.sent[0].ID, 0x1ABCDEF0u);
    EXPECT_EQ(backend.sent[0].DLC, 5);
}

struct TransmitCase {
    const char* name;
    int32_t result;
    const char* reply;
};
std::ostream& operator<<(std::ostream& out, const TransmitCase& c) {
    return out << c.name;
}

class SlcanTransmitResults : public ::testing::TestWithParam<TransmitCase> {};

TEST_P(SlcanTransmitResults, BecomeAcknowledgementOrBell) {
    FakeBackend backend;
    SlcanResponder responder(backend);
    // Without this line the channel is closed and t1230 gets a bell before Send is reached, so the
    // rows that expect a bell would pass without testing their result code.
    responder.Answer(ParseSlcanLine("O"));
    backend.sendResult = GetParam().result;
    EXPECT_EQ(responder.Answer(ParseSlcanLine("t1230")).reply, GetParam().reply);
}

// A pending transmit counts as accepted. The refusals share one bell, so the reply alone does not
// tell a full buffer from a lost connection; the full buffer shows up later in the F flags.
INSTANTIATE_TEST_SUITE_P(Results, SlcanTransmitResults,
                         ::testing::Values(TransmitCase{"Transmitted", TQR7300_CAN_OK, "z\r"},
                                           TransmitCase{"Pending", TQR7300_CAN_TX_PENDING, "z\r"},
                                           TransmitCase{"Failed", TQR7300_CAN_NEGATIVE, "\a"},
                                           TransmitCase{"BufferFull", TQR7300_CAN_TX_BUFFER_FULL, "\a"},
                                           TransmitCase{"NoReply", TQR7300_CAN_ERR_TIMEOUT, "\a"},
                                           TransmitCase{"WriteFailed", TQR7300_CAN_ERR_WRITE, "\a"},
                                           TransmitCase{"NotConnected", TQR7300_CAN_ERR_PORT, "\a"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected replies combine four bits in hex: 0x01 for a full queue, 0x02 for a transmit
// refused by a full buffer, 0x08 for dropped frames and 0x80 for a bus error. The row with all
// four gives 0x80 + 0x08 + 0x02 + 0x01 = 0x8B.
struct FlagsCase {
    const char* name;
    int32_t errorCode;
    bool queueFull;
    uint64_t dropped;
    bool bufferFullBefore;  // a transmit was refused for a full buffer before
    const char* reply;
};
std::ostream& operator<<(std::ostream& out, const FlagsCase& c) {
    return out << c.name;
}

class SlcanStatusFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(SlcanStatusFlags, MapWhatTheAdapterAndTheQueueTell) {
    const FlagsCase& c = GetParam();
    FakeBackend backend;
    SlcanResponder responder(backend);
    // The backend has no query for a full transmit buffer. The responder remembers it from a
    // refused transmit, so the row has to open the channel and play that refusal first.
    if (c.bufferFullBefore) {
        responder.Answer(ParseSlcanLine("O"));
        backend.sendResult = TQR7300_CAN_TX_BUFFER_FULL;
        responder.Answer(ParseSlcanLine("t1230"));
    }
    backend.errorCode_ = c.errorCode;
    backend.queue = {c.queueFull, c.dropped};
    EXPECT_EQ(responder.Answer(ParseSlcanLine("F")).reply, c.reply);
}

INSTANTIATE_TEST_SUITE_P(Flags, SlcanStatusFlags,
                         ::testing::Values(FlagsCase{"AllWell", 1, false, 0, false, "F00\r"},
                                           FlagsCase{"StuffError", 2, false, 0, false, "F80\r"},
                                           FlagsCase{"AcknowledgementError", 4, false, 0, false, "F80\r"},
                                           FlagsCase{"CrcError", 7, false, 0, false, "F80\r"},
                                           FlagsCase{"SetBySoftware", 8, false, 0, false, "F80\r"},
                                           FlagsCase{"CommandErrorIsNoBusError", 9, false, 0, false, "F00\r"},
                                           FlagsCase{"UnknownCode", 0, false, 0, false, "F00\r"},
                                           FlagsCase{"QueueFull", 1, true, 0, false, "F01\r"},
                                           FlagsCase{"FramesDropped", 1, false, 3, false, "F08\r"},
                                           FlagsCase{"TransmitBufferFull", 1, false, 0, true, "F02\r"},
                                           FlagsCase{"Everything", 3, true, 1, true, "F8B\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five dropped frames set one bit, 0x08, which with 0x02 for the refused transmit makes 0x0A. The
// second F reads 00 although sendResult still says the buffer is full: the flag records a past
// refusal and is used up by reporting it.
TEST(SlcanAnswers, OverrunAndTransmitFlagsAreReportedOnce) {
    FakeBackend backend;
    SlcanResponder responder(backend);
    responder.Answer(ParseSlcanLine("O"));
    backend.sendResult = TQR7300_CAN_TX_BUFFER_FULL;
    responder.Answer(ParseSlcanLine("t1230"));
    backend.queue = {false, 5};
    EXPECT_EQ(responder.Answer(ParseSlcanLine("F")).reply, "F0A\r");
    EXPECT_EQ(responder.Answer(ParseSlcanLine("F")).reply, "F00\r");
}

// A bell and not F00, since F00 would tell the client that the bus is well when nothing is known
// about it.
TEST(SlcanAnswers, StatusFlagsWithoutAnAnswerFromTheAdapterAreABell) {
    FakeBackend backend;
    backend.errorCodeResult = TQR7300_CAN_ERR_TIMEOUT;
    SlcanResponder responder(backend);
    EXPECT_EQ(responder.Answer(ParseSlcanLine("F")).reply, "\a");
}

// S6 does have a speed code, so the bell here comes from the adapter's refusal and not from the
// lookup of the digit.
TEST(SlcanAnswers, ASpeedTheAdapterRefusesIsABell) {
    FakeBackend backend;
    backend.speedResult = TQR7300_CAN_NEGATIVE;
    SlcanResponder responder(backend);
    EXPECT_EQ(responder.Answer(ParseSlcanLine("S6")).reply, "\a");
}

}  // namespace
}  // namespace tqr7300::tool
