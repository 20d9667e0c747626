#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "capture_log.h"

namespace tqr7300::tool {
namespace {

namespace fs = std::filesystem;

CANMessage Frame(uint32_t id) {
    CANMessage message{};
    message.ID = id;
    message.DLC = 1;
    message.Data[0] = 0xAB;
    return message;
}

class CaptureLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("capture_log_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Opens `log` and writes one line into it.
    static void OpenAndWrite(CaptureLog& log, int64_t microseconds, uint32_t id) {
        ASSERT_TRUE(log.Open());
        ASSERT_TRUE(log.Write(microseconds, Frame(id)));
    }

    fs::path folder_;
};

constexpr const char* kOldLog = "(1.000000) tqr0 7FF#00\n";

TEST_F(CaptureLogTest, ANewLogReplacesTheOldOneOnlyWhenComplete) {
    const std::string path = Path("traffic.log");
    Write(path, kOldLog);
    CaptureLog log(path, false);
    EXPECT_EQ(Read(path), kOldLog);  // nothing opened yet
    OpenAndWrite(log, 2000000, 0x123);
    EXPECT_EQ(Read(path), kOldLog);  // still the old one while it is written
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path), "(2.000000) tqr0 123#AB\n");
    EXPECT_FALSE(fs::exists(path + ".partial"));
}

TEST_F(CaptureLogTest, AnUnfinishedLogLeavesTheOldOneAndNoPartialFile) {
    const std::string path = Path("traffic.log");
    Write(path, kOldLog);
    {
        CaptureLog log(path, false);
        OpenAndWrite(log, 2000000, 0x123);
    }
    EXPECT_EQ(Read(path), kOldLog);
    EXPECT_FALSE(fs::exists(path + ".partial"));
}

TEST_F(CaptureLogTest, AppendAddsToTheEndOfTheFile) {
    const std::string path = Path("traffic.log");
    Write(path, kOldLog);
    CaptureLog log(path, true);
    OpenAndWrite(log, 3000000, 0x124);
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path), std::string(kOldLog) + "(3.000000) tqr0 124#AB\n");
}

TEST_F(CaptureLogTest, AFullDeviceIsAFailedWrite) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CaptureLog log("/dev/full", false);
    ASSERT_TRUE(log.Open());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(log.Write(1000000, Frame(0x1)));
    EXPECT_FALSE(log.Write(1000000, Frame(0x1)));  // stays failed, reported once
    EXPECT_FALSE(log.Finish());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "tqr7300-can: writing the log file /dev/full failed: No space left on device\n");
}

TEST_F(CaptureLogTest, RefusesWhatCanNeverBeALog) {
    const std::string input = Path("input.log");
    Write(input, kOldLog);
    fs::create_symlink(input, Path("link.log"));
    EXPECT_EQ(CaptureLog::Refusal(Path("new.log"), input), "");
    EXPECT_EQ(CaptureLog::Refusal("", input), "");
    EXPECT_NE(CaptureLog::Refusal(input, input).find("is the file being replayed"), std::string::npos);
    EXPECT_NE(CaptureLog::Refusal(Path("link.log"), input).find("is the file being replayed"), std::string::npos);
    EXPECT_NE(CaptureLog::Refusal(folder_.string(), input).find("is a folder"), std::string::npos);
    EXPECT_NE(CaptureLog::Refusal(Path("missing/new.log"), input).find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace tqr7300::tool
