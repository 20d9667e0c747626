// Dialogs on the headless backend: message maps, DDX, the system menu, modal
// nesting, painting, colours, message boxes and the application's life.
#include "kit_fixture.h"

#include <string>

namespace kit_test {
namespace {

using dlgkit::headless::PaintRecord;

TEST_F(KitTest, ButtonClickRunsItsHandlerThroughTheMessageMap) {
    StartApp();
    auto main = Main();
    EXPECT_TRUE(main.Click(kCount));
    EXPECT_TRUE(main.Click(kCount));
    EXPECT_EQ(main.Text(kStatus), "Clicked 2");
    int clicks = 0;
    OnMain([&](CTestMainDlg& dlg) { clicks = dlg.clicks; });
    EXPECT_EQ(clicks, 2);
}

TEST_F(KitTest, DisabledOrHiddenControlsCannotBeClicked) {
    StartApp();
    auto main = Main();
    EXPECT_FALSE(main.IsEnabled(kDisabled));
    EXPECT_FALSE(main.Click(kDisabled));

    OnMain([](CTestMainDlg& dlg) {
        CWnd* count = dlg.GetDlgItem(kCount);
        // The result of EnableWindow tells whether the window was disabled before the call, not
        // whether the call succeeded.
        EXPECT_FALSE(count->EnableWindow(FALSE));  // was not disabled
        EXPECT_FALSE(count->IsWindowEnabled());
        EXPECT_TRUE(count->EnableWindow(FALSE));  // was disabled already
        EXPECT_FALSE(dlg.GetDlgItem(kDisabled)->IsWindowEnabled());
    });
    EXPECT_FALSE(main.Click(kCount));
    OnMain([](CTestMainDlg& dlg) {
        // Enabled again before it is hidden, so that the next refused click can only be due to the
        // hiding.
        dlg.GetDlgItem(kCount)->EnableWindow(TRUE);
        dlg.GetDlgItem(kCount)->ShowWindow(SW_HIDE);
    });
    EXPECT_FALSE(main.Click(kCount));
    // A click that gets through writes "Clicked" and a number here, so the empty text shows that
    // none of the refused clicks reached the handler.
    EXPECT_EQ(main.Text(kStatus), "");
}

TEST_F(KitTest, DdxBindsMembersAndGetDlgItemReturnsThem) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        // The bound object is the one GetDlgItem returns.
        EXPECT_EQ(dlg.GetDlgItem(kCombo), &dlg.m_combo);
        EXPECT_EQ(dlg.m_combo.GetDlgCtrlID(), kCombo);
        EXPECT_NE(dlg.m_combo.m_hWnd, nullptr);
        // An unbound control gets a temporary object of its own class.
        CWnd* log = dlg.GetDlgItem(kLog);
        // Guards the dereference below. Inside a lambda a failed ASSERT leaves only the lambda, so
        // the test itself would go on after OnMain.
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->IsKindOf(RUNTIME_CLASS(CListBox)));
        EXPECT_EQ(dlg.GetDlgItem(kLog), log);
        EXPECT_EQ(dlg.GetDlgItem(4242), nullptr);
        // The icon set in OnInitDialog is the one read back.
        EXPECT_EQ(dlg.GetIcon(TRUE), dlg.m_hIcon);
        EXPECT_EQ(dlg.GetIcon(FALSE), dlg.m_hIcon);
        dlg.m_status.SetWindowText("12345");
        EXPECT_EQ(dlg.m_status.GetWindowTextLength(), 5);
        EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CTestMainDlg");
        EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
    });
}

TEST_F(KitTest, SystemMenuAboutItemOpensTheAboutBoxModally) {
    StartApp();
    auto main = Main();
    const auto menu = main.SystemMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_TRUE(menu[0].separator);
    EXPECT_FALSE(menu[1].separator);
    EXPECT_EQ(menu[1].commandId, kAboutCommand);
    EXPECT_EQ(menu[1].text, "&About kit_test...");

    // The low four bits of the command do not matter to the handler.
    EXPECT_TRUE(main.SystemCommand(kAboutCommand | 0x3));
    // SystemCommand returns while the About box is still open, which lets the test drive the box
    // as the topmost dialog.
    auto about = h.Top();
    EXPECT_EQ(about.TemplateId(), static_cast<int>(kAboutId));
    EXPECT_EQ(about.Caption(), "About kit_test");
    // The main window is disabled while the About box runs.
    EXPECT_FALSE(main.Click(kCount));
    EXPECT_TRUE(about.Click(IDOK));
    EXPECT_FALSE(about.IsAlive());
    // Once the box has closed, the main window is on top again and enabled, so the click that
    // failed a moment ago now works.
    EXPECT_EQ(h.Top().TemplateId(), static_cast<int>(kMainId));
    EXPECT_TRUE(main.Click(kCount));
}

TEST_F(KitTest, ClosingRunsOnDestroyAndEndsTheApplication) {
    StartApp();
    auto main = Main();
    EXPECT_TRUE(main.Close());
    // The checks below read what the application left behind, so they make sense only once it has
    // ended.
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(h.ExitCode(), 0);
    // Closing the window ends the modal loop with IDCANCEL, the same result as Escape, while the
    // program's exit code is still 0.
    EXPECT_EQ(app.modalResult, IDCANCEL);
    EXPECT_FALSE(main.IsAlive());
    // The last state stays readable: OnDestroy wrote the status box.
    EXPECT_EQ(main.Text(kStatus), "Close.\r\n");
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_STREQ(app.m_pszRegistryKey, "Local AppWizard-Generated Applications");
    // Masked first because further classes may be registered; the comparison then requires every
    // bit of ICC_WIN95_CLASSES, not just one of them.
    EXPECT_EQ(h.RegisteredControlClasses() & ICC_WIN95_CLASSES, ICC_WIN95_CLASSES);
}

TEST_F(KitTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    StartApp();
    auto main = Main();
    EXPECT_TRUE(main.PressEnter());
    int sends = 0;
    OnMain([&](CTestMainDlg& dlg) { sends = dlg.sendClicks; });
    EXPECT_EQ(sends, 1);
    // Enter ran the default button's handler but did not end the dialog. Escape does end it.
    EXPECT_TRUE(h.IsRunning());
    EXPECT_TRUE(main.PressEscape());
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(app.modalResult, IDCANCEL);
}

TEST_F(KitTest, UnhandledCommandGoesToTheApplicationsMap) {
    StartApp();
    EXPECT_TRUE(Main().Click(kHelpButton));
    // The counter belongs to the application object, which shows that the command went past the
    // dialog and was handled there.
    EXPECT_EQ(app.helpCalls, 1);
}

TEST_F(KitTest, OnCtlColorGivesTheNoticeItsRedText) {
    StartApp();
    auto main = Main();
    // The colour is optional: a control for which no text colour was set, such as the status box
    // below, has no value rather than black.
    EXPECT_EQ(main.TextColour(kNotice), RGB(255, 0, 0));
    EXPECT_FALSE(main.TextColour(kStatus).has_value());
    EXPECT_EQ(main.Text(kNotice), "Low battery");
    EXPECT_FALSE(main.IsShown(kNotice));
    // The notice starts hidden, yet its colour and text could be read above. Showing it is all it
    // takes to make it visible.
    OnMain([](CTestMainDlg& dlg) { dlg.m_notice.ShowWindow(SW_SHOW); });
    EXPECT_TRUE(main.IsVisible(kNotice));
}

TEST_F(KitTest, MinimisedWindowPaintsItsIconCentred) {
    StartApp();
    auto main = Main();
    EXPECT_EQ(main.Icon(true), static_cast<int>(kIconId));
    EXPECT_EQ(main.Icon(false), static_cast<int>(kIconId));

    auto painted = main.Paint();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].operation, "DefaultPaint");

    EXPECT_TRUE(main.SystemCommand(SC_MINIMIZE));
    EXPECT_TRUE(main.IsMinimized());
    // Taken after minimising, because the icon is centred in the client area as it is then.
    const auto client = main.ClientRect();
    painted = main.Paint();
    ASSERT_EQ(painted.size(), 2u);
    // The order matters: erasing after drawing would wipe out the icon.
    EXPECT_EQ(painted[0].operation, "EraseIconBackground");
    EXPECT_EQ(painted[1].operation, "DrawIcon");
    // The 32 is the icon's side in pixels, and the + 1 rounds an odd remainder up: a client width
    // of 101 would give (101 - 32 + 1) / 2 = 35.
    EXPECT_EQ(painted[1].x, (client.right - client.left - 32 + 1) / 2);
    EXPECT_EQ(painted[1].y, (client.bottom - client.top - 32 + 1) / 2);
    EXPECT_EQ(painted[1].iconId, static_cast<int>(kIconId));
}

TEST_F(KitTest, MessageBoxesCarryTheApplicationsNameAsCaption) {
    StartApp();
    EXPECT_TRUE(Main().Click(kBoxes));
    // One click opened both boxes. They were answered without the test's help and are recorded in
    // the order they appeared.
    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "From the window");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].style, MB_OK);
    EXPECT_EQ(boxes[0].ownerTemplateId, static_cast<int>(kMainId));
    // No answer was set in this test, so this is the one the harness gives by default.
    EXPECT_EQ(boxes[0].answer, IDOK);
    EXPECT_EQ(boxes[1].text, "From the application");
    EXPECT_EQ(boxes[1].caption, kProgramName);
    EXPECT_EQ(boxes[1].style, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes[1].ownerTemplateId, static_cast<int>(kMainId));
}

TEST_F(KitTest, MessageBoxInOnInitDialogIsShownAndStartUpContinues) {
    // Set before the start because the box opens while the dialog is being initialised, too early
    // for the test to step in.
    h.SetMessageBoxAnswer(IDCANCEL);
    int answer = 0;
    StartApp([&](CTestMainDlg& dlg) {
        dlg.onInit = [&](CTestMainDlg&) { answer = AfxMessageBox("Version must be 1.7!!!"); };
    });
    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Version must be 1.7!!!");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(answer, IDCANCEL);
    // Cancelling the box does not stop the start-up: the main dialog exists afterwards.
    EXPECT_TRUE(h.HasLiveDialog(kMainId));
}

TEST_F(KitTest, FixedApplicationNameReplacesTheExecutableName) {
    // Without this call the caption would be kProgramName, as in the tests above.
    app.SetAppName("Fixed name");
    StartApp();
    Main().Click(kBoxes);
    const auto boxes = h.MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].caption, "Fixed name");
}

TEST_F(KitTest, MissingTemplateMakesDoModalFail) {
    INT_PTR result = 0;
    // The lambda is the whole program here. DoModal has to return -1 at once instead of waiting
    // for a dialog that never appears, or WaitForExit would fail. The result is read only after
    // the exit, when the lambda has finished writing it.
    h.Start([&] {
        CDialog missing(4711);
        result = missing.DoModal();
        return 0;
    });
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(result, -1);
}

TEST_F(KitTest, DialogGeometryFollowsDialogUnits) {
    StartApp();
    auto main = Main();
    // 8-point font: 6 x 13 pixel base units; x * 6 / 4, y * 13 / 8, rounded.
    const auto client = main.ClientRect();
    // The client area measures 400 x 260 dialog units: 400 * 6 / 4 = 600, and 260 * 13 / 8 =
    // 422.5, which rounds up to 423.
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 423);
    const auto count = main.Rect(kCount);
    EXPECT_EQ(count.left, 11);   // 7 * 1.5 = 10.5
    EXPECT_EQ(count.top, 11);    // 7 * 1.625 = 11.4
    EXPECT_EQ(count.right, 86);  // 57 * 1.5 = 85.5
    OnMain([](CTestMainDlg& dlg) {
        // 4 x 8 units make exactly one pair of base units, so the result is 6 x 13 with no
        // rounding.
        CRect r(0, 0, 4, 8);
        dlg.MapDialogRect(&r);
        EXPECT_EQ(r, CRect(0, 0, 6, 13));
        CRect window;
        dlg.GetWindowRect(&window);
        CRect inClient = window;
        dlg.ScreenToClient(&inClient);
        EXPECT_LT(inClient.left, 0);  // the frame lies outside the client area
        CRect back = inClient;
        dlg.ClientToScreen(&back);
        EXPECT_EQ(back, window);
        CPoint origin(0, 0);
        dlg.ClientToScreen(&origin);
        EXPECT_EQ(origin.x, window.left + 3);  // inside the 3-pixel frame
        EXPECT_EQ(origin.y, window.top + 26);  // and the 23-pixel caption
    });
}

}  // namespace
}  // namespace kit_test

namespace kit_test {
namespace {

// A dialog object destroyed while its window still exists takes its window
// (and its pages) with it, without touching its already destroyed members.
TEST_F(KitTest, DialogObjectDestroyedBeforeItsWindowTakesTheWindowAlong) {
    bool pageAliveBefore = false;
    h.Start([&] {
        {
            // The inner scope ends the object's life while its window still exists, since nothing
            // closes the window first. Create is used because it returns with the window open,
            // whereas DoModal would return only after the dialog had ended.
            CTestMainDlg dlg;
            if (!dlg.Create(kMainId, nullptr)) {
                return 1;
            }
            // Noted while the dialog lives: without proof that the page once existed, finding it
            // gone at the end would show nothing.
            pageAliveBefore = dlg.m_page.IsWindow() != FALSE;
        }
        return 0;
    });
    ASSERT_TRUE(h.WaitForExit());
    EXPECT_EQ(h.ExitCode(), 0);
    EXPECT_TRUE(pageAliveBefore);
    EXPECT_FALSE(h.Dialog(kMainId).IsAlive());
    EXPECT_FALSE(h.Dialog(kPageId).IsAlive());
    // The destroyed object ran no handler: its OnDestroy would have written this.
    EXPECT_NE(h.Dialog(kMainId).Text(kStatus), "Close.\r\n");
}

}  // namespace
}  // namespace kit_test
