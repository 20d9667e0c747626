// The device utility's Tracker page on the Win32 backend: starts
// TQR7300_Utility.exe (the simulated TQR7300.dll beside it, factory settings
// in the test's own Wine prefix), selects the "Tracker" tab through the real
// tab control, waits for the first read, writes two values with "Set", reads
// them back with "Get", checks the texts, the address fields, the progress
// bar and the message boxes, and asks the runner for a screenshot.
// Last line: "N passed, M failed".
#include "check.h"
#include "device_utility_run.h"
#include "gui_driver.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace guidriver;

constexpr int kTabControl = 1000;
constexpr int kStatusBox = 1001;
constexpr int kTrackerTab = 5;
constexpr int kTrackerPage = 134;
constexpr const char* kProgramName = "TQR7300_Utility";

// Page controls.
constexpr int kApnBox = 1001;
constexpr int kDns1Box = 1002;
constexpr int kServerPortBox = 1005;
constexpr int kImeiBox = 1006;
constexpr int kActivationTimeBox = 1012;
constexpr int kAccelerationForceBox = 1014;
constexpr int kTiltAngleBox = 1015;
constexpr int kSmsCodingTypeBox = 1017;
constexpr int kSmsContentBox = 1018;
constexpr int kApnEdit = 1020;
constexpr int kServerPortEdit = 1022;
constexpr int kSmsContentEdit = 1029;
constexpr int kGetButton = 1033;
constexpr int kSetButton = 1035;
constexpr int kActivationTimeCombo = 1043;
constexpr int kTiltAngleCombo = 1047;
constexpr int kDns1Address = 1077;
constexpr int kProgressBar = 1082;

const std::string kDegree = "\xC2\xB0";

void Screenshot(const char* name) {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    if (folder != nullptr && *folder != '\0') {
        CHECK(RequestScreenshot(name));
    }
}

std::string Text(HWND page, int id) {
    return guidriver::Text(Control(page, id));
}

// Clicks a button whose handler ends in a message box, checks the box and
// closes it.
void ClickAndAnswer(const Program& program, HWND page, int button, const std::string& expected) {
    CHECK(PostClick(Control(page, button)));
    HWND box = program.WaitForMessageBox(15000);
    if (CHECK(box != nullptr)) {
        const MessageBoxInfo info = ReadMessageBox(box);
        CHECK_TEXT(info.caption, kProgramName);
        CHECK_TEXT(info.text, expected);
        CHECK(info.buttons == std::vector<int>{IDOK});
        CHECK(AnswerMessageBox(box));
    }
}

void CheckTrackerPage(const Program& program, HWND main) {
    CHECK(SelectTab(Control(main, kTabControl), kTrackerTab));
    HWND page = program.WaitForDialog(kTrackerPage, 5000);
    if (!CHECK(page != nullptr && IsVisible(page))) {
        return;
    }

    // The first read: all 17 values, one every 100 ms, the progress bar at
    // its end, the texts copied into the editable controls.
    CHECK(WaitUntil([&] { return !Text(page, kImeiBox).empty(); }, 10000));
    CHECK_EQ(ProgressPos(Control(page, kProgressBar)), 100);
    CHECK_TEXT(Text(page, kApnBox), "internet");
    CHECK_TEXT(Text(page, kApnEdit), "internet");
    CHECK_TEXT(Text(page, kDns1Box), "8.8.8.8");
    DWORD address = 0;
    CHECK_EQ(IpAddress(Control(page, kDns1Address), &address), 4);
    CHECK_EQ(address, 0x08080808u);
    CHECK_TEXT(Text(page, kServerPortBox), "5000");
    CHECK_TEXT(Text(page, kServerPortEdit), "5000");
    CHECK_TEXT(Text(page, kActivationTimeBox), "1 min");
    CHECK_TEXT(Text(page, kAccelerationForceBox), "4 g");
    CHECK_TEXT(Text(page, kTiltAngleBox), "30" + kDegree);
    CHECK_TEXT(Text(page, kSmsCodingTypeBox), "ASCII Code");
    CHECK_TEXT(Text(page, kSmsContentBox), "Vehicle alarm");
    CHECK_TEXT(Text(page, kSmsContentEdit), "Vehicle alarm");
    CHECK_TEXT(Text(page, kImeiBox), "358240051118008");
    CHECK_LIST(ComboItems(Control(page, kTiltAngleCombo)), "30" + kDegree, "40" + kDegree, "50" + kDegree,
               "60" + kDegree);

    // "Set" with a new port, 5 min and 50°; "Get" reads them back.
    CHECK(SetText(Control(page, kServerPortEdit), "6000"));
    CHECK(SelectComboItem(Control(page, kActivationTimeCombo), 3));
    CHECK(SelectComboItem(Control(page, kTiltAngleCombo), 2));
    ClickAndAnswer(program, page, kSetButton, "Set all data finished.");
    CHECK_TEXT(Text(main, kStatusBox), "Set all data finished.");
    CHECK_TEXT(Text(page, kServerPortBox), "5000");  // "Set" reads nothing back

    CHECK(SetText(Control(page, kApnEdit), "typed.apn"));
    ClickAndAnswer(program, page, kGetButton, "Get all data finished.");
    CHECK_TEXT(Text(main, kStatusBox), "Get all data finished.");
    CHECK_EQ(ProgressPos(Control(page, kProgressBar)), 100);
    CHECK_TEXT(Text(page, kServerPortBox), "6000");
    CHECK_TEXT(Text(page, kActivationTimeBox), "5 min");
    CHECK_TEXT(Text(page, kTiltAngleBox), "50" + kDegree);
    CHECK_TEXT(Text(page, kApnBox), "internet");
    CHECK_TEXT(Text(page, kApnEdit), "typed.apn");  // after the first read "Get" leaves the edits alone
    Screenshot("device_tracker");
}

}  // namespace

int main() {
    return wincheck::RunDeviceUtility([](const Program& program, HWND main) { CheckTrackerPage(program, main); });
}
