// Where the trace goes: TQR7300_CAN_TRACE, read at each Connect.
#include "library_fixture.h"
#include "trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

namespace tqr7300::test {
namespace {

// A line that only Connect traces.
const char kConnectTraceStart[] = "Current capacity of ReceiveVector = ";

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// The library's own trace target, not the tests' capture; the variable as
// each test sets it, and back to unset afterwards.
class TraceTargetTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        StopTraceCapture();
        // A parameterised test's name has a slash in it.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) c = c == '/' ? '_' : c;
        path_ = ::testing::TempDir() + "tqr7300_trace_" + name + ".log";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        TQR7300_CAN_Disconnect();
        unsetenv(can::kTraceVariable);
        TQR7300_CAN_Connect();  // back to standard output for the next tests
        LibraryTest::TearDown();
        std::remove(path_.c_str());  // a file, a link, a FIFO or a folder
        rmdir(path_.c_str());
    }
    void Choose(const std::string& value) { setenv(can::kTraceVariable, value.c_str(), 1); }

    std::string path_;
};

TEST_F(TraceTargetTest, FileTargetIsAppendedByEachConnection) {
    {
        std::ofstream earlier(path_);
        earlier << "kept\n";
    }
    Choose(path_);
    Connect();
    TQR7300_CAN_Disconnect();
    Connect();
    TQR7300_CAN_Disconnect();
    const std::string text = FileText(path_);
    EXPECT_EQ(0u, text.find("kept\n")) << "the file was not appended to";
    EXPECT_EQ(2u, Count(text, kConnectTraceStart)) << text;
}

TEST_F(TraceTargetTest, StandardErrorAndOffLeaveStandardOutputAlone) {
    struct Case {
        const char* value;
        bool onStderr;
    };
    for (const Case& c : {Case{"stderr", true}, Case{"off", false}}) {
        SCOPED_TRACE(c.value);
        Choose(c.value);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        Connect();
        TQR7300_CAN_Disconnect();
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ("", out);
        EXPECT_EQ(c.onStderr ? 1u : 0u, Count(err, kConnectTraceStart)) << err;
    }
}

TEST_F(TraceTargetTest, UnsetOrStdoutTracesOnStandardOutput) {
    for (const char* value : {"", "stdout"}) {
        SCOPED_TRACE(value);
        Choose(value);
        ::testing::internal::CaptureStdout();
        Connect();
        TQR7300_CAN_Disconnect();
        EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find(kConnectTraceStart));
    }
}

// A file that cannot be opened turns the trace off; Connect still works.
TEST_F(TraceTargetTest, UnopenableFileTurnsTheTraceOffAndConnectStillWorks) {
    Choose(::testing::TempDir() + "no-such-folder/trace.log");
    ::testing::internal::CaptureStdout();
    Connect();
    EXPECT_EQ(TQR7300_CAN_OK, TQR7300_CAN_SetCANSpeed(5));
    TQR7300_CAN_Disconnect();
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
}

// Targets that are not a regular file or a terminal, or that are reached
// through a symbolic link, are refused at once: Connect neither blocks (a
// FIFO nobody reads would hold it forever) nor writes where the user did not
// point it. The user is told on standard error, naming the variable.
struct RefusedTarget {
    const char* name;
    // Makes the target at `path`; `aside` is a file beside it the test may use.
    void (*make)(const std::string& path, const std::string& aside);
};

void PrintTo(const RefusedTarget& target, std::ostream* out) {
    *out << target.name;
}

class TraceTargetRefused : public TraceTargetTest, public ::testing::WithParamInterface<RefusedTarget> {};

TEST_P(TraceTargetRefused, AtOnceWithAMessageAndTheTraceOff) {
    const std::string aside = path_ + ".aside";
    {
        std::ofstream keep(aside);
        keep << "untouched\n";
    }
    GetParam().make(path_, aside);
    Choose(path_);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    std::future<void> connecting = std::async(std::launch::async, [this] { Connect(); });
    const bool done = connecting.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!done) {
        // Free the blocked open so the test can end: a reader on the FIFO.
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        connecting.wait();
        if (reader >= 0) ::close(reader);
    }
    TQR7300_CAN_Disconnect();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(done) << "Connect blocked on the trace target";
    EXPECT_EQ("", out);
    EXPECT_NE(std::string::npos, err.find(std::string(can::kTraceVariable) + ": " + path_)) << err;
    EXPECT_EQ("untouched\n", FileText(aside));
    std::remove(aside.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, TraceTargetRefused,
    ::testing::Values(
        RefusedTarget{"FifoWithoutReader",
                      [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0600); }},
        RefusedTarget{"SymbolicLinkToAFile",
                      [](const std::string& path, const std::string& aside) { symlink(aside.c_str(), path.c_str()); }},
        RefusedTarget{"Directory", [](const std::string& path, const std::string&) { mkdir(path.c_str(), 0700); }}),
    [](const ::testing::TestParamInfo<RefusedTarget>& info) { return info.param.name; });

}  // namespace
}  // namespace tqr7300::test
