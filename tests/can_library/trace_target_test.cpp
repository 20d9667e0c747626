// Where the trace goes: TQR7300_CAN_TRACE, read at each Connect.
#include "library_fixture.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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
        path_ = ::testing::TempDir() + "tqr7300_trace_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
        std::remove(path_.c_str());
    }
    void TearDown() override {
        TQR7300_CAN_Disconnect();
        unsetenv(can::kTraceVariable);
        TQR7300_CAN_Connect();  // back to standard output for the next tests
        LibraryTest::TearDown();
        std::remove(path_.c_str());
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

}  // namespace
}  // namespace tqr7300::test
