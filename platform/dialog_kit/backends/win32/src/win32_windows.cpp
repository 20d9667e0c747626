// The Win32 backend: operations on any window, painting, timers, message
// boxes, tasks and time.
#include "dialog_kit/text_encoding.h"
#include "win32_backend.h"

#include <commctrl.h>

namespace dlgkit {
namespace win32 {
namespace {

// A paint session: BeginPaint's PAINTSTRUCT and its window.
struct Win32Paint {
    // EndPaint takes the window from here, so it closes the session on the window that opened it.
    HWND window = nullptr;
    // Must be kept unchanged from BeginPaint to EndPaint; its hdc is what the drawing calls use.
    PAINTSTRUCT paint{};
};

Win32Paint* AsPaint(PaintHandle paint) {
    return reinterpret_cast<Win32Paint*>(paint);
}

// The -1 lengths mark both strings as terminated, and TRUE ignores case, as Windows does for class
// names: "BUTTON" matches "Button".
bool ClassIs(const wchar_t* actual, const wchar_t* expected) {
    return CompareStringOrdinal(actual, -1, expected, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

// ---- identity and tree -------------------------------------------------------------

NativeHandle Win32Backend::ControlById(NativeHandle dialog, int id) {
    HWND window = LiveWindow(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    HWND control = GetDlgItem(window, id);
    // A child dialog is not a control of its parent.
    return (control != nullptr && StateOf(control) == nullptr) ? AsHandle(control) : nullptr;
}

// A dialog is recognised by having a state (StateOf) and gives 0, even when it is a child window.
int Win32Backend::ControlIdOf(NativeHandle window) {
    HWND w = LiveWindow(window);
    if (w == nullptr || StateOf(w) != nullptr) {
        return 0;
    }
    return GetDlgCtrlID(w);
}

// Derives the kind from the window class, and for two classes from the style as well. Label is
// also the answer for a dead handle and for an unknown class, so it does not prove that the
// control is a live static text.
ControlKind Win32Backend::KindOf(NativeHandle control) {
    HWND w = LiveWindow(control);
    if (w == nullptr) {
        return ControlKind::Label;
    }
    wchar_t name[64] = {};
    GetClassNameW(w, name, 64);
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    if (ClassIs(name, L"Static")) {
        // The type is a number in the low style bits, not a set of flags, so it is masked and
        // compared as a whole. SS_ICON is 3 and shares bits with SS_CENTER (1) and SS_RIGHT (2).
        return (style & SS_TYPEMASK) == SS_ICON ? ControlKind::Icon : ControlKind::Label;
    }
    if (ClassIs(name, L"Button")) {
        // Check boxes and radio buttons are of the Button class too and are reported as Button.
        return (style & BS_TYPEMASK) == BS_GROUPBOX ? ControlKind::GroupBox : ControlKind::Button;
    }
    if (ClassIs(name, L"Edit")) {
        return ControlKind::Edit;
    }
    if (ClassIs(name, L"ComboBox")) {
        return ControlKind::ComboBox;
    }
    if (ClassIs(name, L"ListBox")) {
        return ControlKind::ListBox;
    }
    if (ClassIs(name, WC_LISTVIEWW)) {
        return ControlKind::ListView;
    }
    if (ClassIs(name, WC_TABCONTROLW)) {
        return ControlKind::Tab;
    }
    if (ClassIs(name, WC_IPADDRESSW)) {
        return ControlKind::IpAddress;
    }
    if (ClassIs(name, PROGRESS_CLASSW)) {
        return ControlKind::Progress;
    }
    return ControlKind::Label;
}

bool Win32Backend::IsDialog(NativeHandle window) {
    HWND w = LiveWindow(window);
    return w != nullptr && StateOf(w) != nullptr;
}

NativeHandle Win32Backend::ParentOf(NativeHandle window) {
    HWND w = LiveWindow(window);
    if (w == nullptr || (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) == 0) {
        return nullptr;  // GetParent of a top-level window would give its owner
    }
    return AsHandle(GetParent(w));
}

bool Win32Backend::IsAlive(NativeHandle window) {
    return LiveWindow(window) != nullptr;
}

// ---- text, state, geometry ------------------------------------------------------------

void Win32Backend::SetText(NativeHandle window, const std::string& utf8) {
    if (HWND w = LiveWindow(window)) {
        SetWindowTextW(w, Utf8ToWide(utf8).c_str());
    }
}

std::string Win32Backend::Text(NativeHandle window) {
    return WindowTextUtf8(LiveWindow(window));
}

bool Win32Backend::ShowState(NativeHandle window, ShowCommand command) {
    HWND w = LiveWindow(window);
    if (w == nullptr) {
        return false;
    }
    int show = SW_SHOW;
    switch (command) {
        case ShowCommand::Hide:
            show = SW_HIDE;
            break;
        case ShowCommand::Show:
            show = SW_SHOW;
            break;
        case ShowCommand::Minimize:
            show = SW_MINIMIZE;
            break;
        case ShowCommand::Restore:
            show = SW_RESTORE;
            break;
    }
    // Tells whether the window was visible before the call, not whether the call succeeded.
    return ShowWindow(w, show) != FALSE;
}

// A window counts as shown only if its parents are visible too; being covered by other windows
// does not matter.
bool Win32Backend::IsShown(NativeHandle window) {
    HWND w = LiveWindow(window);
    return w != nullptr && IsWindowVisible(w) != FALSE;
}

bool Win32Backend::IsMinimized(NativeHandle window) {
    HWND w = LiveWindow(window);
    return w != nullptr && IsIconic(w) != FALSE;
}

bool Win32Backend::SetEnabled(NativeHandle window, bool enabled) {
    HWND w = LiveWindow(window);
    // The result is true if the window was disabled before the call; it does not report success.
    return w != nullptr && EnableWindow(w, enabled ? TRUE : FALSE) != FALSE;
}

bool Win32Backend::IsEnabled(NativeHandle window) {
    HWND w = LiveWindow(window);
    return w != nullptr && IsWindowEnabled(w) != FALSE;
}

void Win32Backend::Move(NativeHandle window, const PixelRect& rect, bool repaint) {
    if (HWND w = LiveWindow(window)) {
        // MoveWindow wants a size, not a second corner: {10, 20, 110, 70} becomes position 10, 20
        // and size 100 by 50. The position is relative to the parent's client area for a child and
        // to the screen for a top-level window.
        MoveWindow(w, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint ? TRUE : FALSE);
    }
}

// In screen coordinates, unlike Move for a child window. A dead window gives four zeros.
PixelRect Win32Backend::WindowRect(NativeHandle window) {
    RECT r{};
    if (HWND w = LiveWindow(window)) {
        GetWindowRect(w, &r);
    }
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

// Relative to the client area itself, so left and top are 0; ClientOrigin gives its place on the
// screen.
PixelRect Win32Backend::ClientRect(NativeHandle window) {
    RECT r{};
    if (HWND w = LiveWindow(window)) {
        GetClientRect(w, &r);
    }
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

PixelPoint Win32Backend::ClientOrigin(NativeHandle window) {
    POINT p{0, 0};
    if (HWND w = LiveWindow(window)) {
        ClientToScreen(w, &p);
    }
    return PixelPoint{p.x, p.y};
}

void Win32Backend::Invalidate(NativeHandle window) {
    if (HWND w = LiveWindow(window)) {
        InvalidateRect(w, nullptr, TRUE);
    }
}

// While redrawing is off, a list box takes its lines without invalidating
// and repainting for each (under Wine each invalidation is a trip to its
// server); turned on again, the control is repainted once, as the message's
// documentation asks of the caller.
void Win32Backend::SetRedraw(NativeHandle window, bool redraw) {
    if (HWND w = LiveWindow(window)) {
        SendMessageW(w, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
        if (redraw) {
            InvalidateRect(w, nullptr, TRUE);
        }
    }
}

// Paints before returning instead of waiting for the message queue, but only if some part of the
// window is invalid.
void Win32Backend::UpdateNow(NativeHandle window) {
    if (HWND w = LiveWindow(window)) {
        UpdateWindow(w);
    }
}

// ---- icons and the system menu ----------------------------------------------------------

void Win32Backend::SetIcon(NativeHandle window, int iconId, bool big) {
    if (HWND w = LiveWindow(window)) {
        SendMessageW(w, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(IconFor(iconId, big)));
    }
}

void Win32Backend::AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                                        const std::string& text) {
    HWND w = LiveWindow(window);
    // FALSE gives the window's own copy of the system menu, which may be changed; TRUE would reset
    // it to the standard one. A window without a system menu gives null and is left alone.
    HMENU menu = w != nullptr ? GetSystemMenu(w, FALSE) : nullptr;
    if (menu == nullptr) {
        return;
    }
    if (separator) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
        // The choice arrives as WM_SYSCOMMAND, where the system uses the four low bits of the
        // command itself. The ID should therefore have these bits clear and lie below 0xF000,
        // where the predefined commands start.
        AppendMenuW(menu, MF_STRING, commandId, Utf8ToWide(text).c_str());
    }
}

void Win32Backend::DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t lparam) {
    if (HWND w = LiveWindow(window)) {
        DefWindowProcW(w, WM_SYSCOMMAND, static_cast<WPARAM>(command), static_cast<LPARAM>(lparam));
    }
}

// ---- painting ----------------------------------------------------------------------------

PaintHandle Win32Backend::BeginPaint(NativeHandle window) {
    HWND w = LiveWindow(window);
    if (w == nullptr) {
        return nullptr;
    }
    // Allocated on the heap because the session must outlast this call. The returned handle owns
    // it until EndPaint deletes it, so a handle may be ended once and not used afterwards.
    auto* session = new Win32Paint;
    session->window = w;
    // The leading :: reaches the Windows function, which the method of the same name would hide.
    if (::BeginPaint(w, &session->paint) == nullptr) {
        delete session;
        return nullptr;
    }
    return reinterpret_cast<PaintHandle>(session);
}

void Win32Backend::EndPaint(NativeHandle, PaintHandle paint) {
    Win32Paint* session = AsPaint(paint);
    if (session == nullptr) {
        return;
    }
    ::EndPaint(session->window, &session->paint);
    delete session;
}

void Win32Backend::DefaultPaint(NativeHandle window) {
    if (HWND w = LiveWindow(window)) {
        // The default handling marks the invalid area as painted. Without that or a BeginPaint
        // session, Windows would keep sending WM_PAINT.
        DefWindowProcW(w, WM_PAINT, 0, 0);
    }
}

void Win32Backend::EraseIconBackground(NativeHandle window, PaintHandle paint) {
    HWND w = LiveWindow(window);
    Win32Paint* session = AsPaint(paint);
    if (w != nullptr && session != nullptr) {
        // The device context comes from the open session, so this has to run between BeginPaint
        // and EndPaint.
        DefWindowProcW(w, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(session->paint.hdc), 0);
    }
}

void Win32Backend::DrawIcon(PaintHandle paint, int x, int y, int iconId) {
    Win32Paint* session = AsPaint(paint);
    // The big icon is requested because ::DrawIcon draws at the size that SystemMetric reports.
    HICON icon = IconFor(iconId, true);
    if (session != nullptr && icon != nullptr) {
        ::DrawIcon(session->paint.hdc, x, y, icon);
    }
}

int Win32Backend::SystemMetric(Metric metric) {
    return GetSystemMetrics(metric == Metric::IconWidth ? SM_CXICON : SM_CYICON);
}

// ---- timers --------------------------------------------------------------------------------

bool Win32Backend::StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) {
    // Without a callback, ticks arrive as WM_TIMER messages to the window. Starting an ID already
    // running on the window replaces that timer and begins its interval anew.
    HWND w = LiveWindow(window);
    return w != nullptr && SetTimer(w, static_cast<UINT_PTR>(timerId), elapseMs, nullptr) != 0;
}

// A WM_TIMER already in the queue is not removed, so one more tick may arrive after stopping.
bool Win32Backend::StopTimer(NativeHandle window, std::uintptr_t timerId) {
    HWND w = LiveWindow(window);
    return w != nullptr && KillTimer(w, static_cast<UINT_PTR>(timerId)) != FALSE;
}

// ---- message boxes, tasks, time -------------------------------------------------------------

int Win32Backend::ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                                 std::uint32_t style) {
    HWND ownerWindow = LiveWindow(owner);
    if (ownerWindow != nullptr) {
        // The box disables its owner while open. Going up to the top-level window makes that cover
        // the whole program window when the owner is a control or child dialog; a null owner gives
        // a box without one.
        ownerWindow = GetAncestor(ownerWindow, GA_ROOT);
    }
    return MessageBoxW(ownerWindow, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), style);
}

void Win32Backend::PostTask(std::function<void()> task) {
    tasks_.Post(std::move(task));
}

// Blocks the calling thread, which handles no window messages meanwhile.
void Win32Backend::Pause(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

LocalTime Win32Backend::Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    LocalTime now;
    now.year = st.wYear;
    now.month = st.wMonth;
    now.day = st.wDay;
    // Counts from 0 for Sunday, whereas month starts at 1 for January.
    now.dayOfWeek = st.wDayOfWeek;
    now.hour = st.wHour;
    now.minute = st.wMinute;
    now.second = st.wSecond;
    now.millisecond = st.wMilliseconds;
    return now;
}

// Wraps to 0 after about 49.7 days, so measure spans by unsigned subtraction: from 0xFFFFFFF0 to
// 0x10 gives 0x20, 32 ms.
std::uint32_t Win32Backend::TickCount() {
    return GetTickCount();
}

}  // namespace win32
}  // namespace dlgkit
