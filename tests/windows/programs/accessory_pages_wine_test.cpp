// The device utility's G-Sensor, iButton, RFID and GPIO pages on the Win32
// backend: starts TQR7300_Utility.exe (with the simulated TQR7300.dll beside
// it, fresh device settings in the test's own Wine prefix), selects each of
// the four tabs through the real tab control, checks what the first-time
// action shows, drives one action per page through the real controls, and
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

constexpr int kTabControl = 1000;
constexpr int kStatusBox = 1001;
constexpr const char* kProgramName = "TQR7300_Utility";

void Screenshot(const char* name) {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    if (folder != nullptr && *folder != '\0') {
        CHECK(RequestScreenshot(name));
    }
}

// Selects tab `index` as the user does and returns its page, shown.
HWND OpenPage(const Program& program, HWND main, int index, int templateId) {
    CHECK(SelectTab(Control(main, kTabControl), index));
    HWND page = program.WaitForDialog(templateId, 5000);
    CHECK(page != nullptr && IsVisible(page));
    return page;
}

std::vector<std::string> Texts(HWND page, const std::vector<int>& ids) {
    std::vector<std::string> texts;
    for (int id : ids) {
        texts.push_back(Text(Control(page, id)));
    }
    return texts;
}

void CheckGSensorPage(const Program& program, HWND main) {
    HWND page = OpenPage(program, main, 2, 131);
    HWND status = Control(main, kStatusBox);
    HWND combo = Control(page, 1032);
    HWND list = Control(page, 1081);

    // First showing: 0A written to POWER_CTL and read back, the list filled.
    CHECK_EQ(ComboCount(combo), 30);
    CHECK_EQ(ComboSelection(combo), 17);
    CHECK_TEXT(Text(combo), "45 : POWER_CTL");
    CHECK_TEXT(Text(Control(page, 1002)), "0A");
    CHECK_TEXT(Text(Control(page, 1001)), "0A ");
    CHECK_TEXT(Text(status), "Get all Gsensor Data Success.");
    CHECK_LIST(ListViewColumns(list), "Num", "Name", "Type", "Value", "Description");
    const auto rows = ListViewRows(list);
    CHECK_EQ(rows.size(), 31u);
    if (rows.size() == 31u) {
        CHECK_LIST(rows[1], "1~28", "Reserved", "", "", "Reserved; do not access");
        CHECK_LIST(rows[18], "45", "POWER_CTL", "R/W", "0A ", "Power-saving features control");
        CHECK_TEXT(rows[23][1], "DATAX0");
    }

    // Write 3C into THRESH_TAP (combo position 1) and read it back.
    CHECK(SelectComboItem(combo, 1));
    CHECK(SetText(Control(page, 1002), "3c"));
    CHECK(Click(Control(page, 1035)));
    CHECK_TEXT(Text(status), "Set Gsensor Data Success.");
    CHECK(Click(Control(page, 1033)));
    CHECK_TEXT(Text(Control(page, 1001)), "3C ");
    Screenshot("device_gsensor");
}

void CheckIButtonPage(const Program& program, HWND main) {
    HWND page = OpenPage(program, main, 3, 132);
    HWND status = Control(main, kStatusBox);
    HWND list = Control(page, 1081);
    // Upper and lower row, CRC first, then the serial number, family last.
    const std::vector<int> shown = {1002, 1003, 1013, 1014, 1015, 1016, 1017, 1004};
    const std::vector<int> stored = {1005, 1006, 1008, 1009, 1010, 1011, 1012, 1007};

    CHECK_TEXT(Text(Control(page, 1001)), "Enable");
    CHECK_TEXT(Text(status), "Get all iButton Control Success.");
    CHECK_LIST(ListViewColumns(list), "Num", "CRC", "Serial number", "Family");
    const auto key = Texts(page, shown);
    const std::string serial = key[1] + " " + key[2] + " " + key[3] + " " + key[4] + " " + key[5] + " " + key[6];
    auto rows = ListViewRows(list);
    CHECK_EQ(rows.size(), 50u);
    if (!rows.empty()) {
        CHECK_LIST(rows[0], "1", key[0], serial, key[7]);
    }

    // Store the key shown as key 50 through the lower row, read it back.
    for (std::size_t i = 0; i < stored.size(); ++i) {
        CHECK(SetText(Control(page, stored[i]), key[i]));
    }
    CHECK(SelectComboItem(Control(page, 1032), 49));
    CHECK(Click(Control(page, 1035)));
    CHECK_TEXT(Text(status), "Set iButton Key Success.");
    CHECK(Click(Control(page, 1046)));
    rows = ListViewRows(list);
    if (CHECK_EQ(rows.size(), 50u)) {
        CHECK_LIST(rows[49], "50", key[0], serial, key[7]);
    }
    CHECK(Click(Control(page, 1033)));
    CHECK(Texts(page, shown) == key);
    Screenshot("device_ibutton");
}

void CheckRfidPage(const Program& program, HWND main) {
    HWND page = OpenPage(program, main, 4, 133);
    HWND status = Control(main, kStatusBox);
    HWND list = Control(page, 1081);

    CHECK_TEXT(Text(Control(page, 1001)), "Enable");
    CHECK_TEXT(Text(status), "Get all RFID key Success.");
    CHECK_LIST(ListViewColumns(list), "Num", "Card Number");
    CHECK_LIST(ComboItems(Control(page, 1032)), "01", "02", "03", "04", "05", "06", "07", "08", "09", "10");
    CHECK_EQ(ListViewRowCount(list), 10);

    // Card "03": store a number (cut to ten characters), the list refreshes.
    CHECK(SelectComboItem(Control(page, 1032), 2));
    CHECK(SetText(Control(page, 1003), "987654321012"));
    CHECK(Click(Control(page, 1035)));
    CHECK_TEXT(Text(status), "Get all RFID key Success.");
    const auto rows = ListViewRows(list);
    if (CHECK_EQ(rows.size(), 10u)) {
        CHECK_LIST(rows[2], "03", "9876543210");
        CHECK_TEXT(rows[9][0], "10");
    }
    Screenshot("device_rfid");
}

void CheckGpioPage(const Program& program, HWND main) {
    HWND page = OpenPage(program, main, 6, 135);
    const std::vector<int> outputs = {1005, 1006, 1007, 1008};
    const std::vector<int> inputs = {1001, 1002, 1003, 1004};

    // The refresh cycle reads the outputs, then the inputs 100 ms later.
    CHECK(WaitUntil([&] { return !Text(Control(page, 1004)).empty(); }, 5000));
    CHECK_LIST(Texts(page, outputs), "GPO 1 : Low", "GPO 2 : Low", "GPO 3 : Low", "GPO 4 : Low");
    const auto gpi = Texts(page, inputs);
    for (int i = 0; i < 4; ++i) {
        const std::string line = "GPI " + std::to_string(i + 1);
        CHECK(gpi[i] == line + " : Low" || gpi[i] == line + " : High");
    }

    // Lines 1 and 3 high: mask 5, reported in a message box.
    CHECK(SelectComboItem(Control(page, 1032), 1));
    CHECK(SelectComboItem(Control(page, 1036), 1));
    CHECK(PostClick(Control(page, 1037)));
    HWND box = program.WaitForMessageBox(5000);
    if (CHECK(box != nullptr)) {
        const MessageBoxInfo info = ReadMessageBox(box);
        CHECK_TEXT(info.caption, kProgramName);
        CHECK_TEXT(info.text, "Set GPO success.");
        CHECK(info.buttons == std::vector<int>{IDOK});
        CHECK(AnswerMessageBox(box));
    }
    CHECK_LIST(Texts(page, outputs), "GPO 1 : Low", "GPO 2 : Low", "GPO 3 : Low", "GPO 4 : Low");
    CHECK(Click(Control(page, 1035)));
    CHECK_LIST(Texts(page, outputs), "GPO 1 : High", "GPO 2 : Low", "GPO 3 : High", "GPO 4 : Low");
    Screenshot("device_gpio");
}

}  // namespace

int main() {
    return wincheck::RunDeviceUtility([](const Program& program, HWND main) {
        CheckGSensorPage(program, main);
        CheckIButtonPage(program, main);
        CheckRfidPage(program, main);
        CheckGpioPage(program, main);
    });
}
