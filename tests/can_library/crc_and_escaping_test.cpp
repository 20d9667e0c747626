// The checksum and the byte stuffing of the frame format.
#include "fake_serial_port.h"
#include "frame_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>

namespace tqr7300::test {
namespace {

using can::Crc8;

// One step of the register: shift left, XOR the polynomial 0x5A when a 1 fell out.
uint8_t Step(uint8_t reg) {
    return (reg & 0x80) ? static_cast<uint8_t>((reg << 1) ^ 0x5A) : static_cast<uint8_t>(reg << 1);
}

// Bit by bit: initial 0, MSB first, no reflection, no final XOR.
uint8_t BitwiseCrc8(const Bytes& bytes) {
    uint8_t crc = 0;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = Step(crc);
    }
    return crc;
}

TEST(Crc8, CheckValues) {
    const char* digits = "123456789";
    EXPECT_EQ(0xC6, Crc8(reinterpret_cast<const uint8_t*>(digits), std::strlen(digits)));
    const Bytes query = {0x06, 0x02, 0x01};
    EXPECT_EQ(0x62, Crc8(query.data(), query.size()));
    EXPECT_EQ(0x00, Crc8(nullptr, 0));
}

TEST(Crc8, NibbleTableEntries) {
    const uint8_t* table = can::Crc8NibbleTable();
    EXPECT_EQ(0x00, table[0]);
    EXPECT_EQ(0x5A, table[1]);
    EXPECT_EQ(0xB4, table[2]);
    EXPECT_EQ(0x64, table[8]);
    for (int n = 0; n < 16; ++n) {
        uint8_t reg = static_cast<uint8_t>(n << 4);
        for (int step = 0; step < 4; ++step) reg = Step(reg);
        EXPECT_EQ(reg, table[n]) << "entry " << n;
    }
}

TEST(Crc8, AgreesWithTheBitwiseDefinition) {
    for (int value = 0; value < 256; ++value) {
        const Bytes one = {static_cast<uint8_t>(value)};
        ASSERT_EQ(BitwiseCrc8(one), Crc8(one.data(), one.size())) << value;
    }
    std::mt19937 random(7300);
    for (int round = 0; round < 200; ++round) {
        Bytes bytes(random() % 40);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        ASSERT_EQ(BitwiseCrc8(bytes), Crc8(bytes.data(), bytes.size()));
    }
}

struct EncodingCase {
    const char* name;
    Bytes payload;
    Bytes wire;
};
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FrameEncoding, GoesOutByteForByte) {
    EXPECT_EQ(GetParam().wire, Frame(GetParam().payload));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FrameEncoding,
    ::testing::Values(
        EncodingCase{"error_code_query", {0x06, 0x02, 0x01}, {0xF1, 0x06, 0x02, 0x01, 0x62, 0xF2}},
        // The checksum itself is 0xF0 and is escaped.
        EncodingCase{"checksum_escaped", {0x06, 0x03, 0x01, 0x50}, {0xF1, 0x06, 0x03, 0x01, 0x50, 0xF0, 0x00, 0xF2}},
        EncodingCase{"data_escaped",
                     {0x06, 0x03, 0x03, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF1},
                     {0xF1, 0x06, 0x03, 0x03, 0x23, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF0, 0x01, 0x40, 0xF2}},
        EncodingCase{"report_7ff",
                     {0x06, 0x04, 0x01, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF2},
                     {0xF1, 0x06, 0x04, 0x01, 0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x02, 0x11, 0xF0, 0x02, 0xBA, 0xF2}}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// Each of F0..F3 goes out as F0 followed by the value minus F0, wherever it
// stands in the body; its neighbours EF and F4 go out once.
TEST(FrameEncoding, EscapesExactlyF0ToF3InData) {
    for (int value = 0xEF; value <= 0xF4; ++value) {
        const uint8_t byte = static_cast<uint8_t>(value);
        const Bytes payload = {0x06, 0x03, 0x01, byte};
        const Bytes wire = Frame(payload);
        const uint8_t crc = Crc8(payload.data(), payload.size());
        Bytes expected = {0xF1, 0x06, 0x03, 0x01};
        for (const uint8_t b : {byte, crc}) {
            if (b >= 0xF0 && b <= 0xF3) {
                expected.push_back(0xF0);
                expected.push_back(static_cast<uint8_t>(b - 0xF0));
            } else {
                expected.push_back(b);
            }
        }
        expected.push_back(0xF2);
        EXPECT_EQ(expected, wire) << "data byte " << value;
    }
}

// The polynomial has no x^0 term, so every checksum is even: of F0..F3 only
// F0 and F2 can stand as the checksum.
TEST(FrameEncoding, EscapesEvenValuesAsChecksum) {
    for (int wanted = 0xF0; wanted <= 0xF3; wanted += 2) {
        bool found = false;
        for (int value = 0; value < 256 && !found; ++value) {
            const Bytes payload = {0x06, 0x03, 0x01, static_cast<uint8_t>(value)};
            if (Crc8(payload.data(), payload.size()) != wanted) continue;
            found = true;
            const Bytes wire = Frame(payload);
            ASSERT_GE(wire.size(), 4u);
            EXPECT_EQ(0xF0, wire[wire.size() - 3]);
            EXPECT_EQ(wanted - 0xF0, wire[wire.size() - 2]);
            EXPECT_EQ(0xF2, wire.back());
        }
        EXPECT_TRUE(found) << wanted;
    }
}

}  // namespace
}  // namespace tqr7300::test
