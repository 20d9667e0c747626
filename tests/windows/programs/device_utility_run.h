// The start and end every Windows test program of the device utility shares:
// TQR7300_Utility.exe (beside the test program) is started, its main window
// awaited (30 s: Wine's first start of a prefix is slow) with no message box
// (it connected to the simulated device), handed to the checks, and closed;
// the program must end with exit code 0.
#pragma once

#include "check.h"
#include "gui_driver.h"

#include <functional>

namespace wincheck {

constexpr int kDeviceUtilityMainWindow = 102;

// Runs `checks` on the running device utility; returns the test program's
// exit code (wincheck::Finish).
inline int RunDeviceUtility(const std::function<void(const guidriver::Program&, HWND main)>& checks) {
    guidriver::Program program;
    if (!CHECK(program.Start(guidriver::BesideThisProgram(L"TQR7300_Utility.exe")))) {
        return Finish();
    }
    HWND main = program.WaitForDialog(kDeviceUtilityMainWindow, 30000);
    if (!CHECK(main != nullptr)) {
        return Finish();
    }
    CHECK(program.MessageBoxes().empty());  // connected to the simulated device

    checks(program, main);

    DWORD exitCode = 255;
    CHECK(program.Close(main, 10000, &exitCode));
    CHECK_EQ(exitCode, 0u);
    return Finish();
}

}  // namespace wincheck
