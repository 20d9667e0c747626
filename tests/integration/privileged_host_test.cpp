// A set-user-ID program that loads the library, started by another user:
// that user's TQR7300_CAN_PORT and TQR7300_CAN_TRACE must not steer it (no
// device of the user's choosing opened with the owner's rights, no file
// written where only the owner may write).
#include "adapter_emulator.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tqr7300::integration {
namespace {

TEST(PrivilegedHost, IgnoresThePortAndTraceVariablesOfItsUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a set-user-ID program";
    const passwd* user = getpwnam("nobody");
    if (user == nullptr) GTEST_SKIP() << "no user 'nobody'";

    can_adapter::EmulatorOptions options;
    options.adapter.traffic = false;
    options.linkPath = ::testing::TempDir() + "tqr7300-suid-" + std::to_string(getpid());
    can_adapter::AdapterEmulator emulator(options);
    ASSERT_TRUE(emulator.Start());
    // The device is open to anyone, so that only the variable decides.
    chmod(emulator.DevicePath().c_str(), 0666);

    char folderTemplate[] = "/tmp/tqr7300_suid_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folderTemplate));
    const std::string folder = folderTemplate;
    chmod(folder.c_str(), 0755);  // only root writes here
    const std::string program = folder + "/host";
    std::filesystem::copy_file(TQR_HOST_THAT_ENDS_CONNECTED, program);
    ASSERT_EQ(0, chmod(program.c_str(), 04755));
    const std::string trace = folder + "/trace.log";

    const pid_t child = fork();
    if (child == 0) {
        setenv("TQR7300_CAN_PORT", options.linkPath.c_str(), 1);
        setenv("TQR7300_CAN_TRACE", trace.c_str(), 1);
        if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), "connect", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_NE(126, WEXITSTATUS(status)) << "could not become 'nobody'";
    ASSERT_NE(127, WEXITSTATUS(status)) << "the set-user-ID copy did not start (a nosuid /tmp?)";
    EXPECT_FALSE(std::filesystem::exists(trace)) << "the user's trace file was written with root's rights";
    // The port fell back to port 3: where the machine has no such device,
    // the connect fails instead of reaching the emulator the user named.
    if (!std::filesystem::exists("/dev/ttyS2")) EXPECT_EQ(3, WEXITSTATUS(status)) << "the user's port was opened";

    std::filesystem::remove_all(folder);
    emulator.Stop();
}

}  // namespace
}  // namespace tqr7300::integration
