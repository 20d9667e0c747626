#include "log_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tqr7300::tool {
namespace {

// A log file with `content`, read from its start.
class LogFile {
public:
    explicit LogFile(const std::string& content) : file_(std::tmpfile()) {
        std::fwrite(content.data(), 1, content.size(), file_);
        std::rewind(file_);
    }
    ~LogFile() { std::fclose(file_); }
    std::FILE* get() { return file_; }

private:
    std::FILE* file_;
};

// The identifiers of every frame, then how the reading ended.
std::vector<std::string> ReadAll(LogReader& reader, std::string* error) {
    std::vector<std::string> frames;
    LogRecord record;
    LogReader::Outcome outcome;
    while ((outcome = reader.Next(record, error)) == LogReader::Outcome::kFrame) {
        frames.push_back(FormatFrameText(record.message));
    }
    frames.push_back(outcome == LogReader::Outcome::kEnd ? "end" : "bad");
    return frames;
}

TEST(LogReader, SkipsCommentsBlankLinesAndErrorFramesAndReadsALastLineWithoutAnEnd) {
    LogFile log(
        "# bench log\r\n"
        "(1.000000) can0 123#11\r\n"
        "\n"
        "(1.000100) can0 20000080#0000000000000000\n"
        "(1.000200) can0 1F334455#R2\n"
        "(1.000300) can0 7FF#0102");
    LogReader reader(log.get());
    std::string error;
    EXPECT_EQ(ReadAll(reader, &error), (std::vector<std::string>{"123#11", "1F334455#R2", "7FF#0102", "end"})) << error;
    EXPECT_EQ(reader.SkippedErrorFrames(), 1u);
}

TEST(LogReader, RestartReadsTheSameFramesAgain) {
    LogFile log("(1.0) can0 001#01\n(2.0) can0 002#02\n(3.0) can0 20000004#00\n");
    LogReader reader(log.get());
    std::string error;
    const auto first = ReadAll(reader, &error);
    ASSERT_TRUE(reader.Restart());
    EXPECT_EQ(ReadAll(reader, &error), first);
    EXPECT_EQ(reader.SkippedErrorFrames(), 1u);  // counted once per pass
}

struct UnusableLog {
    const char* name;
    std::string content;
    const char* message;  // with the number of the line at fault
};
std::ostream& operator<<(std::ostream& out, const UnusableLog& c) {
    return out << c.name;
}

class UnusableLogFile : public ::testing::TestWithParam<UnusableLog> {};

TEST_P(UnusableLogFile, EndsWithTheLineAndWhy) {
    LogFile log(GetParam().content);
    LogReader reader(log.get());
    std::string error;
    EXPECT_EQ(ReadAll(reader, &error).back(), "bad");
    EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    LogFiles, UnusableLogFile,
    ::testing::Values(
        UnusableLog{"BadFrameOnLineThree", "# c\n(1.0) can0 123#11\n(2.0) can0 123#1\n", "line 3: frame \"123#1\""},
        // /dev/zero or any binary file: refused after one line's worth, not
        // read without bound.
        UnusableLog{"ZeroBytes", std::string(3 * kMaxLogLineLength, '\0'), "line 1: longer than 4096"},
        UnusableLog{"OverlongSecondLine", "(1.0) can0 123#11\n(2.0) can0 123#11 " + std::string(5000, 'x') + "\n",
                    "line 2: longer than 4096"},
        UnusableLog{"HugeTimeStamp", "(12345678901234.0) can0 123#11\n", "line 1: time stamp has more than 12"},
        // Every kind of line end counts, so the rest of a file is never taken
        // for text after its first frame.
        UnusableLog{"CarriageReturnLines", "(1.0) can0 123#11\r(2.0) can0 123#22\r(3.0) can0 123#3\r",
                    "line 3: frame \"123#3\""},
        UnusableLog{"MixedLineEnds", "(1.0) can0 123#11\r\n(2.0) can0 123#22\n\r(4.0) can0 123#3\r\n",
                    "line 4: frame \"123#3\""},
        UnusableLog{"TextAfterTheFrame", "(1.0) can0 123#11\n(2.0) can0 123#22 T\n(3.0) can0 123#33 more\n",
                    "line 3: trailing text \"more\" after the frame"},
        UnusableLog{"ControlCharacters", "(1.0) can0 123#1\x1b[31m\n", "line 1: frame \"123#1\\x1B[31m\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogReader, EveryKindOfLineEndEndsALine) {
    // CR LF split over two reads of a pipe is one line end too.
    LogFile log("(1.0) can0 001#01\r(2.0) can0 002#02\r\n(3.0) can0 003#03\n\n(4.0) can0 004#04 R\r");
    LogReader reader(log.get());
    std::string error;
    EXPECT_EQ(ReadAll(reader, &error), (std::vector<std::string>{"001#01", "002#02", "003#03", "004#04", "end"}))
        << error;
}

// A pipe whose writer stalls: the reader gives up its wait when asked to stop.
TEST(LogReader, AStalledPipeEndsWhenAStopIsAsked) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string first = "(1.0) can0 001#01\r";
    ASSERT_EQ(::write(ends[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    std::FILE* input = ::fdopen(ends[0], "rb");
    ASSERT_NE(input, nullptr);
    bool stop = false;
    LogReader reader(input, [&stop] { return stop; });
    LogRecord record;
    std::string error;
    ASSERT_EQ(reader.Next(record, &error), LogReader::Outcome::kFrame) << error;
    stop = true;  // the writer says no more and keeps its end open
    EXPECT_EQ(reader.Next(record, &error), LogReader::Outcome::kStopped);
    std::fclose(input);
    ::close(ends[1]);
}

TEST(LogReader, ALineOfExactlyTheLimitIsRead) {
    std::string line = "(1.0) can0";
    line.resize(kMaxLogLineLength - std::string(" 123#11").size(), 'x');  // a long interface name
    LogFile log(line + " 123#11\n");
    LogReader reader(log.get());
    std::string error;
    EXPECT_EQ(ReadAll(reader, &error), (std::vector<std::string>{"123#11", "end"})) << error;
}

}  // namespace
}  // namespace tqr7300::tool
