// TQR7300_CAN_Utility.exe --port, with adapter emulators on COM3 and COM4:
// with COM4 the window connects and names COM4 in its title; with COM5,
// where nothing is, it fails and says so, although COM3 is there.
// Last line: "N passed, M failed".
#include "can_utility_wine_checks.h"

#include <string>

namespace {

using namespace guidriver;
using namespace canutility;

}  // namespace

int main() {
    Program program;
    if (!CHECK(program.Start(BesideThisProgram(kProgramFile), L"--port COM4"))) return wincheck::Finish();
    HWND main = program.WaitForDialog(kMainWindow, 60000);
    if (!CHECK(main != nullptr)) return wincheck::Finish();
    CHECK(program.MessageBoxes().empty());
    CHECK_TEXT(Text(main), std::string(kProgramName) + " - COM4");
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Connect to CAN BUS device success.");

    DWORD exitCode = 255;
    CHECK(program.Close(main, 30000, &exitCode));
    CHECK_EQ(exitCode, 0u);

    Program missing;
    if (!CHECK(missing.Start(BesideThisProgram(kProgramFile), L"--port COM5"))) return wincheck::Finish();
    HWND box = missing.WaitForMessageBox(60000);
    if (!CHECK(box != nullptr)) return wincheck::Finish();
    CHECK_TEXT(ReadMessageBox(box).text, "Connect to CAN BUS device failed!!!");
    CHECK(AnswerMessageBox(box, IDOK, 15000));
    main = missing.WaitForDialog(kMainWindow, 30000);
    if (!CHECK(main != nullptr)) return wincheck::Finish();
    CHECK_TEXT(Text(main), std::string(kProgramName) + " - COM5");
    CHECK_TEXT(Text(Control(main, kStatusBox)),
               "Connect to CAN BUS device on COM5 failed, the port cannot be opened!!!\r\n");
    exitCode = 255;
    CHECK(missing.Close(main, 30000, &exitCode));
    CHECK_EQ(exitCode, 0u);
    return wincheck::Finish();
}
