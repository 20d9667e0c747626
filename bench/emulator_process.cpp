/*
 * Launches the emulator as a child with its output discarded, waits for its device link to appear
 * in a fresh temporary folder and puts that path in the environment; destruction ends the child
 * before removing link and folder. The _WIN32 branch starts nothing and reports success.
 */
#include "emulator_process.h"

#ifdef _WIN32

EmulatorProcess::EmulatorProcess(const std::vector<std::string>&) : started_(true) {}
EmulatorProcess::~EmulatorProcess() = default;

#else

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

EmulatorProcess::EmulatorProcess(const std::vector<std::string>& arguments) {
    char folderTemplate[] = "/tmp/tqr7300-bench.XXXXXX";
    // mkdtemp rewrites the X's in place, hence the writable array.
    if (!mkdtemp(folderTemplate)) return;
    folder_ = folderTemplate;
    const std::string link = folder_ + "/ttyCAN";

    std::vector<std::string> all = {TQR7300_EMULATOR_PATH, "--link", link};
    all.insert(all.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    if (pid_ == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit keeps the child from flushing stdio buffers copied
        // from the parent.
        _exit(127);
    }
    if (pid_ < 0) return;
    struct stat info {};
    // Up to 200 polls of 10 ms, about 2 s; lstat tests the link itself, not its target.
    for (int i = 0; i < 200 && lstat(link.c_str(), &info) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    started_ = lstat(link.c_str(), &info) == 0;
    setenv("TQR7300_CAN_PORT", link.c_str(), 1);
}

EmulatorProcess::~EmulatorProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) {
        unlink((folder_ + "/ttyCAN").c_str());
        rmdir(folder_.c_str());
    }
}

#endif
