// What each request returns for the adapter's possible replies, and the
// argument tests that keep a request from being sent.
#include "case_names.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

namespace tqr7300::test {
namespace {

// Runs the library's request calls against the fake line held by the fixture and checks the
// returned code and the number of frames written. A parameterised test connects, has a responder
// supply the reply bytes, makes the call and compares the result with its table row. kRequests is
// shared by the reply suites, which pick a request by index, and by the tests that loop over every
// request when the line is missing or broken. The bad-argument rows start from this valid message
// or from kValidFilter and spoil one field. The last test calls from four threads at once.
CANMessage ValidMessage() {
    CANMessage message{};
    message.ID = 0x123;
    message.DLC = 2;
    message.Data[0] = 0xAB;
    message.Data[1] = 0xCD;
    return message;
}

// Accepted by the library as it stands, so a case made by FilterWith is refused only for the field
// it changed. The values are positional and follow the member order of CANFilter.
const CANFilter kValidFilter = {3, 0x100, 0x7FF, 0, 1, 1};

// A request with its valid arguments already bound, so that a loop can call any of them the same
// way. The name appears in the failure message of those loops.
struct NamedRequest {
    const char* name;
    std::function<int32_t()> call;
};

// The position of an entry is its key: ReplyResultCase::request holds 0 for speed up to 5 for
// transmit. An entry put in the middle would silently shift the later indexes in the reply tables,
// so add new ones at the end.
const NamedRequest kRequests[] = {
    {"speed", [] { return TQR7300_CAN_SetCANSpeed(9); }},
    {"filter", [] { return TQR7300_CAN_SetCANFilter(&kValidFilter); }},
    {"stop_transmit", [] { return TQR7300_CAN_SetCANStopTransmit(); }},
    {"clear_fifo", [] { return TQR7300_CAN_SetCANClearReceiveFIFO(); }},
    {"error_code",
     [] {
         // Only a valid destination for the call. The value stored in it is checked by
         // ErrorCodeTranslation.
         int32_t code = 0;
         return TQR7300_CAN_GetCANErrorCode(&code);
     }},
    {"transmit",
     [] {
         const CANMessage message = ValidMessage();
         return TQR7300_CAN_SetCANSendMessage(&message);
     }},
};

// One reply and the code it must produce. For example {"speed_two", 0, {0x02}, 0} calls
// kRequests[0], answers with the single data byte 2 and expects 0, since only the byte 1 is a
// positive acknowledgement.
struct ReplyResultCase {
    const char* name;
    size_t request;  // index into kRequests
    Bytes replyData;
    int32_t result;
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const ReplyResultCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyResults : public LibraryTest, public ::testing::WithParamInterface<ReplyResultCase> {};

TEST_P(ReplyResults, ResultFollowsTheReply) {
    Connect();
    // Set before the call, because the request blocks until its reply is in or its time runs out.
    fake_.SetResponder(AnswerWith(GetParam().replyData));
    EXPECT_EQ(GetParam().result, kRequests[GetParam().request].call());
    // One frame whatever the reply was: a negative or badly sized answer must not make the library
    // send the request again.
    EXPECT_EQ(1u, fake_.WrittenFrames().size());
}

// Acknowledgements: data byte 1 is 1, any other byte 0, a wrong length 0.
INSTANTIATE_TEST_SUITE_P(
    Acknowledgements, ReplyResults,
    ::testing::Values(
        ReplyResultCase{"speed_positive", 0, {0x01}, 1}, ReplyResultCase{"speed_negative", 0, {0x00}, 0},
        ReplyResultCase{"speed_two", 0, {0x02}, 0}, ReplyResultCase{"speed_two_bytes", 0, {0x01, 0x01}, 0},
        ReplyResultCase{"filter_positive", 1, {0x01}, 1}, ReplyResultCase{"filter_negative", 1, {0x00}, 0},
        ReplyResultCase{"filter_no_data", 1, {}, 0}, ReplyResultCase{"stop_positive", 2, {0x01}, 1},
        ReplyResultCase{"stop_negative", 2, {0x00}, 0}, ReplyResultCase{"stop_two_bytes", 2, {0x01, 0x00}, 0},
        ReplyResultCase{"clear_positive", 3, {0x01}, 1}, ReplyResultCase{"clear_two_bytes", 3, {0x01, 0x01}, 0},
        ReplyResultCase{"error_code_any_byte", 4, {0x80}, 1},
        ReplyResultCase{"error_code_two_bytes", 4, {0x30, 0x00}, 0}),
    [](const ::testing::TestParamInfo<ReplyResultCase>& info) { return std::string(info.param.name); });

// Transmit status: 0..3 as they are, any other byte 1, a wrong length 0.
INSTANTIATE_TEST_SUITE_P(
    TransmitStatus, ReplyResults,
    ::testing::Values(ReplyResultCase{"failed", 5, {0x00}, 0}, ReplyResultCase{"done", 5, {0x01}, 1},
                      ReplyResultCase{"pending", 5, {0x02}, 2}, ReplyResultCase{"buffer_full", 5, {0x03}, 3},
                      ReplyResultCase{"byte_4", 5, {0x04}, 1}, ReplyResultCase{"byte_ff", 5, {0xFF}, 1},
                      ReplyResultCase{"two_bytes", 5, {0x01, 0x01}, 0}, ReplyResultCase{"no_data", 5, {}, 0}),
    [](const ::testing::TestParamInfo<ReplyResultCase>& info) { return std::string(info.param.name); });

// Has no name field, so the reply bytes printed by PrintTo are what tells the cases apart.
struct ErrorCodeCase {
    Bytes replyData;
    int32_t result;
    int32_t errorCode;  // kUnchanged when the caller's value must stay
};
// Lies outside the codes 1 to 9 that the table expects, so any write to the caller's variable
// shows.
constexpr int32_t kUnchanged = -77;
void PrintTo(const ErrorCodeCase& c, std::ostream* os) {
    *os << "reply";
    // The cast makes the stream print a number; a uint8_t would go out as a character. The reply
    // {0x30, 0x30} prints as "reply 48 48".
    for (const uint8_t byte : c.replyData) *os << ' ' << static_cast<int>(byte);
}

class ErrorCodeTranslation : public LibraryTest, public ::testing::WithParamInterface<ErrorCodeCase> {};

// The returned code and the stored value are checked apart, because they can disagree: the byte
// 0x80 returns 1 for a well-formed reply and still leaves the variable at -77.
TEST_P(ErrorCodeTranslation, ReplyByteToErrorCode) {
    Connect();
    fake_.SetResponder(AnswerWith(GetParam().replyData));
    int32_t code = kUnchanged;
    EXPECT_EQ(GetParam().result, TQR7300_CAN_GetCANErrorCode(&code));
    EXPECT_EQ(GetParam().errorCode, code);
}

// The bytes 0x00 to 0x70 in steps of 0x10 give 1 to 8, and 0xFF gives 9. The match is on the whole
// byte: 0x01 must leave the value alone, though its upper half is the same as that of 0x00.
INSTANTIATE_TEST_SUITE_P(Table, ErrorCodeTranslation,
                         ::testing::Values(ErrorCodeCase{{0x00}, 1, 1}, ErrorCodeCase{{0x10}, 1, 2},
                                           ErrorCodeCase{{0x20}, 1, 3}, ErrorCodeCase{{0x30}, 1, 4},
                                           ErrorCodeCase{{0x40}, 1, 5}, ErrorCodeCase{{0x50}, 1, 6},
                                           ErrorCodeCase{{0x60}, 1, 7}, ErrorCodeCase{{0x70}, 1, 8},
                                           ErrorCodeCase{{0xFF}, 1, 9},
                                           // Not in the table: well-formed, value left alone.
                                           ErrorCodeCase{{0x80}, 1, kUnchanged}, ErrorCodeCase{{0x01}, 1, kUnchanged},
                                           // Wrong length: 0, value left alone.
                                           ErrorCodeCase{{0x30, 0x30}, 0, kUnchanged}),
                         tqr_test::PrintedCaseName{});

// A call with one bad argument. The result field holds for a connected library only;
// NotConnectedIsReportedFirst runs the same calls and expects the port error instead.
struct ArgumentCase {
    const char* name;
    std::function<int32_t()> call;
    int32_t result;
};
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.name;
}

class ArgumentErrors : public LibraryTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentErrors, RefusedWithoutSending) {
    Connect();
    EXPECT_EQ(GetParam().result, GetParam().call());
    EXPECT_TRUE(fake_.WrittenFrames().empty());
    // The command lock was given back: the next request goes through.
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
}

// Not connected, the port test comes first: -1 even for a bad argument.
TEST_P(ArgumentErrors, NotConnectedIsReportedFirst) {
    EXPECT_EQ(TQR7300_CAN_ERR_PORT, GetParam().call());
    EXPECT_TRUE(fake_.WrittenFrames().empty());
}

// Applies one change to a fresh valid message. With m.DLC = 9 the ID, data and flags stay
// acceptable, so the refusal can only come from the length.
CANMessage With(std::function<void(CANMessage&)> change) {
    CANMessage message = ValidMessage();
    change(message);
    return message;
}

CANFilter FilterWith(std::function<void(CANFilter&)> change) {
    // A copy, so that kValidFilter stays valid for the other cases.
    CANFilter filter = kValidFilter;
    change(filter);
    return filter;
}

// Takes a reference so that the temporary made by With can be passed directly; it lives until the
// call has returned, which keeps its address good for that long.
int32_t Send(const CANMessage& message) {
    return TQR7300_CAN_SetCANSendMessage(&message);
}
int32_t Program(const CANFilter& filter) {
    return TQR7300_CAN_SetCANFilter(&filter);
}

// Null pointers have their own code, apart from the one for values out of range. Speed 16 is the
// first code refused, as ConcurrentRequestsEachGetTheirOwnReply sends 0 to 15. The cast of -1
// gives 0xFFFFFFFF, the largest value the parameter can take.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentErrors,
    ::testing::Values(
        ArgumentCase{"speed_16", [] { return TQR7300_CAN_SetCANSpeed(16); }, TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"speed_minus_1", [] { return TQR7300_CAN_SetCANSpeed(static_cast<uint32_t>(-1)); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"filter_null", [] { return TQR7300_CAN_SetCANFilter(nullptr); }, TQR7300_CAN_ERR_NULL},
        ArgumentCase{"filter_bank_14", [] { return Program(FilterWith([](CANFilter& f) { f.Number = 14; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"filter_mode_2", [] { return Program(FilterWith([](CANFilter& f) { f.Mode = 2; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"filter_scale_2", [] { return Program(FilterWith([](CANFilter& f) { f.Scale = 2; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"filter_activation_2", [] { return Program(FilterWith([](CANFilter& f) { f.Activation = 2; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"error_code_null", [] { return TQR7300_CAN_GetCANErrorCode(nullptr); }, TQR7300_CAN_ERR_NULL},
        ArgumentCase{"transmit_null", [] { return TQR7300_CAN_SetCANSendMessage(nullptr); }, TQR7300_CAN_ERR_NULL},
        ArgumentCase{"transmit_ide_2", [] { return Send(With([](CANMessage& m) { m.IDE = 2; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"transmit_ide_4", [] { return Send(With([](CANMessage& m) { m.IDE = 4; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"transmit_rtr_2", [] { return Send(With([](CANMessage& m) { m.RTR = 2; })); },
                     TQR7300_CAN_ERR_ARGUMENT},
        ArgumentCase{"transmit_dlc_9", [] { return Send(With([](CANMessage& m) { m.DLC = 9; })); },
                     TQR7300_CAN_ERR_ARGUMENT}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST_F(LibraryTest, EveryRequestIsMinusOneWhenNotConnected) {
    for (const NamedRequest& request : kRequests) EXPECT_EQ(TQR7300_CAN_ERR_PORT, request.call()) << request.name;
    EXPECT_TRUE(fake_.WrittenFrames().empty());
}

TEST_F(LibraryTest, FailedWriteIsMinusTwoForEveryRequest) {
    Connect();
    // Stays in force for the whole loop, so each request meets its own failed write.
    fake_.FailWrites(true);
    for (const NamedRequest& request : kRequests) EXPECT_EQ(TQR7300_CAN_ERR_WRITE, request.call()) << request.name;
    fake_.FailWrites(false);
    // Sent without reconnecting: a failed write must leave the connection usable and the next
    // request free to run.
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANStopTransmit());
}

// Unlike the test without any connection, a line was open here, so Disconnect has to make the
// library forget it. The empty frame list also shows that connecting sends no request of its own.
TEST_F(LibraryTest, RequestsAfterDisconnectAreMinusOne) {
    Connect();
    TQR7300_CAN_Disconnect();
    for (const NamedRequest& request : kRequests) EXPECT_EQ(TQR7300_CAN_ERR_PORT, request.call()) << request.name;
    EXPECT_TRUE(fake_.WrittenFrames().empty());
}

// Requests from several host threads run one after another, each getting its
// own reply.
TEST_F(LibraryTest, ConcurrentRequestsEachGetTheirOwnReply) {
    Connect();
    // Byte 3 of the frame tells the two requests apart and byte 4 is the speed code. A transmit is
    // answered with 2, which no speed request expects, so a swapped reply is noticed.
    fake_.SetResponder([](const Bytes& frame) {
        // Speed requests are acknowledged only for even codes.
        if (frame.at(3) == 0x01) return ReplyTo(frame, {static_cast<uint8_t>(frame.at(4) % 2 == 0 ? 1 : 0)});
        return ReplyTo(frame, {0x02});
    });
    std::vector<std::thread> threads;
    // Mismatches are counted in the threads and asserted once, after the join.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 25; ++i) {
                // Neighbouring threads are one code apart, so in the same round one expects 1 and
                // the other 0. Thread 3 in round 13 wraps from 16 to code 0.
                const uint32_t code = static_cast<uint32_t>((t + i) % 16);
                if (TQR7300_CAN_SetCANSpeed(code) != (code % 2 == 0 ? 1 : 0)) ++wrong;
                const CANMessage message = ValidMessage();
                if (TQR7300_CAN_SetCANSendMessage(&message) != TQR7300_CAN_TX_PENDING) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, wrong.load());
    // 4 threads times 25 rounds times 2 requests: none was lost or sent twice.
    EXPECT_EQ(200u, fake_.WrittenFrames().size());
}

}  // namespace
}  // namespace tqr7300::test
