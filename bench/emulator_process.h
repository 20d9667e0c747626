// Runs the adapter emulator program as a child process, so that the CPU time
// the benchmark reads for its own process is the library's and the host's,
// never the emulator's.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class EmulatorProcess {
public:
    // Starts the emulator with a link at a fresh temporary path; extra
    // arguments follow. Points TQR7300_CAN_PORT at the link.
    explicit EmulatorProcess(const std::vector<std::string>& arguments);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    bool Started() const { return started_; }

private:
    pid_t pid_ = -1;
    std::string folder_;
    bool started_ = false;
};
