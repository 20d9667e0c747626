#include "log_reader.h"

#include <gtest/gtest.h>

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
        UnusableLog{"HugeTimeStamp", "(12345678901234.0) can0 123#11\n", "line 1: time stamp has more than 12"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogReader, ALineOfExactlyTheLimitIsRead) {
    std::string line = "(1.0) can0 123#11 ";
    line.resize(kMaxLogLineLength, 'x');  // a long trailing field, which is ignored
    LogFile log(line + "\n");
    LogReader reader(log.get());
    std::string error;
    EXPECT_EQ(ReadAll(reader, &error), (std::vector<std::string>{"123#11", "end"})) << error;
}

}  // namespace
}  // namespace tqr7300::tool
