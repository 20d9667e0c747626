// The device utility's main window, Config 1 and Config 2 pages on the Win32
// backend: starts TQR7300_Utility.exe (with the simulated TQR7300.dll beside
// it, fresh device settings in the test's own Wine prefix), checks the
// start-up texts and the Config 1 read-out, sets one switch per page through
// the real controls, saves, opens the About box from the system menu, and
// asks the runner for a screenshot of each page. Last line: "N passed, M failed".
#include "check.h"
#include "device_utility_run.h"
#include "gui_driver.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace guidriver;

constexpr int kAboutBox = 100;
constexpr int kTabControl = 1000;
constexpr int kStatusBox = 1001;
constexpr int kSaveButton = 1033;
constexpr int kConfig1Page = 129;
constexpr int kConfig2Page = 130;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Screenshot(const char* name) {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    if (folder != nullptr && *folder != '\0') {
        CHECK(RequestScreenshot(name));
    }
}

void CheckMainWindow(HWND main) {
    CHECK_TEXT(Text(main), "TQR73XX_Utility");
    // Nothing but the start-up has written the status box yet.
    CHECK_TEXT(Text(Control(main, kStatusBox)), "DLL ver : 1.8");
    CHECK(TabTexts(Control(main, kTabControl)) ==
          (std::vector<std::string>{"Config 1", "Config 2", "G-Sensor", "iButton", "RFID", "Tracker", "GPIO"}));
    CHECK_EQ(TabSelection(Control(main, kTabControl)), 0);
    CHECK_TEXT(Text(Control(main, kSaveButton)), "Save");
}

void CheckConfig1Page(const Program& program, HWND main) {
    HWND page = program.WaitForDialog(kConfig1Page, 5000);
    if (!CHECK(page != nullptr && IsVisible(page))) {
        return;
    }
    // The start-up refresh cycle ends with the battery status (about 1.7 s).
    CHECK(WaitUntil([&] { return !Text(Control(page, 1008)).empty(); }, 10000));
    CHECK_TEXT(Text(Control(page, 1001)), "QR730R12");
    CHECK_TEXT(Text(Control(page, 1004)), "ON");
    CHECK(EndsWith(Text(Control(page, 1005)), " V"));
    CHECK(EndsWith(Text(Control(page, 1026)), " Hz"));
    CHECK(EndsWith(Text(Control(page, 1002)), " V"));
    CHECK(EndsWith(Text(Control(page, 1003)),
                   "\xC2\xB0"
                   "C"));
    CHECK_TEXT(Text(Control(page, 1016)), "Enable");
    CHECK_TEXT(Text(Control(page, 1017)), "Enable");
    CHECK_TEXT(Text(Control(page, 1018)), "Enable");
    CHECK_TEXT(Text(Control(page, 1019)), "Enable");
    CHECK_TEXT(Text(Control(page, 1023)), "Disable");
    CHECK_TEXT(Text(Control(page, 1024)), "60 Sec");
    CHECK_TEXT(Text(Control(page, 1029)), "Low");
    CHECK_TEXT(Text(Control(page, 1007)), "1");
    CHECK_TEXT(Text(Control(page, 1006)), "Power off");
    CHECK(IsVisible(Control(page, 1008)));
    CHECK(!IsVisible(Control(page, 1009)));
    CHECK_TEXT(Text(Control(page, 1009)), "Low battery");

    HWND timeouts = Control(page, 1065);
    CHECK_EQ(ComboCount(timeouts), 253);
    CHECK_EQ(ComboSelection(timeouts), 0);
    CHECK_TEXT(Text(timeouts), "3");
    CHECK(ComboItems(Control(page, 1034)) == (std::vector<std::string>{"Power Off", "Power On"}));

    // Wi-Fi off: the status box reports it, the read-back shows it.
    CHECK(SelectComboItem(Control(page, 1054), 0));
    CHECK(Click(Control(page, 1055)));
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Set WiFi Control Success.");
    CHECK_TEXT(Text(Control(page, 1018)), "Disable");
    Screenshot("device_config1");
}

void CheckSave(HWND main) {
    CHECK(Click(Control(main, kSaveButton)));
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Update Flash Success.");
}

void CheckConfig2Page(const Program& program, HWND main) {
    CHECK(SelectTab(Control(main, kTabControl), 1));
    HWND page = program.WaitForDialog(kConfig2Page, 5000);
    if (!CHECK(page != nullptr && IsVisible(page))) {
        return;
    }
    // The cycle runs on this first selection and ends with the low-voltage status.
    CHECK(WaitUntil([&] { return !Text(Control(page, 1011)).empty(); }, 5000));
    CHECK_TEXT(Text(Control(page, 1001)), "11.5V  10.5V    23.0V   21.0V");
    CHECK_TEXT(Text(Control(page, 1002)), "9~36V(default)");
    CHECK_TEXT(Text(Control(page, 1003)), "20 sec");
    CHECK_TEXT(Text(Control(page, 1004)), "10 sec");
    CHECK_TEXT(Text(Control(page, 1005)), "Disable");
    CHECK_TEXT(Text(Control(page, 1006)), "Disable");
    CHECK_TEXT(Text(Control(page, 1007)), "0");
    CHECK_TEXT(Text(Control(page, 1010)), "Deiable");
    CHECK_TEXT(Text(Control(page, 1011)), "Once Enter Low Voltage Mode.");
    CHECK_TEXT(Text(Control(page, 1034)), "9 ~ 36V (default)");
    CHECK(!IsVisible(program.FindDialog(kConfig1Page)));

    // Delay off "Enable" with "6 Hours": read back with the device's wording.
    CHECK(SelectComboItem(Control(page, 1036), 1));
    CHECK(SelectComboItem(Control(page, 1040), 6));
    CHECK(Click(Control(page, 1037)));
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Set Delay Time Option Success.");
    CHECK_TEXT(Text(Control(page, 1003)), "6 Hours");
    CHECK_TEXT(Text(Control(page, 1005)), "Enable");
    Screenshot("device_config2");
}

void CheckAboutBox(const Program& program, HWND main) {
    CHECK(PostSystemCommand(main, 0x0011));
    HWND about = program.WaitForDialog(kAboutBox, 5000);
    if (!CHECK(about != nullptr)) {
        return;
    }
    CHECK_TEXT(Text(about), "About TQR7300_Utility");
    CHECK(PostClick(Control(about, IDOK)));
    CHECK(WaitUntil([&] { return program.FindDialog(kAboutBox) == nullptr; }, 5000));
}

}  // namespace

int main() {
    return wincheck::RunDeviceUtility([](const Program& program, HWND main) {
        CheckMainWindow(main);
        CheckConfig1Page(program, main);
        CheckSave(main);
        CheckConfig2Page(program, main);
        CheckAboutBox(program, main);
    });
}
