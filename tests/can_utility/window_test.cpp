// The About box from the system menu, painting when minimised.
#include "program_fixture.h"

namespace can_utility_test {
namespace {

// Tests of the main window's system commands and painting, run on the started program. They send
// commands through Main(), look at the dialog on top through h, and compare recorded paint
// operations and resource data with the expected ones.
class WindowTest : public CanUtilityTest {};

TEST_F(WindowTest, AboutCommandsOpenTheAboutBox) {
    StartProgram();
    // The system's low four bits of the command do not matter.
    for (std::uint32_t command : {0x0010u, 0x0011u, 0x0018u, 0x001Fu}) {
        ASSERT_TRUE(Main().SystemCommand(command)) << command;
        auto about = h.Top();
        EXPECT_EQ(about.TemplateId(), IDD_ABOUTBOX) << command;
        EXPECT_EQ(about.Caption(), "About TQR7300_CAN_Utility");
        // Clear is otherwise enabled, so a refused click can only come from the open box.
        EXPECT_FALSE(Main().Click(IDC_BUTTON_CLEAR)) << "the About box is modal";
        ASSERT_TRUE(about.Click(IDOK));
        // The box has to be gone before the next pass, whose command goes to the main window
        // again.
        EXPECT_FALSE(h.HasLiveDialog(IDD_ABOUTBOX));
    }
    EXPECT_TRUE(Main().IsAlive());
}

TEST_F(WindowTest, AboutBoxContent) {
    StartProgram();
    ASSERT_TRUE(Main().SystemCommand(0x0010));
    auto about = h.Top();
    const auto& layout = *dlgkit::FindDialogTemplate(IDD_ABOUTBOX);
    EXPECT_EQ(layout.width, 180);
    EXPECT_EQ(layout.height, 62);
    // Both flags start false and turn true only for a control with the right content at the right
    // place, so a missing control fails just like a misplaced one.
    bool versionLine = false;
    bool icon = false;
    for (const auto& control : layout.controls) {
        if (control.kind == dlgkit::ControlKind::Label && control.text == "TQR7300_CAN_Utility, Version 1.8 x64") {
            versionLine = control.place.x == 42 && control.place.y == 14;
        }
        if (control.kind == dlgkit::ControlKind::Icon) {
            icon = control.text == "128" && control.place.x == 14 && control.place.y == 14;
        }
    }
    EXPECT_TRUE(versionLine);
    EXPECT_TRUE(icon);
    EXPECT_EQ(about.Text(IDOK), "OK");
    ASSERT_TRUE(about.PressEnter());
    EXPECT_FALSE(h.HasLiveDialog(IDD_ABOUTBOX));
}

TEST_F(WindowTest, OtherSystemCommandsGoToTheDefaultHandling) {
    StartProgram();
    // This command differs from the About command above the low four bits, so masking those bits
    // must not make it match.
    ASSERT_TRUE(Main().SystemCommand(0x0020));
    EXPECT_FALSE(h.HasLiveDialog(IDD_ABOUTBOX));
    ASSERT_TRUE(Main().SystemCommand(SC_MINIMIZE));
    EXPECT_TRUE(Main().IsMinimized());
}

TEST_F(WindowTest, MinimisedWindowPaintsTheIconCentred) {
    StartProgram();
    auto main = Main();
    auto painted = main.Paint();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].operation, "DefaultPaint");

    ASSERT_TRUE(main.SystemCommand(SC_MINIMIZE));
    painted = main.Paint();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[0].operation, "EraseIconBackground");
    EXPECT_EQ(painted[1].operation, "DrawIcon");
    EXPECT_EQ(painted[1].iconId, IDR_MAINFRAME);
    const auto client = main.ClientRect();
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The 32 is the icon's size, and the added 1 rounds an odd remainder up: a width of 101 leaves
    // 69 and gives 35, a width of 100 leaves 68 and gives 34.
    EXPECT_EQ(painted[1].x, (width - 32 + 1) / 2);
    EXPECT_EQ(painted[1].y, (height - 32 + 1) / 2);
}

TEST_F(WindowTest, ProgramIconIsAFullPicture) {
    const dlgkit::IconPicture* icon = dlgkit::FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size, 32);
    // Fatal because the loop below indexes 32 rows.
    ASSERT_EQ(icon->rows.size(), 32u);
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
        EXPECT_EQ(icon->rows[y].size(), 32u) << "row " << y;
        for (int x = 0; x < 32; ++x) {
            const char code = icon->rows[y][x];
            std::uint32_t rgb = 0;
            if (icon->Pixel(x, y, &rgb)) {
                ++opaque;
            } else {
                // Pixel gives false for a cell without a colour. Only '.' may mean that; any other
                // character here is a code the palette does not know.
                EXPECT_EQ(code, '.') << "unknown colour code at " << x << "," << y;
            }
        }
    }
    // Of 1024 pixels more than 200 must be coloured, so a blank or nearly blank picture fails.
    EXPECT_GT(opaque, 200);
}

}  // namespace
}  // namespace can_utility_test
