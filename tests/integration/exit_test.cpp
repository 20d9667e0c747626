// A host that ends without Disconnect or Close still ends, at once: the
// library's unload wakes and ends each receiver waiting on its line.
#include "adapter_emulator.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace tqr7300::integration {
namespace {

// How long a host may take to end before the test calls it hung: far more
// than ending takes (a receiver's stop is at most one read time-out).
constexpr auto kHangLimit = std::chrono::seconds(20);

struct HostRun {
    bool ended;
    int status;
};

HostRun RunHost(const std::string& mode, const std::string& port) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("TQR7300_CAN_PORT", port.c_str(), 1);
        setenv("TQR7300_CAN_TRACE", "off", 1);
        execl(TQR_HOST_THAT_ENDS_CONNECTED, TQR_HOST_THAT_ENDS_CONNECTED, mode.c_str(), port.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child) return {true, status};
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return {false, status};
}

class HostEndsConnected : public ::testing::TestWithParam<const char*> {};

TEST_P(HostEndsConnected, AndTheProcessEnds) {
    can_adapter::EmulatorOptions options;
    options.adapter.traffic = false;  // a quiet line: the receiver waits without limit
    options.linkPath = ::testing::TempDir() + "tqr7300-exit-" + std::to_string(getpid());
    can_adapter::AdapterEmulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    const HostRun run = RunHost(GetParam(), options.linkPath);
    EXPECT_TRUE(run.ended) << "the host hangs at exit";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
    emulator.Stop();
}

INSTANTIATE_TEST_SUITE_P(Ways, HostEndsConnected, ::testing::Values("connect", "open", "waiter"));

}  // namespace
}  // namespace tqr7300::integration
