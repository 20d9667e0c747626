// Runs the adapter emulator program as a child process, so that the CPU time
// the benchmark reads for its own process is the library's and the host's,
// never the emulator's. In the Windows build, run under Wine, the emulator is
// already on COM3 (scripts/wine/run.sh started it with the figure's options)
// and this only stands for it.
#pragma once

#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

class EmulatorProcess {
public:
    // Starts the emulator with a link at a fresh temporary path; extra
    // arguments follow. Points TQR7300_CAN_PORT at the link.
    explicit EmulatorProcess(const std::vector<std::string>& arguments);
    ~EmulatorProcess();
    EmulatorProcess(const EmulatorProcess&) = delete;
    EmulatorProcess& operator=(const EmulatorProcess&) = delete;

    bool Started() const { return started_; }
#ifndef _WIN32
    // The link to the emulator's device.
    std::string LinkPath() const {
        return folder_ + "/ttyCAN";
    }
#endif

private:
#ifndef _WIN32
    pid_t pid_ = -1;
    std::string folder_;
#endif
    bool started_ = false;
};
