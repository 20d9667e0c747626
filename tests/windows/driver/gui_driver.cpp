/*
 * Drives the windows of another process from outside: starts the program, finds its windows by
 * caption or template ID, reads and changes its controls, and answers its message boxes. Nearly
 * all control access goes through SendWithTimeout, so a hung program costs a bounded wait.
 * Messages whose structs the system does not carry between processes use a RemoteBuffer, memory
 * allocated inside the target, which is filled, named in the message and read back. Text is UTF-8
 * for callers and UTF-16 towards Windows, converted by Widen and Narrow. Windows that appear later
 * are awaited by polling in WaitUntil, and Program holds the process handle that the process-wide
 * searches depend on.
 */
#include "gui_driver.h"

#include "dialog_kit/win32/win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

namespace guidriver {
namespace {

constexpr std::size_t kTextUnits = 2048;  // remote text buffers, UTF-16 units

// A window can die right after this check, so callers still have to look at the result of the
// message they send.
bool Alive(HWND window) {
    return window != nullptr && IsWindow(window) != FALSE;
}

DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// Gives the part before the last slash of either kind: "C:\a\b.exe" gives "C:\a", and a bare
// "b.exe" gives ".", the current folder.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// Top-level windows of one process, topmost first.
std::vector<HWND> TopLevelWindowsOf(DWORD processId, bool visibleOnly) {
    // The callback is a lambda without captures, as a C function pointer requires, so its filter
    // and its results travel through the LPARAM in this struct.
    struct Search {
        DWORD process;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{processId, visibleOnly, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (ProcessOf(window) == s->process && (!s->visibleOnly || IsWindowVisible(window))) {
                s->found.push_back(window);
            }
            // TRUE keeps the enumeration going; FALSE would end it at this window.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Collects children at every depth, not just direct ones. The root must be a real window: with a
// null root EnumChildWindows lists top-level windows instead, which is why callers check the root
// first or take it from an enumeration.
std::vector<HWND> Descendants(HWND root) {
    std::vector<HWND> found;
    EnumChildWindows(
        root,
        [](HWND window, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Reads a zero-terminated UTF-16 text from a remote buffer.
std::string ReadRemoteText(const RemoteBuffer& buffer, std::size_t offset, std::size_t units) {
    // Reads the whole block and then cuts at the first zero. A failed read gives an empty string,
    // which looks the same as an empty text.
    std::wstring text(units, L'\0');
    if (!buffer.Read(offset, &text[0], units * sizeof(wchar_t))) {
        return std::string();
    }
    text.resize(std::min(units, text.find(L'\0') == std::wstring::npos ? units : text.find(L'\0')));
    return Narrow(text);
}

// Asks a common control for a text through a struct that points at a text
// buffer (LVCOLUMNW, LVITEMW, TCITEMW): struct and buffer go into one block in
// the program's process, and the message fills the buffer. With
// `answerIsLength` the answer is the text's length (LVM_GETITEMTEXTW), else it
// must be nonzero (LVM_GETCOLUMNW, TCM_GETITEMW).
template <class Item>
bool RemoteItemText(HWND control, RemoteBuffer& buffer, UINT message, WPARAM wParam, Item item, bool answerIsLength,
                    std::string* text) {
    // The text buffer lies right behind the struct, and this pointer is an address in the
    // program's process, not to be dereferenced here. The struct is copied byte for byte, so both
    // processes need the same layout for it, pointer size included.
    item.pszText = reinterpret_cast<LPWSTR>(buffer.Address(sizeof(Item)));
    item.cchTextMax = static_cast<int>(kTextUnits);
    // A terminator goes in first because callers reuse one buffer for several items: a control
    // that leaves the buffer alone then yields an empty text, not the previous item's.
    const wchar_t empty = L'\0';
    LRESULT answer = 0;
    if (!buffer.Write(0, &item, sizeof item) || !buffer.Write(sizeof(Item), &empty, sizeof empty) ||
        !SendWithTimeout(control, message, wParam, buffer.Address(), &answer) || (!answerIsLength && !answer)) {
        return false;
    }
    // One unit is added for the terminator and the sum is capped at the buffer: an answer of 5
    // reads 6 units, an answer of 5000 reads 2048, and a negative one reads 1.
    const std::size_t units =
        answerIsLength ? std::min(kTextUnits, static_cast<std::size_t>(std::max<LRESULT>(0, answer)) + 1) : kTextUnits;
    *text = ReadRemoteText(buffer, sizeof(Item), units);
    return true;
}

// The text of item `index` of a combo or list box (`lengthMessage`:
// CB_GETLBTEXTLEN or LB_GETTEXTLEN, `textMessage`: CB_GETLBTEXT or
// LB_GETTEXT). The buffer has room for a longer text than the length said, in
// case the program replaced the item in between (a scrolling log).
bool ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index, std::string* out) {
    // These messages are among the system messages whose text Windows carries between processes,
    // so a local buffer is enough and no RemoteBuffer is needed.
    LRESULT length = 0;
    if (!SendWithTimeout(control, lengthMessage, static_cast<WPARAM>(index), 0, &length) || length < 0) {
        return false;
    }
    // Room for at least 1024 units plus a terminator: a length of 10 gives 1025 units, a length of
    // 3000 gives 3001.
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 1024)) + 1, L'\0');
    LRESULT copied = 0;
    if (!SendWithTimeout(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]),
                         &copied) ||
        copied < 0) {
        return false;
    }
    // The answer may count more units than the text really has, so the first zero in the buffer
    // also limits the length.
    text.resize(std::min(static_cast<std::size_t>(copied), text.find(L'\0')));
    *out = Narrow(text);
    return true;
}

// Sends WM_NOTIFY with `code` from a common control to its parent, the
// NMHDR inside the program's process.
bool NotifyParent(HWND control, UINT code, LRESULT* result, int timeoutMs) {
    HWND parent = GetParent(control);
    RemoteBuffer buffer(control, sizeof(NMHDR));
    if (!Alive(parent) || !buffer.Valid()) {
        return false;
    }
    // WM_NOTIFY carries the control's ID twice, in the header and as wParam; both come from the
    // same field here so that they cannot differ.
    NMHDR header{};
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    // True means that the parent has handled the notification; what it answered is in `result`.
    // SelectTab relies on this difference.
    return buffer.Write(0, &header, sizeof header) &&
           SendWithTimeout(parent, WM_NOTIFY, header.idFrom, buffer.Address(), result, timeoutMs);
}

}  // namespace

// ---- helpers -----------------------------------------------------------------------------

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
    // The condition is tested before the first sleep, so a timeout of 0 still tests it. The time
    // the condition itself takes counts towards the timeout but is not cut short by it.
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition()) {
            return true;
        }
        // Unsigned subtraction stays right when the tick counter wraps: start 0xFFFFFFF0 and now
        // 0x10 give 0x20, that is 32 ms.
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) {
            // One last test after the deadline catches a change that came during the final sleep.
            return condition();
        }
        // At least 1 ms, so that a poll interval of zero or less cannot turn the loop into a busy
        // wait.
        Sleep(static_cast<DWORD>(std::max(1, pollMs)));
    }
}

std::wstring Widen(const std::string& utf8) {
    // The conversion call treats a length of 0 as an error, so empty input is answered before it.
    if (utf8.empty()) {
        return std::wstring();
    }
    // The first call only measures and the second converts. As the length is passed explicitly, no
    // terminator is counted and zeros inside the text survive.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(0, units)), L'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], units);
    }
    return text;
}

std::string Narrow(const std::wstring& utf16) {
    if (utf16.empty()) {
        return std::string();
    }
    // Measures and converts as Widen does, in the other direction. If measuring fails, the result
    // is an empty string.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(0, bytes)), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), &text[0], bytes, nullptr,
                            nullptr);
    }
    return text;
}

std::wstring BesideThisProgram(const std::wstring& fileName) {
    // A null module means the executable of the running process, so the path does not depend on
    // the current directory.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderOf(path) + L"\\" + fileName;
}

// Returns whether the message was processed in time; the window's own answer goes to `result`. The
// two are independent: an answer of 0 with a true return is a valid answer.
bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int timeoutMs) {
    // On a dead window `result` keeps the caller's value, so callers test the return value before
    // they use the answer.
    if (!Alive(window)) {
        return false;
    }
    // Starts at 0 so that a send that fails or times out stores a defined value in `result`.
    DWORD_PTR value = 0;
    const LRESULT ok = SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL,
                                           static_cast<UINT>(std::max(1, timeoutMs)), &value);
    if (result != nullptr) {
        *result = static_cast<LRESULT>(value);
    }
    return ok != 0;
}

// ---- Program ---------------------------------------------------------------------------------

Program::~Program() {
    // A program that still runs is ended with its Program object. The handle is closed last
    // because Terminate needs it.
    if (IsRunning()) {
        Terminate();
    }
    if (process_ != nullptr) {
        CloseHandle(process_);
    }
}

bool Program::Start(const std::wstring& exePath, const std::wstring& arguments, const std::wstring& outputFile) {
    // One object starts one program: process_ stays set after the program exits, so a second Start
    // is refused. After a failed Start it is still null, and another try is possible.
    if (process_ != nullptr) {
        return false;
    }
    // The quotes keep a path with spaces together as the first argument. `arguments` is appended
    // as it is, so the caller quotes inside it where needed.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!outputFile.empty()) {
        // TRUE makes the handle inheritable; without it the program could not use the file as its
        // standard output.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // Sharing for reading and writing lets Output open the file while the program still writes
        // to it. CREATE_ALWAYS empties a file left from an earlier run.
        output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            return false;
        }
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nullptr;
        startup.hStdOutput = output;
        startup.hStdError = output;
        outputFile_ = outputFile;
    }
    const std::wstring folder = FolderOf(exePath);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the pointer to a modifiable string.
    // Handles are inherited only when there is an output file to pass on.
    const BOOL started =
        CreateProcessW(exePath.c_str(), &commandLine[0], nullptr, nullptr,
                       output != INVALID_HANDLE_VALUE ? TRUE : FALSE, 0, nullptr, folder.c_str(), &startup, &info);
    // The program has its own inherited copy by now, so this one is closed whether or not the
    // start succeeded.
    if (output != INVALID_HANDLE_VALUE) {
        CloseHandle(output);
    }
    if (!started) {
        return false;
    }
    CloseHandle(info.hThread);
    // As long as this handle is open Windows does not give the process ID to another process, so
    // searches by processId_ cannot hit a stranger's windows.
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    return true;
}

bool Program::IsRunning() const {
    // A wait of 0 ms returns at once, and a timeout means that the process has not ended.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::string Program::Output() const {
    if (outputFile_.empty()) {
        return std::string();
    }
    // Sharing for writing is required here: the program may still hold the file open for writing,
    // and the open would fail without it. So the output can be read during the run, as far as it
    // has been written.
    HANDLE file = CreateFileW(outputFile_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::string();
    }
    std::string contents;
    char chunk[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, so both that and an error end the
    // loop.
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        contents.append(chunk, read);
    }
    CloseHandle(file);
    return contents;
}

bool Program::WaitForExit(int timeoutMs, DWORD* exitCode) {
    // Negative timeouts become 0. Without that, -1 would turn into 0xFFFFFFFF, which is INFINITE,
    // and the wait could last forever.
    if (process_ == nullptr ||
        WaitForSingleObject(process_, static_cast<DWORD>(std::max(0, timeoutMs))) != WAIT_OBJECT_0) {
        return false;
    }
    // The code is asked for only after the process has ended; before that it would be
    // STILL_ACTIVE.
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return true;
}

bool Program::Close(HWND window, int timeoutMs, DWORD* exitCode) {
    // WM_CLOSE is posted, so a program that answers it with a question box does not block this
    // call; the exit then fails to come and the result is false. If the window is already gone,
    // the exit is still awaited.
    if (Alive(window)) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return WaitForExit(timeoutMs, exitCode);
}

void Program::Terminate() {
    if (process_ != nullptr) {
        // TerminateProcess returns before the process is gone, so the wait of up to 5 seconds lets
        // callers find it ended. The exit code becomes 255.
        TerminateProcess(process_, 255);
        WaitForSingleObject(process_, 5000);
    }
}

std::vector<HWND> Program::TopLevelWindows() const {
    return process_ != nullptr ? TopLevelWindowsOf(processId_, true) : std::vector<HWND>();
}

HWND Program::WaitForWindow(const std::string& caption, int timeoutMs) const {
    HWND found = nullptr;
    // The caption must match exactly. Each round reads the caption of each window by message, so a
    // slow program can stretch the wait beyond the timeout.
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows()) {
                if (Text(window) == caption) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Searches the visible top-level windows and everything below them, so dialogs embedded as child
// pages are found too. A visible match wins at once; otherwise the first hidden one is returned,
// or null if there is none.
HWND Program::FindDialog(int templateId) const {
    HWND hidden = nullptr;
    for (HWND top : TopLevelWindows()) {
        std::vector<HWND> candidates{top};
        const std::vector<HWND> below = Descendants(top);
        candidates.insert(candidates.end(), below.begin(), below.end());
        for (HWND window : candidates) {
            if (TemplateIdOf(window) != templateId) {
                continue;
            }
            if (IsVisible(window)) {
                return window;
            }
            if (hidden == nullptr) {
                hidden = window;
            }
        }
    }
    return hidden;
}

HWND Program::WaitForDialog(int templateId, int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            // `found` keeps the last search's result, so after a timeout a dialog that exists but
            // is hidden is still returned. A caller that needs it visible has to test for that.
            found = FindDialog(templateId);
            return found != nullptr && IsVisible(found);
        },
        timeoutMs);
    return found;
}

std::vector<HWND> Program::MessageBoxes() const {
    std::vector<HWND> boxes;
    for (HWND window : TopLevelWindows()) {
        // A message box shares the class "#32770" with ordinary dialogs; what sets it apart here
        // is that it carries no template ID.
        if (ClassOf(window) == "#32770" && TemplateIdOf(window) < 0) {
            boxes.push_back(window);
        }
    }
    return boxes;
}

HWND Program::WaitForMessageBox(int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            const std::vector<HWND> boxes = MessageBoxes();
            // The windows come topmost first, so of several stacked boxes this is the uppermost.
            found = boxes.empty() ? nullptr : boxes.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// ---- windows and controls ----------------------------------------------------------------------

HWND Control(HWND dialog, int id) {
    // GetDlgItem looks at direct children only; FindControl also reaches controls on nested pages.
    return Alive(dialog) ? GetDlgItem(dialog, id) : nullptr;
}

HWND FindControl(HWND root, int id) {
    if (!Alive(root)) {
        return nullptr;
    }
    HWND hidden = nullptr;
    for (HWND window : Descendants(root)) {
        // Embedded dialogs are child windows with control IDs of their own, which may equal the
        // one sought, so windows with a template ID are passed over.
        if (GetDlgCtrlID(window) != id || TemplateIdOf(window) >= 0) {
            continue;
        }
        // Several pages may use the same control ID; the visible control wins and a hidden one is
        // only the fallback.
        if (IsVisible(window)) {
            return window;
        }
        if (hidden == nullptr) {
            hidden = window;
        }
    }
    return hidden;
}

int TemplateIdOf(HWND dialog) {
    if (!Alive(dialog)) {
        return -1;
    }
    const auto value = reinterpret_cast<std::uintptr_t>(GetPropW(dialog, dlgkit::win32::kTemplateIdProperty));
    // The property holds the template ID plus one, since GetPropW answers null for a missing
    // property. A stored 102 means ID 101, a stored 1 means ID 0, and 0 means no template ID,
    // given as -1.
    return value == 0 ? -1 : static_cast<int>(value - 1);
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    if (Alive(window)) {
        GetClassNameW(window, name, 256);
    }
    return Narrow(name);
}

bool IsVisible(HWND window) {
    // IsWindowVisible takes the parents into account, so a control on a hidden page counts as
    // hidden even if its own style says visible.
    return Alive(window) && IsWindowVisible(window) != FALSE;
}

bool IsEnabled(HWND window) {
    return Alive(window) && IsWindowEnabled(window) != FALSE;
}

std::string Text(HWND window) {
    // Asks by message because GetWindowTextW does not fetch the text of a control in another
    // process. A dead window, a timeout and an empty text all give an empty string.
    LRESULT length = 0;
    if (!SendWithTimeout(window, WM_GETTEXTLENGTH, 0, 0, &length) || length <= 0) {
        return std::string();
    }
    // WM_GETTEXT counts the terminator in its buffer size, hence the extra unit.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT copied = 0;
    if (!SendWithTimeout(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), &copied)) {
        return std::string();
    }
    // The text may change between the two messages. The shorter count is kept, so with a length of
    // 7 and 5 units copied the result has 5.
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, std::min(copied, length))));
    return Narrow(text);
}

bool SetText(HWND window, const std::string& utf8, int timeoutMs) {
    const std::wstring text = Widen(utf8);
    LRESULT result = 0;
    if (ClassOf(window) != "ComboBox") {
        // An edit notifies its parent (EN_CHANGE) of a new text by itself.
        return SendWithTimeout(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result, timeoutMs) &&
               result != FALSE;
    }
    // The edit field of an editable combo box (a drop-down list has none)
    // reports a text set by WM_SETTEXT to nobody, so tell the combo box as
    // the field does when the user types: it then updates its selection
    // and sends CBN_EDITCHANGE to the dialog.
    HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    if (!SendWithTimeout(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), &result, timeoutMs) ||
        result == FALSE) {
        return false;
    }
    // The high word says what happened and the low word which control it was, as in a WM_COMMAND
    // sent by the field itself.
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE);
    return SendWithTimeout(window, WM_COMMAND, command, reinterpret_cast<LPARAM>(edit), nullptr, timeoutMs);
}

// Returns only when the button's handler has finished. A handler that opens a modal dialog keeps
// the call waiting until the timeout; PostClick fits that case.
bool Click(HWND button, int timeoutMs) {
    if (!IsVisible(button) || !IsEnabled(button)) {
        return false;
    }
    return SendWithTimeout(button, BM_CLICK, 0, 0, nullptr, timeoutMs);
}

bool PostClick(HWND button) {
    if (!IsVisible(button) || !IsEnabled(button)) {
        return false;
    }
    // True means only that the click was queued, so the effect has to be awaited separately, for
    // example with WaitForDialog.
    return PostMessageW(button, BM_CLICK, 0, 0) != FALSE;
}

bool PostSystemCommand(HWND window, UINT command) {
    return Alive(window) && PostMessageW(window, WM_SYSCOMMAND, command, 0) != FALSE;
}

// ---- combo and list boxes --------------------------------------------------------------------

int ComboCount(HWND combo) {
    LRESULT count = -1;
    // -1 stands for a failed send, which loops such as the one in ComboItems treat as no items.
    return SendWithTimeout(combo, CB_GETCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

int ComboSelection(HWND combo) {
    LRESULT selection = -1;
    // -1 means either that nothing is selected or that the message failed.
    return SendWithTimeout(combo, CB_GETCURSEL, 0, 0, &selection) ? static_cast<int>(selection) : -1;
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const int count = ComboCount(combo);
    std::string text;
    // Stops at the first item that cannot be read, so the result can be shorter than the count but
    // has no gaps.
    for (int i = 0; i < count && ItemText(combo, CB_GETLBTEXTLEN, CB_GETLBTEXT, i, &text); ++i) {
        items.push_back(text);
    }
    return items;
}

bool SelectComboItem(HWND combo, int index, int timeoutMs) {
    if (!IsVisible(combo) || !IsEnabled(combo)) {
        return false;
    }
    LRESULT selected = -1;
    // The combo box answers with the index it selected, so an index out of range is caught by the
    // comparison. Index -1 clears the selection, and the answer of -1 then matches.
    if (!SendWithTimeout(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, &selected, timeoutMs) ||
        selected != index) {
        return false;
    }
    // CB_SETCURSEL does not notify the dialog, so CBN_SELCHANGE is sent to the parent by hand;
    // without it the dialog would not react to the new selection.
    const WPARAM command = MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE);
    return SendWithTimeout(GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo), nullptr, timeoutMs);
}

namespace {

// One pass over the list box's lines. The buffer is larger than the line's
// length so that a line that changed in between is still read whole.
bool ReadListBoxOnce(HWND list, std::vector<std::string>* lines) {
    lines->clear();
    LRESULT count = 0;
    if (!SendWithTimeout(list, LB_GETCOUNT, 0, 0, &count) || count < 0) {
        return false;
    }
    std::string text;
    for (LRESULT i = 0; i < count; ++i) {
        // An item removed since the count was taken makes the whole pass fail, and ListBoxLines
        // then tries again.
        if (!ItemText(list, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(i), &text)) {
            return false;
        }
        lines->push_back(text);
    }
    return true;
}

}  // namespace

std::vector<std::string> ListBoxLines(HWND list) {
    // A list that the program changes while it is read (a scrolling log)
    // can give a mixed pass; read until two passes agree, a few times at most.
    std::vector<std::string> previous;
    std::vector<std::string> current;
    bool havePrevious = false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!ReadListBoxOnce(list, &current)) {
            continue;
        }
        // Passes reading A, B, B end at the third. If no two passes agree, the fifth and last one
        // is returned.
        if (havePrevious && current == previous) {
            break;
        }
        previous = current;
        havePrevious = true;
    }
    return current;
}

int ListBoxSelection(HWND list) {
    LRESULT selection = -1;
    return SendWithTimeout(list, LB_GETCURSEL, 0, 0, &selection) ? static_cast<int>(selection) : -1;
}

// ---- common controls -------------------------------------------------------------------------

int ListViewRowCount(HWND list) {
    LRESULT count = -1;
    return SendWithTimeout(list, LVM_GETITEMCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

std::vector<std::string> ListViewColumns(HWND list) {
    std::vector<std::string> headings;
    LRESULT header = 0;
    LRESULT count = 0;
    // The header is a window of its own, and its handle is valid in this process too. The list
    // view has no column count message, so the header is asked for the number of its items.
    if (!SendWithTimeout(list, LVM_GETHEADER, 0, 0, &header) || header == 0 ||
        !SendWithTimeout(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &count)) {
        return headings;
    }
    // One buffer serves all columns, with struct and text rewritten for each.
    RemoteBuffer buffer(list, sizeof(LVCOLUMNW) + kTextUnits * sizeof(wchar_t));
    if (!buffer.Valid()) {
        return headings;
    }
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    std::string heading;
    for (LRESULT i = 0;
         i < count && RemoteItemText(list, buffer, LVM_GETCOLUMNW, static_cast<WPARAM>(i), column, false, &heading);
         ++i) {
        headings.push_back(heading);
    }
    return headings;
}

std::string ListViewText(HWND list, int row, int column) {
    RemoteBuffer buffer(list, sizeof(LVITEMW) + kTextUnits * sizeof(wchar_t));
    if (!buffer.Valid() || row < 0 || column < 0) {
        return std::string();
    }
    LVITEMW item{};
    // LVM_GETITEMTEXTW takes the row from wParam and needs only the subitem and the text buffer in
    // the struct, so no mask is set.
    item.iSubItem = column;
    std::string text;
    return RemoteItemText(list, buffer, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), item, true, &text) ? text
                                                                                                       : std::string();
}

std::vector<std::vector<std::string>> ListViewRows(HWND list) {
    std::vector<std::vector<std::string>> rows;
    const int count = ListViewRowCount(list);
    // At least one column is read, so a list without a header still gives the text of its items.
    const int columns = std::max<int>(1, static_cast<int>(ListViewColumns(list).size()));
    for (int r = 0; r < count; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            // A cell that cannot be read becomes an empty string, which keeps each row at the same
            // number of columns.
            row.push_back(ListViewText(list, r, c));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Returns how many of the four fields are filled in, or -1 on failure. The address has the first
// field in its highest byte: fields 1, 2, 3, 4 give 0x01020304.
int IpAddress(HWND ip, DWORD* address) {
    RemoteBuffer buffer(ip, sizeof(DWORD));
    const DWORD zero = 0;
    LRESULT filled = 0;
    if (!buffer.Valid() || !buffer.Write(0, &zero, sizeof zero) ||
        !SendWithTimeout(ip, IPM_GETADDRESS, 0, buffer.Address(), &filled)) {
        return -1;
    }
    DWORD value = 0;
    if (!buffer.Read(0, &value, sizeof value)) {
        return -1;
    }
    if (address != nullptr) {
        *address = value;
    }
    return static_cast<int>(filled);
}

int TabCount(HWND tab) {
    LRESULT count = -1;
    return SendWithTimeout(tab, TCM_GETITEMCOUNT, 0, 0, &count) ? static_cast<int>(count) : -1;
}

int TabSelection(HWND tab) {
    LRESULT selection = -1;
    return SendWithTimeout(tab, TCM_GETCURSEL, 0, 0, &selection) ? static_cast<int>(selection) : -1;
}

// Reads like ListViewColumns, with one buffer for all tabs and a stop at the first tab that gives
// no text.
std::vector<std::string> TabTexts(HWND tab) {
    std::vector<std::string> texts;
    const int count = TabCount(tab);
    RemoteBuffer buffer(tab, sizeof(TCITEMW) + kTextUnits * sizeof(wchar_t));
    if (!buffer.Valid()) {
        return texts;
    }
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    std::string text;
    for (int i = 0; i < count && RemoteItemText(tab, buffer, TCM_GETITEMW, static_cast<WPARAM>(i), item, false, &text);
         ++i) {
        texts.push_back(text);
    }
    return texts;
}

bool TabItemRect(HWND tab, int index, RECT* rect) {
    RemoteBuffer buffer(tab, sizeof(RECT));
    LRESULT ok = 0;
    // The control answers 0 for an index without a tab, so such an index gives false. The
    // rectangle is in the tab control's client coordinates.
    if (rect == nullptr || !buffer.Valid() ||
        !SendWithTimeout(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), buffer.Address(), &ok) || !ok) {
        return false;
    }
    return buffer.Read(0, rect, sizeof(RECT));
}

// TCM_SETCURSEL changes the tab without any notification, so the two that a user's click would
// cause are sent around it: TCN_SELCHANGING, which the parent may refuse, and TCN_SELCHANGE, on
// which it can switch pages.
bool SelectTab(HWND tab, int index, int timeoutMs) {
    if (!IsVisible(tab) || !IsEnabled(tab) || index < 0 || index >= TabCount(tab)) {
        return false;
    }
    LRESULT refused = 0;
    // False means that the notification did not get through, which leads to the click below; a
    // parent's refusal comes back in `refused` and ends the call.
    if (NotifyParent(tab, TCN_SELCHANGING, &refused, timeoutMs)) {
        if (refused) {
            return false;
        }
        LRESULT previous = 0;
        return SendWithTimeout(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0, &previous, timeoutMs) &&
               NotifyParent(tab, TCN_SELCHANGE, nullptr, timeoutMs);
    }
    // Where the system does not pass WM_NOTIFY between processes (Wine),
    // click the tab: the control then sends both notifications itself.
    RECT item{};
    if (!TabItemRect(tab, index, &item)) {
        return false;
    }
    // The middle of the tab: edges at 2 and 62 give 32.
    const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    // The selection is checked at the end because the parent can refuse the change here too, and
    // the mouse messages do not tell.
    return SendWithTimeout(tab, WM_LBUTTONDOWN, MK_LBUTTON, point, nullptr, timeoutMs) &&
           SendWithTimeout(tab, WM_LBUTTONUP, 0, point, nullptr, timeoutMs) && TabSelection(tab) == index;
}

int ProgressPos(HWND bar) {
    LRESULT pos = 0;
    return SendWithTimeout(bar, PBM_GETPOS, 0, 0, &pos) ? static_cast<int>(pos) : -1;
}

bool ProgressRange(HWND bar, int* lower, int* upper) {
    // PBM_GETRANGE without a structure: wParam TRUE gives the lower limit.
    LRESULT low = 0;
    LRESULT high = 0;
    // Both limits are fetched before either is stored, so a failure leaves the caller's values
    // alone.
    if (!SendWithTimeout(bar, PBM_GETRANGE, TRUE, 0, &low) || !SendWithTimeout(bar, PBM_GETRANGE, FALSE, 0, &high)) {
        return false;
    }
    if (lower != nullptr) {
        *lower = static_cast<int>(low);
    }
    if (upper != nullptr) {
        *upper = static_cast<int>(high);
    }
    return true;
}

// ---- message boxes ---------------------------------------------------------------------------

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    if (!Alive(box)) {
        return info;
    }
    info.caption = Text(box);
    // The text is the static with ID 0xFFFF; otherwise the longest text of
    // a static that is not the box's icon.
    HWND textControl = GetDlgItem(box, 0xFFFF);
    // If a control has this ID but is not a static, the text stays empty: the search below runs
    // only when no control has the ID.
    if (textControl != nullptr && ClassOf(textControl) == "Static") {
        info.text = Text(textControl);
    }
    for (HWND child : Descendants(box)) {
        const std::string cls = ClassOf(child);
        if (cls == "Button") {
            // The buttons are listed by control ID, the value AnswerMessageBox expects.
            info.buttons.push_back(GetDlgCtrlID(child));
        } else if (textControl == nullptr && cls == "Static" &&
                   (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
            const std::string text = Text(child);
            // Keeps the longest text seen so far, measured in UTF-8 bytes.
            if (text.size() > info.text.size()) {
                info.text = text;
            }
        }
    }
    return info;
}

bool AnswerMessageBox(HWND box, int buttonId, int timeoutMs) {
    HWND button = GetDlgItem(box, buttonId);
    if (!Alive(box) || button == nullptr) {
        return false;
    }
    // Posts the command that a click on the button would send. Success is then judged by the box's
    // window disappearing, not by the post.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return WaitUntil([&] { return !IsWindow(box); }, timeoutMs);
}

// ---- screenshots -----------------------------------------------------------------------------

bool RequestScreenshot(const std::string& name, int timeoutMs) {
    const wchar_t* folder = _wgetenv(L"TQR7300_ARTIFACTS");
    if (folder == nullptr || *folder == L'\0') {
        return false;
    }
    std::wstring path = folder;
    // For example "/tmp/out" becomes "Z:\tmp\out", and the step below adds the closing backslash.
    if (path[0] == L'/') {
        // A Unix path: Wine shows the Unix root as drive Z:.
        std::replace(path.begin(), path.end(), L'/', L'\\');
        path = L"Z:" + path;
    }
    if (path.back() != L'\\') {
        path += L'\\';
    }
    path += Widen(name) + L".shot-request";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    // The file was opened without sharing, so it has to be closed before the wait; nobody else
    // could delete it while the handle is open.
    CloseHandle(file);
    return WaitUntil([&] { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; }, timeoutMs, 50);
}

// ---- RemoteBuffer ----------------------------------------------------------------------------

RemoteBuffer::RemoteBuffer(HWND window, std::size_t size) : size_(size) {
    if (!Alive(window) || size == 0) {
        return;
    }
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE,
                           ProcessOf(window));
    if (process_ == nullptr) {
        return;
    }
    // Fresh pages are filled with zeros, and they can be read and written but not executed.
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
    // The memory is released through process_, so the handle must be closed after it. MEM_RELEASE
    // requires a size of 0 and frees the whole block.
    if (address_ != nullptr) {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    if (process_ != nullptr) {
        CloseHandle(process_);
    }
}

// The result is meant for message parameters and struct fields that the target process reads; in
// this process it points to nothing useful.
LPARAM RemoteBuffer::Address(std::size_t offset) const {
    return address_ == nullptr ? 0 : reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset);
}

bool RemoteBuffer::Write(std::size_t offset, const void* data, std::size_t size) {
    SIZE_T written = 0;
    // Access must end within the requested size, and ending exactly at it is allowed: in a 16-byte
    // buffer, 8 bytes at offset 8 fit and 8 bytes at offset 9 do not. A partial copy counts as
    // failure.
    return address_ != nullptr && offset + size <= size_ &&
           WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &written) && written == size;
}

bool RemoteBuffer::Read(std::size_t offset, void* data, std::size_t size) const {
    SIZE_T read = 0;
    // The same bounds and the same all-or-nothing rule as in Write; on false the contents of
    // `data` should not be used.
    return address_ != nullptr && offset + size <= size_ &&
           ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, &read) && read == size;
}

}  // namespace guidriver
