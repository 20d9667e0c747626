// TQR7300_CAN_Utility.exe without an adapter (no COM3 in this run): the
// connect failure's message box, then a window in which only "Clear" works,
// and a clean exit. Screenshots "can_utility_connect_failed" (the box) and
// "can_utility_offline". Last line: "N passed, M failed".
#include "can_utility_wine_checks.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace guidriver;
using namespace canutility;

// The run's premise: no serial port 3 to connect through.
bool NoSerialPort3() {
    HANDLE port = CreateFileW(L"\\\\.\\COM3", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        return true;
    }
    CloseHandle(port);
    std::printf("COM3 opens in this run; the test needs a run without it\n");
    return false;
}

}  // namespace

int main() {
    if (!CHECK(NoSerialPort3())) {
        return wincheck::Finish();
    }
    Program program;
    if (!CHECK(StartProgram(program))) {
        return wincheck::Finish();
    }

    // The box comes during the window's initialisation; the version box
    // (not expected with a 1.8 library) would come before it.
    HWND box = program.WaitForMessageBox(60000);
    if (!CHECK(box != nullptr)) {
        return wincheck::Finish();
    }
    const MessageBoxInfo info = ReadMessageBox(box);
    CHECK_TEXT(info.caption, kProgramName);
    CHECK_TEXT(info.text, "Connect to CAN BUS device failed!!!");
    CHECK(info.buttons == std::vector<int>{IDOK});
    Screenshot("can_utility_connect_failed");
    CHECK(AnswerMessageBox(box, IDOK, 15000));

    HWND main = program.WaitForDialog(kMainWindow, 30000);
    if (!CHECK(main != nullptr)) {
        return wincheck::Finish();
    }
    CHECK(program.MessageBoxes().empty());
    CHECK_TEXT(Text(main), kProgramName);

    // Nothing but the version line; the status names the port and why it
    // failed; only "Clear" enabled.
    std::vector<std::string> lines = LogLines(main);
    if (!CHECK(lines == std::vector<std::string>{kVersionLine})) {
        PrintLines("log", lines);
    }
    CHECK_TEXT(Text(Control(main, kStatusBox)),
               "Connect to CAN BUS device on COM3 failed, the port cannot be opened!!!\r\n");
    for (int id : kCommandButtons) {
        if (!CHECK(!IsEnabled(Control(main, id)))) {
            std::printf("  command button %d is enabled\n", id);
        }
        CHECK(!Click(Control(main, id)));  // the driver, like a user, cannot click it
    }
    CHECK_TEXT(Text(Control(main, kAutoSend)), "Start Send");
    HWND clear = Control(main, kClear);
    CHECK(IsEnabled(clear));
    Screenshot("can_utility_offline");

    CHECK(Click(clear));
    lines = LogLines(main);
    if (!CHECK(lines.empty())) {
        PrintLines("log after Clear", lines);
    }
    CHECK_TEXT(Text(Control(main, kStatusBox)), "");
    CHECK(IsEnabled(clear));

    DWORD exitCode = 255;
    CHECK(program.Close(main, 30000, &exitCode));
    CHECK_EQ(exitCode, 0u);
    return wincheck::Finish();
}
