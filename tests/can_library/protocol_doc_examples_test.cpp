// The worked examples at the top of protocol.h are documentation that a
// reader trusts byte for byte, so they are read from the header itself and
// run through the real codec: each payload must encode to the frame shown,
// and each frame must decode back to the payload with a matching checksum.
#include "frame_codec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tqr7300::can {
namespace {

using Bytes = std::vector<uint8_t>;

struct DocExample {
    std::string name;
    Bytes payload;
    Bytes frame;
};

void PrintTo(const DocExample& example, std::ostream* os) {
    *os << example.name;
}

Bytes ParseHex(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    std::string byte;
    while (in >> byte) bytes.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return bytes;
}

// Lines of the form "//   <name>: <payload hex> => <frame hex>".
std::vector<DocExample> ReadDocExamples() {
    static const std::regex line_pattern(
        R"(^//   (.+): ((?:[0-9A-F]{2} )*[0-9A-F]{2}) => ((?:[0-9A-F]{2} )*[0-9A-F]{2})$)");
    std::ifstream header(TQR_PROTOCOL_HEADER);
    std::vector<DocExample> examples;
    std::string line;
    std::smatch match;
    while (std::getline(header, line)) {
        if (std::regex_match(line, match, line_pattern)) {
            examples.push_back({match[1], ParseHex(match[2]), ParseHex(match[3])});
        }
    }
    return examples;
}

// A test name made of the example's name: letters and digits only.
std::string TestName(const ::testing::TestParamInfo<DocExample>& info) {
    std::string name;
    for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + std::to_string(info.index);
}

class ProtocolDocExample : public ::testing::TestWithParam<DocExample> {};

TEST_P(ProtocolDocExample, PayloadEncodesToTheFrameShown) {
    EXPECT_EQ(GetParam().frame, EncodeFrame(GetParam().payload));
}

TEST_P(ProtocolDocExample, FrameDecodesToThePayloadShown) {
    const DocExample& example = GetParam();
    FrameCollector collector;
    FrameCollector::Event last = FrameCollector::Event::kNone;
    for (uint8_t byte : example.frame) last = collector.Feed(byte);
    ASSERT_EQ(FrameCollector::Event::kFrameComplete, last);

    DecodedFrame decoded;
    ASSERT_EQ(kFrameDecoded, DecodeBody(collector.Body(), collector.BodyLength(), decoded));
    EXPECT_EQ(decoded.computedChecksum, decoded.receivedChecksum);
    ASSERT_EQ(example.payload.size() + 1, decoded.length);
    EXPECT_EQ(example.payload, Bytes(decoded.bytes, decoded.bytes + example.payload.size()));
}

INSTANTIATE_TEST_SUITE_P(ProtocolHeader, ProtocolDocExample, ::testing::ValuesIn(ReadDocExamples()), TestName);

// The examples show every request, reply and report kind at least once, so
// a reader finds each one and a lost line does not go unnoticed.
TEST(ProtocolDocExamples, CoverEveryFrameKind) {
    std::set<std::pair<uint8_t, uint8_t>> shown;
    for (const DocExample& example : ReadDocExamples()) {
        ASSERT_GE(example.payload.size(), 3u) << example.name;
        EXPECT_EQ(kGroup, example.payload[0]) << example.name;
        shown.insert({example.payload[1], example.payload[2]});
    }
    const std::set<std::pair<uint8_t, uint8_t>> every_kind = {
        {kCommandQuery, kSubErrorCode},     {kCommandSet, kSubSpeed},        {kCommandSet, kSubFilter},
        {kCommandSet, kSubTransmit},        {kCommandSet, kSubStopTransmit}, {kCommandSet, kSubClearFifo},
        {kCommandReport, kSubReportMessage}};
    EXPECT_EQ(every_kind, shown);
}

}  // namespace
}  // namespace tqr7300::can
