/*
 * Checks the life of a capture log on real files: Open, then Write for each frame, then Finish. A
 * new log must leave the old file untouched until Finish puts the complete one in its place, while
 * an append keeps the old lines and adds to them. The fixture gives each test a folder of its own
 * with an old log in it, and the tests compare whole file contents and look for a leftover
 * ".partial" file. Further tests cover symbolic links, a second writer, a full device and paths
 * refused beforehand.
 */
#include "capture_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tqr7300::tool {
namespace {

namespace fs = std::filesystem;

// Ends with a newline, so an appended line can follow directly; the test for a missing line end
// writes its own text.
constexpr const char* kOldLog = "(1.000000) tqr0 7FF#00\n";

// One data byte, 0xAB, makes the expected line easy to derive: Frame(0x123) written at 2000000
// microseconds reads "(2.000000) tqr0 123#AB".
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
        // The test's name keeps tests apart when they run in parallel. For a parameterised test
        // that name contains a slash, so the path gains a level, which create_directories makes as
        // well.
        folder_ = fs::temp_directory_path() /
                  ("capture_log_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name, since TearDown
        // would not have run then.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = Path("traffic.log");
        Write(path_, kOldLog);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }
    // A file that cannot be opened reads as empty text, the same as an empty file, so tests that
    // care whether a file is there ask fs::exists.
    static std::string Read(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Replaces the whole content. The temporary stream closes at the end of the statement, so the
    // text is in the file before the next step.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // Opens `log` and writes one line into it.
    static void OpenAndWrite(CaptureLog& log, int64_t microseconds, uint32_t id) {
        // A failed ASSERT returns from this helper only, skipping the write; the calling test
        // carries on with the failure recorded.
        ASSERT_TRUE(log.Open());
        ASSERT_TRUE(log.Write(microseconds, Frame(id)));
    }

    fs::path folder_;
    std::string path_;  // a log that holds kOldLog when the test begins
};

TEST_F(CaptureLogTest, ANewLogReplacesTheOldOneOnlyWhenComplete) {
    CaptureLog log(path_, false);
    EXPECT_EQ(Read(path_), kOldLog);  // nothing opened yet
    OpenAndWrite(log, 2000000, 0x123);
    EXPECT_EQ(Read(path_), kOldLog);  // still the old one while it is written
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path_), "(2.000000) tqr0 123#AB\n");
    EXPECT_FALSE(fs::exists(path_ + ".partial"));
}

TEST_F(CaptureLogTest, AnUnfinishedLogLeavesTheOldOneAndNoPartialFile) {
    {
        // The inner scope destroys the log without Finish, so its destructor has cleaned up before
        // the checks look at the folder.
        CaptureLog log(path_, false);
        OpenAndWrite(log, 2000000, 0x123);
    }
    EXPECT_EQ(Read(path_), kOldLog);
    EXPECT_FALSE(fs::exists(path_ + ".partial"));
}

TEST_F(CaptureLogTest, AppendAddsToTheEndOfTheFile) {
    CaptureLog log(path_, true);
    OpenAndWrite(log, 3000000, 0x124);
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path_), std::string(kOldLog) + "(3.000000) tqr0 124#AB\n");
}

TEST_F(CaptureLogTest, AppendStartsANewLineAfterALastLineWithoutItsEnd) {
    // Without an inserted line break the new entry would run on from the old one as
    // "7FF#00(3.000000)", and both would be unreadable.
    Write(path_, "(1.000000) tqr0 7FF#00");
    CaptureLog log(path_, true);
    OpenAndWrite(log, 3000000, 0x124);
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path_), "(1.000000) tqr0 7FF#00\n(3.000000) tqr0 124#AB\n");
}

// One rule for a log that is a symbolic link: written through, the link stays.
class CaptureLogThroughALink : public CaptureLogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CaptureLogThroughALink, WritesTheFileTheLinkLeadsTo) {
    const bool append = GetParam();
    const std::string link = Path("latest.log");
    // The target is resolved against the link's own folder, not the working directory, so the log
    // must do the same to reach traffic.log.
    fs::create_symlink("traffic.log", link);  // relative, as `ln -s` makes it
    CaptureLog log(link, append);
    OpenAndWrite(log, 4000000, 0x125);
    ASSERT_TRUE(log.Finish());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(path_), (append ? std::string(kOldLog) : "") + "(4.000000) tqr0 125#AB\n");
    // The partial file may be left neither beside the link nor beside the file it leads to.
    EXPECT_FALSE(fs::exists(Path("latest.log.partial")) || fs::exists(path_ + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(NewAndAppended, CaptureLogThroughALink, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Append" : "NewLog"); });

TEST_F(CaptureLogTest, ASecondRunWritingTheSameLogIsRefused) {
    CaptureLog first(path_, false);
    OpenAndWrite(first, 5000000, 0x126);
    // The first log is still open here, neither finished nor destroyed, which is what makes the
    // path count as in use.
    CaptureLog second(path_, false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(second.Open());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("the log file " + path_ + " is in use"), std::string::npos);
    // The refused Open must not have disturbed the first log's unfinished data: both of its lines
    // have to arrive.
    ASSERT_TRUE(first.Write(6000000, Frame(0x127)));
    ASSERT_TRUE(first.Finish());
    EXPECT_EQ(Read(path_), "(5.000000) tqr0 126#AB\n(6.000000) tqr0 127#AB\n");
    EXPECT_FALSE(fs::exists(path_ + ".partial"));
}

TEST_F(CaptureLogTest, APartialFileLeftByAKilledRunIsTakenOver) {
    // The leftover is cut off in mid-line and has no writer. Its mere presence must not count as
    // in use, and none of its text may reach the finished log.
    Write(path_ + ".partial", "(9.000000) tqr0 1");
    CaptureLog log(path_, false);
    OpenAndWrite(log, 7000000, 0x128);
    ASSERT_TRUE(log.Finish());
    EXPECT_EQ(Read(path_), "(7.000000) tqr0 128#AB\n");
}

TEST_F(CaptureLogTest, ALinkPlantedAtThePartialNameIsNeverFollowed) {
    const std::string victim = Path("victim.txt");
    Write(victim, "precious\n");
    fs::create_symlink(victim, path_ + ".partial");
    CaptureLog log(path_, false);
    ::testing::internal::CaptureStderr();
    // Opening through the link would overwrite victim.txt, so Open has to fail and leave the link,
    // its target and the old log as they were.
    EXPECT_FALSE(log.Open());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(".partial is a symbolic link"), std::string::npos);
    EXPECT_EQ(Read(victim), "precious\n");
    EXPECT_EQ(Read(path_), kOldLog);
    EXPECT_TRUE(fs::is_symlink(path_ + ".partial"));  // not this run's to remove
}

TEST_F(CaptureLogTest, AFullDeviceIsAFailedWrite) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // On Linux this device opens normally but fails every write for lack of space, so the error
    // first appears in Write.
    CaptureLog log("/dev/full", false);
    ASSERT_TRUE(log.Open());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(log.Write(1000000, Frame(0x1)));
    EXPECT_FALSE(log.Write(1000000, Frame(0x1)));  // stays failed, reported once
    EXPECT_FALSE(log.Finish());
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Comparing the whole captured text, not searching in it, proves that three failing calls
    // produced a single message.
    EXPECT_EQ(said, "tqr7300-can: writing the log file /dev/full failed: No space left on device\n");
}

// Refusal judges a log path against the replay input before any log is opened, and returns the
// reason as text. The link.log case shows that files are compared, not spellings: the two paths
// differ but lead to the same file.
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
