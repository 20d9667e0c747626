// Self-test of the dialog kit's Win32 backend and of the GUI test driver.
//
// Started without arguments it is the driver: it starts itself again with
// --dialog (the dialog program of selftest_dialog.cpp, on the Win32 backend)
// and works that program from outside with the driver library, as the
// programs' Windows tests do: it reads back what the controls show, picks,
// types, clicks, selects a tab, answers a message box, opens the About box
// through the system menu, asks for screenshots and closes the program. The
// dialog program's own checks (made through the kit's core) are added to the
// count; the last line is "N passed, M failed".
#include "check.h"
#include "gui_driver.h"
#include "selftest_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace guidriver;

bool ScreenshotsWanted() {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    return folder != nullptr && *folder != '\0';
}

void Screenshot(const char* name) {
    if (ScreenshotsWanted()) {
        CHECK(RequestScreenshot(name));
    }
}

// Adds the checks the dialog program made inside itself ("N passed, M
// failed" and a line per failure, in its hidden results edit).
void CollectInsideResults(HWND main) {
    const std::string results = Text(Control(main, selftest::kSelfTestResults));
    int passed = 0;
    int failed = 0;
    if (!CHECK(std::sscanf(results.c_str(), "%d passed, %d failed", &passed, &failed) == 2)) {
        return;
    }
    std::printf("inside the dialog program: %d passed, %d failed\n", passed, failed);
    wincheck::Passed() += passed;
    wincheck::Failed() += failed;
    const std::size_t firstLineEnd = results.find('\n');
    if (failed > 0 && firstLineEnd != std::string::npos) {
        std::printf("%s", results.substr(firstLineEnd + 1).c_str());
    }
    std::fflush(stdout);
}

void CheckInitialState(const Program& program, HWND main) {
    CHECK_EQ(TemplateIdOf(main), selftest::kMainTemplate);
    CHECK_TEXT(ClassOf(main), "#32770");
    CHECK(program.FindDialog(selftest::kMainTemplate) == main);
    CHECK(program.MessageBoxes().empty());
    LRESULT icon = 0;
    CHECK(SendWithTimeout(Control(main, selftest::kIcon), STM_GETICON, 0, 0, &icon) && icon != 0);

    // Timer 1 counts five ticks and steps the progress bar each time.
    CHECK(WaitUntil([&] { return Text(Control(main, selftest::kTicks)) == "ticks: 5"; }, 5000));
    CHECK_EQ(ProgressPos(Control(main, selftest::kProgress)), 10);
    int lower = -1;
    int upper = -1;
    CHECK(ProgressRange(Control(main, selftest::kProgress), &lower, &upper) && lower == 0 && upper == 10);

    HWND combo = Control(main, selftest::kCombo);
    CHECK_LIST(ComboItems(combo), "alpha", "beta", "gamma");
    CHECK_EQ(ComboSelection(combo), 0);
    CHECK_TEXT(Text(combo), "alpha");
    HWND sorted = Control(main, selftest::kSortedCombo);
    CHECK_LIST(ComboItems(sorted), "apple", "banana", "fig", "pear");
    CHECK_EQ(ComboSelection(sorted), 2);

    HWND list = Control(main, selftest::kListView);
    CHECK_LIST(ListViewColumns(list), "Name", "Value");
    CHECK_EQ(ListViewRowCount(list), 3);
    const auto rows = ListViewRows(list);
    if (CHECK_EQ(rows.size(), 3u)) {
        CHECK_LIST(rows[0], "row one", "1");
        CHECK_LIST(rows[1], "row two", "2");
        CHECK_LIST(rows[2], "Grüße €", "3");
    }

    DWORD address = 0;
    CHECK_EQ(IpAddress(Control(main, selftest::kIpAddress), &address), 4);
    CHECK_EQ(address, 0xC0A80114u);

    HWND tab = Control(main, selftest::kTab);
    CHECK_EQ(TabCount(tab), 2);
    CHECK_LIST(TabTexts(tab), "First", "Second");
    CHECK_EQ(TabSelection(tab), 0);
    RECT first{};
    RECT second{};
    CHECK(TabItemRect(tab, 0, &first) && TabItemRect(tab, 1, &second));
    CHECK(second.right > second.left && second.bottom > second.top && second.left >= first.right - 4);

    HWND pageOne = program.FindDialog(selftest::kPageOneTemplate);
    HWND pageTwo = program.FindDialog(selftest::kPageTwoTemplate);
    CHECK(IsVisible(pageOne));
    CHECK(pageTwo != nullptr && !IsVisible(pageTwo));
    CHECK(GetParent(pageOne) == tab);
    CHECK_TEXT(Text(FindControl(main, selftest::kPageOneEdit)), "page one edit");
    CHECK(Control(main, selftest::kPageOneEdit) == nullptr);

    CHECK_TEXT(Text(Control(main, selftest::kEdit)), "typed here");
    CHECK_TEXT(Text(Control(main, selftest::kStatus)), "ready");
    CHECK(ListBoxLines(Control(main, selftest::kLog)).empty());
    CHECK(!IsVisible(Control(main, selftest::kSelfTestResults)));
    Screenshot("dialog_kit_win32_main");
}

void CheckPickTypeAndTabs(const Program& program, HWND main) {
    HWND status = Control(main, selftest::kStatus);
    HWND combo = Control(main, selftest::kCombo);
    CHECK(SelectComboItem(combo, 1));
    CHECK_TEXT(Text(status), "combo 1002 selection 1");
    CHECK_EQ(ComboSelection(combo), 1);
    CHECK_TEXT(Text(combo), "beta");
    CHECK(!SelectComboItem(combo, 7));  // no such item
    CHECK(SelectComboItem(Control(main, selftest::kSortedCombo), 0));
    CHECK_TEXT(Text(status), "sorted apple");

    HWND edit = Control(main, selftest::kEdit);
    CHECK(SetText(edit, "Grüße 42"));
    CHECK_TEXT(Text(edit), "Grüße 42");
    CHECK_TEXT(Text(status), "edit: Grüße 42");
    // Typed text in an editable combo that selects no item: selection -1.
    CHECK(SetText(combo, "zeta"));
    CHECK_TEXT(Text(combo), "zeta");
    CHECK_EQ(ComboSelection(combo), -1);

    HWND tab = Control(main, selftest::kTab);
    CHECK(SelectTab(tab, 1));
    CHECK_TEXT(Text(status), "tab 1 from 1013");
    CHECK_EQ(TabSelection(tab), 1);
    CHECK(IsVisible(program.FindDialog(selftest::kPageTwoTemplate)));
    CHECK(!IsVisible(program.FindDialog(selftest::kPageOneTemplate)));
    HWND pageButton = FindControl(main, selftest::kPageTwoButton);
    CHECK(IsVisible(pageButton));
    CHECK_TEXT(Text(pageButton), "Page button");
    Screenshot("dialog_kit_win32_page_two");
    CHECK(!SelectTab(tab, 2));
    CHECK(SelectTab(tab, 0));
    CHECK(IsVisible(FindControl(main, selftest::kPageOneEdit)));

    CHECK(!Click(Control(main, selftest::kDisabledButton)));
}

void CheckWorkers(const Program& program, HWND main) {
    HWND log = Control(main, selftest::kLog);
    CHECK(Click(Control(main, selftest::kWorkerButton)));
    CHECK(WaitUntil([&] { return ListBoxLines(log).size() >= 6; }, 5000));
    CHECK_LIST(ListBoxLines(log), "send 0", "send 1", "send 2", "post 0", "post 1", "worker done, sent 3");

    // A message box; meanwhile a worker posts a line, which must run inside
    // the box's own message loop.
    CHECK(PostClick(Control(main, selftest::kAskButton)));
    HWND box = program.WaitForMessageBox();
    if (!CHECK(box != nullptr)) {
        return;
    }
    const MessageBoxInfo info = ReadMessageBox(box);
    CHECK_TEXT(info.caption, selftest::kProgramName);
    CHECK_TEXT(info.text, "Proceed with the check?");
    CHECK_EQ(info.buttons.size(), 2u);
    CHECK(!IsEnabled(main));  // the box is modal to the dialog
    CHECK(WaitUntil(
        [&] {
            const auto lines = ListBoxLines(log);
            return !lines.empty() && lines.back() == "posted during box";
        },
        5000));
    CHECK(IsWindow(box));
    Screenshot("dialog_kit_win32_message_box");
    CHECK(AnswerMessageBox(box, IDCANCEL));
    CHECK(WaitUntil([&] { return Text(Control(main, selftest::kStatus)) == "answer 2"; }, 5000));
    CHECK(IsEnabled(main));
}

void CheckAboutBox(const Program& program, HWND main) {
    // Opened through the system menu's command; closed once with its OK
    // button and once with the system command SC_CLOSE (which cancels).
    const struct {
        bool byCloseCommand;
        const char* status;
    } closings[] = {{false, "about closed 1"}, {true, "about closed 2"}};
    for (const auto& closing : closings) {
        CHECK(PostSystemCommand(main, selftest::kAboutCommand));
        HWND about = program.WaitForDialog(selftest::kAboutTemplate);
        if (!CHECK(about != nullptr)) {
            return;
        }
        CHECK_TEXT(Text(about), "About dialog_kit_win32_selftest");
        CHECK(program.MessageBoxes().empty());  // a kit dialog, not a message box
        CHECK(!IsEnabled(main));
        if (closing.byCloseCommand) {
            CHECK(PostSystemCommand(about, SC_CLOSE));
        } else {
            Screenshot("dialog_kit_win32_about");
            CHECK(Click(Control(about, IDOK)));
        }
        CHECK(WaitUntil([&] { return !IsWindow(about); }, 5000));
        CHECK(WaitUntil([&] { return Text(Control(main, selftest::kStatus)) == closing.status; }, 5000));
        CHECK(IsEnabled(main));
    }
}

// Other system commands get the default handling: minimise and restore.
void CheckMinimise(HWND main) {
    CHECK(PostSystemCommand(main, SC_MINIMIZE));
    CHECK(WaitUntil([&] { return IsIconic(main) != FALSE; }, 5000));
    CHECK(PostSystemCommand(main, SC_RESTORE));
    CHECK(WaitUntil([&] { return IsIconic(main) == FALSE; }, 5000));
    CHECK(IsVisible(Control(main, selftest::kListView)));
}

int Drive() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring output = std::wstring(temp) + L"dialog_kit_win32_selftest.out";
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);

    Program program;
    if (!CHECK(program.Start(self, L"--dialog", output))) {
        return wincheck::Finish();
    }
    HWND main = program.WaitForWindow(selftest::kMainCaption, 30000);
    if (!CHECK(main != nullptr)) {
        std::printf("--- dialog program output ---\n%s\n", program.Output().c_str());
        return wincheck::Finish();
    }
    CollectInsideResults(main);
    CheckInitialState(program, main);
    CheckPickTypeAndTabs(program, main);
    CheckWorkers(program, main);
    CheckAboutBox(program, main);
    CheckMinimise(main);

    // Closing ends the program; its exit code is the number of checks that
    // failed inside it after start-up (handlers, workers, the end of DoModal).
    DWORD exitCode = 255;
    CHECK(program.Close(main, 10000, &exitCode));
    CHECK_EQ(exitCode, 0u);
    const std::string printed = program.Output();
    CHECK(printed.find("self-test dialog running") != std::string::npos);
    if (wincheck::Failed() > 0) {
        std::printf("--- dialog program output ---\n%s\n", printed.c_str());
    }
    return wincheck::Finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--dialog") == 0) {
        return selftest::RunSelfTestDialog();
    }
    return Drive();
}
