// Every request on the wire, byte for byte, as the exports send it.
#include "frame_codec.h"
#include "library_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tqr7300::test {
namespace {

// Builds the request from plain values: DLC follows the length of `data`, and value-initialisation
// leaves the unused Data bytes zero. The copy has no bound of its own, so `data` must fit in Data;
// the cases here pass at most eight bytes.
CANMessage Message(uint16_t ide, uint32_t id, uint16_t rtr, const Bytes& data) {
    CANMessage message{};
    message.IDE = ide;
    message.ID = id;
    message.RTR = rtr;
    message.DLC = static_cast<uint16_t>(data.size());
    for (size_t i = 0; i < data.size(); ++i) message.Data[i] = data[i];
    return message;
}

// The request is stored as a callable because the table is built before any test has connected;
// the test runs it after Connect. `name` also becomes part of the GoogleTest name, so it must be
// unique and use only letters, digits and underscores.
struct WireCase {
    const char* name;
    std::function<int32_t()> request;
    Bytes wire;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WireCase.
void PrintTo(const WireCase& c, std::ostream* os) {
    *os << c.name;
}

// LibraryTest already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class WireExamples : public LibraryTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(WireExamples, RequestGoesOutByteForByte) {
    Connect();
    EXPECT_EQ(TQR7300_CAN_OK, GetParam().request());
    const std::vector<Bytes> frames = fake_.WrittenFrames();
    // Exactly one frame in total, so anything Connect wrote itself would fail the case too. The
    // assertion also stops the test before frames[0] is read from an empty list.
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(GetParam().wire, frames[0]);
}

// Taking a reference lets a case pass the temporary from Message, which lives until the call has
// returned.
int32_t SendMessage(const CANMessage& message) {
    return TQR7300_CAN_SetCANSendMessage(&message);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, WireExamples,
    ::
        testing::
            Values(WireCase{"error_code_query",
                            [] {
                                // Only the status and the request bytes are checked; the code read
                                // back is dropped.
                                int32_t code = 0;
                                return TQR7300_CAN_GetCANErrorCode(&code);
                            },
                            {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}},
                   WireCase{"stop_transmit",
                            [] { return TQR7300_CAN_SetCANStopTransmit(); },
                            {0xF1, 0x06, 0x03, 0x04, 0x01, 0xCC, 0xF2}},
                   WireCase{"clear_fifo",
                            [] { return TQR7300_CAN_SetCANClearReceiveFIFO(); },
                            {0xF1, 0x06, 0x03, 0x05, 0x01, 0x1A, 0xF2}},
                   WireCase{"speed_9",
                            [] { return TQR7300_CAN_SetCANSpeed(9); },
                            {0xF1, 0x06, 0x03, 0x01, 0x09, 0xC8, 0xF2}},
                   WireCase{"speed_15",
                            [] { return TQR7300_CAN_SetCANSpeed(15); },
                            {0xF1, 0x06, 0x03, 0x01, 0x0F, 0x4E, 0xF2}},
                   WireCase{"filter",
                            [] {
                                // Each 32-bit value goes out high half first, each half low byte
                                // first: 0x12345678 becomes 34 12 78 56, and 0xFFFF0000 becomes FF
                                // FF 00 00. The three trailing ones together give the flag byte
                                // 0x83.
                                const CANFilter filter = {0, 0x12345678, 0xFFFF0000, 1, 1, 1};
                                return TQR7300_CAN_SetCANFilter(&filter);
                            },
                            {0xF1, 0x06, 0x03, 0x02, 0x00, 0x34, 0x12, 0x78, 0x56, 0xFF, 0xFF, 0x00, 0x00, 0x83, 0xC6,
                             0xF2}},
                   WireCase{"filter_bank_13_inactive",
                            [] {
                                // Bank 13 goes out as 0x0D. With only the middle of the three
                                // trailing values set, the flag byte is 0x02, which ties that bit
                                // to that field.
                                const CANFilter filter = {13, 0x00000001, 0x00010000, 0, 1, 0};
                                return TQR7300_CAN_SetCANFilter(&filter);
                            },
                            Frame({0x06, 0x03, 0x02, 0x0D, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02})},
                   WireCase{
                       "standard_one_escaped_byte",
                       [] { return SendMessage(Message(0, 0x123, 0, {0xF1})); },
                       {0xF1, 0x06, 0x03, 0x03, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x01, 0x40, 0xF2}},
                   WireCase{
                       "standard_eight_bytes",
                       [] {
                           // The identifier goes out low byte first over four bytes, so 0x7FF, the
                           // highest 11-bit one, becomes FF 07 00 00. No byte here needs escaping,
                           // so the data appears unchanged.
                           return SendMessage(Message(0, 0x7FF, 0, {0x19, 0x20, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F}));
                       },
                       {0xF1, 0x06, 0x03, 0x03, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x08,
                        0x19, 0x20, 0x3A, 0x4B, 0x5C, 0x6D, 0x7E, 0x8F, 0x20, 0xF2}},
                   WireCase{"extended_remote_no_data",
                            [] { return SendMessage(Message(1, 0x1F, 1, {})); },
                            {0xF1, 0x06, 0x03, 0x03, 0x1F, 0x00, 0x00, 0x00, 0x04, 0x02, 0x00, 0x64, 0xF2}},
                   // The identifier is not masked: bits above 28 go out in byte 6.
                   WireCase{"identifier_not_masked", [] { return SendMessage(Message(1, 0xE1234567, 0, {0x01})); },
                            Frame({0x06, 0x03, 0x03, 0x67, 0x45, 0x23, 0xE1, 0x04, 0x00, 0x01, 0x01})},
                   WireCase{"standard_no_data", [] { return SendMessage(Message(0, 0x100, 0, {})); },
                            Frame({0x06, 0x03, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})},
                   // A remote frame carries its data bytes too, as many as DLC says.
                   WireCase{"remote_with_data", [] { return SendMessage(Message(0, 0x55, 1, {0xAA, 0xBB})); },
                            Frame({0x06, 0x03, 0x03, 0x55, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0xAA, 0xBB})}),
    [](const ::testing::TestParamInfo<WireCase>& info) { return std::string(info.param.name); });

// Only the first DLC bytes of Data are sent, whatever the rest holds.
TEST_F(LibraryTest, TransmitSendsOnlyDlcDataBytes) {
    Connect();
    CANMessage message = Message(0, 0x10, 0, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    // Message set DLC to 8; lowering it leaves five non-zero bytes behind the limit, which would
    // show in the frame if they were sent.
    message.DLC = 3;
    ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSendMessage(&message));
    EXPECT_EQ(Frame({0x06, 0x03, 0x03, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03}),
              fake_.WrittenFrames().at(0));
}

TEST_F(LibraryTest, EverySpeedCodeGoesOutAsOneByte) {
    Connect();
    for (uint32_t code = 0; code <= 15; ++code) ASSERT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(code));
    const std::vector<Bytes> frames = fake_.WrittenFrames();
    // Guards the indexing below, which relies on the frames being kept in the order sent:
    // frames[code] belongs to the call with that code.
    ASSERT_EQ(16u, frames.size());
    for (uint32_t code = 0; code <= 15; ++code) {
        EXPECT_EQ(Frame({0x06, 0x03, 0x01, static_cast<uint8_t>(code)}), frames[code]);
    }
}

}  // namespace
}  // namespace tqr7300::test
