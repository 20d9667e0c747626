// Drives a real Windows dialog program from outside, as a user would: starts
// it, finds its windows and controls, clicks, picks, types, reads what the
// controls show, answers its message boxes, asks the test runner for
// screenshots, closes it and collects its exit code.
//
// For the Windows test programs run under Wine (scripts/wine/run.sh). Texts
// are UTF-8 on this interface. Every function accepts a null or destroyed
// window and then fails (false, -1, empty). Messages that run a handler of
// the program are sent with a time-out, so a program that hangs fails the
// test instead of blocking it; a handler that opens a modal dialog or a
// message box does not return until it is closed, so use the Post* variants
// for those and wait for the box.
//
//   guidriver::Program program;
//   program.Start(guidriver::BesideThisProgram(L"TQR7300_CAN_Utility.exe"));
//   HWND main = program.WaitForDialog(102);
//   guidriver::SelectComboItem(guidriver::Control(main, 1000), 3);
//   guidriver::Click(guidriver::Control(main, 1001));
//   CHECK(guidriver::Text(guidriver::Control(main, 1002)) == "Set CAN Speed (25kbps) success.\r\n");
//   guidriver::RequestScreenshot("can_utility_main");
//   DWORD code = 0;
//   CHECK(program.Close(main, 5000, &code) && code == 0);
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace guidriver {

// How long the waiting functions wait unless told otherwise.
constexpr int kDefaultTimeoutMs = 10000;

// ---- helpers ------------------------------------------------------------------------

// Polls `condition` every `pollMs` until it holds (true) or `timeoutMs`
// has passed (false).
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kDefaultTimeoutMs, int pollMs = 20);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// The full path of `fileName` in the folder of the running test program
// (the Windows build puts all programs in one folder).
std::wstring BesideThisProgram(const std::wstring& fileName);

// ---- the program under test -----------------------------------------------------------

class Program {
public:
    Program() = default;
    // Ends the program if it still runs (a test that failed half-way).
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts `exePath` with `arguments`, its own folder as the working
    // directory. With `outputFile`, the program's standard output and error
    // go to that file (created anew; read it with Output()); otherwise the
    // program keeps the default handles.
    bool Start(const std::wstring& exePath, const std::wstring& arguments = L"", const std::wstring& outputFile = L"");
    bool IsRunning() const;
    DWORD Id() const { return processId_; }
    HANDLE Handle() const { return process_; }
    // The output file's contents so far.
    std::string Output() const;

    // Waits for the program to end; its exit code in *exitCode.
    bool WaitForExit(int timeoutMs, DWORD* exitCode = nullptr);
    // Asks `window` to close (WM_CLOSE, posted) and waits for the program
    // to end.
    bool Close(HWND window, int timeoutMs = kDefaultTimeoutMs, DWORD* exitCode = nullptr);
    // Last resort: ends the process with exit code 255.
    void Terminate();

    // The program's visible top-level windows, topmost first.
    std::vector<HWND> TopLevelWindows() const;
    // The program's visible top-level window with exactly this caption.
    // Message boxes carry the program's name as caption too: find the kit's
    // dialogs by template ID (WaitForDialog) where that could mix them up.
    HWND WaitForWindow(const std::string& caption, int timeoutMs = kDefaultTimeoutMs) const;
    // The program's visible dialog made from the dialog kit's template
    // `templateId` (a top-level dialog or a page inside one).
    HWND FindDialog(int templateId) const;
    HWND WaitForDialog(int templateId, int timeoutMs = kDefaultTimeoutMs) const;
    // Message boxes: visible top-level standard dialogs (#32770) of the
    // program that are not dialogs of the kit, topmost first.
    std::vector<HWND> MessageBoxes() const;
    HWND WaitForMessageBox(int timeoutMs = kDefaultTimeoutMs) const;

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    std::wstring outputFile_;
};

// ---- windows and controls ---------------------------------------------------------------

// A direct child control of `dialog` (GetDlgItem).
HWND Control(HWND dialog, int id);
// A control anywhere below `root` (pages included), a visible one first.
HWND FindControl(HWND root, int id);
// The dialog kit's template ID of a dialog, or -1 when it is none of the kit's.
int TemplateIdOf(HWND dialog);
// The window class name, e.g. "Button", "#32770".
std::string ClassOf(HWND window);

bool IsVisible(HWND window);  // own flag and all ancestors
bool IsEnabled(HWND window);

// A window's text (WM_GETTEXT): caption, label, edit or combo edit field.
std::string Text(HWND window);
// Types into an edit (WM_SETTEXT; the edit sends EN_CHANGE), or into the edit
// field of an editable combo box (WM_SETTEXT to the field, then its EN_CHANGE
// to the combo box, which updates its selection and sends CBN_EDITCHANGE);
// waits until the program has handled it.
bool SetText(HWND window, const std::string& utf8, int timeoutMs = kDefaultTimeoutMs);

// Clicks a button (BM_CLICK) and waits until the program has handled it.
// False when the button is disabled or hidden (a user could not click it)
// or the handler did not finish in time.
bool Click(HWND button, int timeoutMs = kDefaultTimeoutMs);
// Clicks without waiting: for buttons that open a modal dialog or a box.
bool PostClick(HWND button);
// A system command (WM_SYSCOMMAND, posted): e.g. 0x0010, the About item.
bool PostSystemCommand(HWND window, UINT command);

// ---- combo and list boxes --------------------------------------------------------------

int ComboCount(HWND combo);
int ComboSelection(HWND combo);  // -1: none
std::vector<std::string> ComboItems(HWND combo);
// Selects an item as the user does: CB_SETCURSEL, then CBN_SELCHANGE to the
// combo's parent; waits until the program has handled it.
bool SelectComboItem(HWND combo, int index, int timeoutMs = kDefaultTimeoutMs);

// The list box's lines. A list that changes while it is read (a log that
// scrolls) is read again until two passes agree (a few passes at most).
std::vector<std::string> ListBoxLines(HWND list);
int ListBoxSelection(HWND list);

// ---- common controls (read through a buffer inside the program) -------------------------

int ListViewRowCount(HWND list);
std::vector<std::string> ListViewColumns(HWND list);  // headings
std::string ListViewText(HWND list, int row, int column);
std::vector<std::vector<std::string>> ListViewRows(HWND list);

// Number of non-blank fields (0..4), the address in *address (first field
// in the top byte, blank fields 0); -1 when it cannot be read.
int IpAddress(HWND ip, DWORD* address);

int TabCount(HWND tab);
int TabSelection(HWND tab);
std::vector<std::string> TabTexts(HWND tab);
bool TabItemRect(HWND tab, int index, RECT* rect);  // relative to the tab control
// Selects a tab as the user does: TCN_SELCHANGING to the parent (which may
// refuse), TCM_SETCURSEL, TCN_SELCHANGE; waits until the program handled it.
// Where WM_NOTIFY cannot be sent to another process (Wine), it clicks the
// tab instead, and the control sends the same two notifications.
bool SelectTab(HWND tab, int index, int timeoutMs = kDefaultTimeoutMs);

int ProgressPos(HWND bar);
// The range as lower, upper; false when it cannot be read.
bool ProgressRange(HWND bar, int* lower, int* upper);

// ---- message boxes ----------------------------------------------------------------------

struct MessageBoxInfo {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // IDs of the box's buttons (IDOK, IDCANCEL, ...)
};
MessageBoxInfo ReadMessageBox(HWND box);
// Presses a button of the box (IDOK by default) and waits until it is gone.
bool AnswerMessageBox(HWND box, int buttonId = IDOK, int timeoutMs = kDefaultTimeoutMs);

// ---- screenshots ------------------------------------------------------------------------

// Asks the test runner to save the screen as <artifacts>/<name>.png: creates
// <name>.shot-request in the folder named by TQR7300_ARTIFACTS (a Windows
// path, or a Unix path that is then reached through drive Z:) and waits until
// the runner has removed it. False when no folder is set (no screenshots in
// this run) or the runner did not answer in time.
bool RequestScreenshot(const std::string& name, int timeoutMs = kDefaultTimeoutMs);

// ---- lower level -------------------------------------------------------------------------

// SendMessageTimeout: true when the program handled the message in time.
bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr,
                     int timeoutMs = kDefaultTimeoutMs);

// A block of memory inside the process that owns a window, for the common
// control messages whose arguments point to structures (the system copies
// only the standard messages' arguments between processes).
class RemoteBuffer {
public:
    RemoteBuffer(HWND window, std::size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    bool Valid() const { return address_ != nullptr; }
    // The block's address in the other process (pass it in messages).
    LPARAM Address(std::size_t offset = 0) const;
    bool Write(std::size_t offset, const void* data, std::size_t size);
    bool Read(std::size_t offset, void* data, std::size_t size) const;

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace guidriver
