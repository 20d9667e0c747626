/*
 * Drives the accessory pages for their tests and checks what they show. Opening a page runs the
 * whole start-up first, so the log a test reads afterwards holds only what selecting the tab
 * caused. Forced text goes through the byte version, and layouts are compared in pixels after
 * conversion from dialog units.
 */
#include "accessory_test_fixture.h"

#include <cmath>

namespace device_test {

namespace {

// Dialog units to pixels for the 8-point font, rounded as Windows does.
int DluToPixelsX(int units) {
    return static_cast<int>(std::lround(units * 6.0 / 4.0));
}
int DluToPixelsY(int units) {
    return static_cast<int>(std::lround(units * 13.0 / 8.0));
}

}  // namespace

dlgkit::headless::DialogView AccessoryPageTest::OpenPage(int tabIndex) {
    StartApp();
    FinishStartupAndClearLog();
    SelectTab(tabIndex);
    return Page(PageIdAt(tabIndex));
}

void AccessoryPageTest::ForceBytes(const char* function, const std::vector<std::uint8_t>& bytes, std::int32_t calls) {
    ASSERT_EQ(TQR7300Test_Force(function, 1, nullptr, 0, bytes.data(), static_cast<std::int32_t>(bytes.size()), calls),
              1)
        << function;
}

void AccessoryPageTest::ForceText(const char* function, const std::string& bytes, std::int32_t calls) {
    ForceBytes(function, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), calls);
}

void ExpectLayout(const dlgkit::headless::DialogView& page, const std::vector<PlacedControl>& controls) {
    for (const PlacedControl& c : controls) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        ASSERT_TRUE(page.HasControl(c.id));
        EXPECT_EQ(page.Kind(c.id), c.kind);
        EXPECT_EQ(page.Text(c.id), c.text);
        EXPECT_EQ(page.IsReadOnly(c.id), c.readOnly);
        const dlgkit::PixelRect r = page.Rect(c.id);
        EXPECT_EQ(r.left, DluToPixelsX(c.x));
        EXPECT_EQ(r.top, DluToPixelsY(c.y));
        // The far edge is rounded from the sum, not from a rounded width: x 1 and width 1 give 2
        // units, so 3 pixels, while rounding each to 2 would give 4.
        EXPECT_EQ(r.right, DluToPixelsX(c.x + c.width));
        EXPECT_EQ(r.bottom, DluToPixelsY(c.y + c.height));
    }
}

std::vector<std::string> ColumnOf(const std::vector<std::vector<std::string>>& rows, std::size_t column) {
    std::vector<std::string> cells;
    for (const auto& row : rows) {
        // A short row yields a marker, so the result keeps one cell per row.
        cells.push_back(column < row.size() ? row[column] : std::string("<missing>"));
    }
    return cells;
}

}  // namespace device_test
