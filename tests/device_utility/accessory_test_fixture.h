// Helpers of the G-Sensor, iButton, RFID and GPIO page tests, on top of the
// device utility fixture: open a page as the user does, force byte buffers
// the device hands back, and check a page's layout against its dialog units.
#pragma once

#include "device_test_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace device_test {

class AccessoryPageTest : public DeviceUtilityTest {
protected:
    // Starts the program, lets the Config 1 start-up finish, empties the call
    // log and the pause record, then selects the tab (its first-time action
    // runs). Returns the page.
    dlgkit::headless::DialogView OpenPage(int tabIndex);

    // The next `calls` calls of `function` (0: every call until cleared)
    // answer 1 with these bytes at the start of their out buffer.
    static void ForceBytes(const char* function, const std::vector<std::uint8_t>& bytes, std::int32_t calls = 1);
    static void ForceText(const char* function, const std::string& bytes, std::int32_t calls = 1);
};

// A control's place in dialog units, as a page's layout gives it.
struct PlacedControl {
    int id;
    dlgkit::ControlKind kind;
    const char* text;  // caption of a button; initial text otherwise
    int x, y, width, height;
    bool readOnly;
};

// Checks kind, text, read-only state and the pixel rectangle (8-point font:
// 6 x 13 base units) of every listed control.
void ExpectLayout(const dlgkit::headless::DialogView& page, const std::vector<PlacedControl>& controls);

// The cells of a list view's rows, one column.
std::vector<std::string> ColumnOf(const std::vector<std::vector<std::string>>& rows, std::size_t column);

}  // namespace device_test
