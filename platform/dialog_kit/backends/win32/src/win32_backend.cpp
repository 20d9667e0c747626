// The Win32 backend: the application side and the dialogs (creation from
// in-memory templates, the dialog procedure that turns window messages into
// the kit's events, modal loops, destruction).
#include "win32_backend.h"

#include "dialog_kit/text_encoding.h"
#include "dialog_kit/win32/win32_backend.h"
#include "template_builder.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace dlgkit {
namespace win32 {
namespace {

// The one backend of the process (the dialog procedure is a plain function).
Win32Backend* g_instance = nullptr;

// Works by offset: the WM_CTLCOLOR messages are numbered in a row from WM_CTLCOLORMSGBOX, so
// WM_CTLCOLOREDIT gives 1, WM_CTLCOLORLISTBOX 2, WM_CTLCOLORBTN 3 and WM_CTLCOLORSTATIC 6.
// ColourQuery has to keep its values in that same order.
ColourQuery ColourQueryOf(UINT message) {
    return static_cast<ColourQuery>(message - WM_CTLCOLORMSGBOX);
}

// Compares only the tail of the text, ordinally and without regard to case, so the user's locale
// has no say. "tool.EXE" against ".exe" compares the 4 characters from offset 4 and matches. A
// text shorter than the suffix is turned away first, since the subtraction below would wrap
// around.
bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return CompareStringOrdinal(text.c_str() + (text.size() - suffix.size()), static_cast<int>(suffix.size()),
                                suffix.c_str(), static_cast<int>(suffix.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// Null windows and windows without text both give an empty string, so a caller cannot tell them
// apart by the result.
std::string WindowTextUtf8(HWND window) {
    if (window == nullptr) {
        return std::string();
    }
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return std::string();
    }
    // One character more than the length, because GetWindowTextW also writes a terminating null
    // and counts it in the buffer size.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, &text[0], length + 1);
    // The length asked for earlier may be larger than what was really copied; cutting to the
    // copied count drops the terminator and any unused tail.
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return WideToUtf8(text.c_str());
}

std::unique_ptr<Backend> CreateBackend() {
    return std::make_unique<Win32Backend>();
}

// The newest backend becomes the one DialogProc hands its messages to, so a second one must not be
// created while dialogs of the first are open: their windows would not be found in its map.
Win32Backend::Win32Backend() {
    g_instance = this;
    tasks_.AttachToThisThread();
}

Win32Backend::~Win32Backend() {
    // Clears the pointer only if it is still this object's, so destroying an older backend does
    // not cut off a newer one. Once it is null, DialogProc answers FALSE to every message.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

// ---- application ------------------------------------------------------------------

// The command line split as the C runtime splits it for argv.
std::vector<std::string> Win32Backend::ProgramArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) {
        return arguments;
    }
    // Word 0 is the program itself and is left out; a program started without arguments gives an
    // empty list.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(WideToUtf8(words[i]));
    }
    // CommandLineToArgvW returns the pointer array and its strings as one block, so a single
    // LocalFree releases it all, and only after the words have been converted.
    LocalFree(words);
    return arguments;
}

std::string Win32Backend::ProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::string();
        }
        // A path that does not fit is cut and the buffer size is returned, so only a length below
        // the size proves the path complete. Otherwise the buffer doubles, 260 to 520 to 1040
        // characters, and the call is repeated.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // Keeps what follows the last separator and drops an .exe ending in any case:
    // "C:\Tools\Setup.EXE" becomes "Setup". Other endings stay part of the name.
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (EndsWithNoCase(name, L".exe")) {
        name.resize(name.size() - 4);
    }
    return WideToUtf8(name.c_str());
}

void Win32Backend::RegisterCommonControls(std::uint32_t classes) {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = classes;
    // The classes are noted only on success, so a failed registration is tried again for the next
    // dialog that needs them.
    if (InitCommonControlsEx(&icc)) {
        registeredClasses_ |= classes;
    }
}

// ---- dialogs -------------------------------------------------------------------------

int Win32Backend::RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) {
    // Blocks until the dialog is closed. The result travels through the shared DialogState rather
    // than the return value of DialogBoxIndirectParamW, which lets a result of -1 stand for both a
    // dialog that was not created and one that closed without EndModalDialog.
    tasks_.AttachToThisThread();
    // A dialog whose common controls are not registered cannot be created;
    // register what the template needs, as MFC does before it runs one.
    const DWORD needed = CommonControlClassesOf(dialog) & ~registeredClasses_;
    if (needed != 0) {
        RegisterCommonControls(needed);
    }
    HWND ownerWindow = LiveWindow(owner);
    // The dialog manager disables the owner while the dialog runs. Taking the root window makes
    // this the whole top-level window even when the caller passes a control or a page inside it.
    if (ownerWindow != nullptr) {
        ownerWindow = GetAncestor(ownerWindow, GA_ROOT);
    }
    const std::vector<std::uint32_t> layout = BuildDialogTemplate(dialog, false);
    auto state = std::make_shared<DialogState>();
    state->backend = this;
    state->layout = &dialog;
    state->sink = sink;
    state->owner = ownerWindow;
    state->templateId = dialog.id;
    state->modal = true;
    // Must come before the creation call: WM_INITDIALOG arrives inside it, and InitDialog accepts
    // only a state it finds in this list.
    creating_.push_back(state);
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), ownerWindow,
                            &Win32Backend::DialogProc, reinterpret_cast<LPARAM>(state.get()));
    // Removed by value and not from the end, because the entry stays listed for the whole modal
    // loop and other dialogs may add and remove theirs meanwhile.
    creating_.erase(std::remove(creating_.begin(), creating_.end(), state), creating_.end());
    // The window is filled in by InitDialog, so null means that WM_INITDIALOG never got that far.
    if (state->window == nullptr) {
        return -1;  // never created
    }
    return state->ended ? state->result : -1;
}

// Works for modal dialogs of this backend only. The first call decides: once ended is set, later
// calls are ignored and cannot change the result. It can already be called from the sink's
// InitDialog event, as the state is in the map by then.
void Win32Backend::EndModalDialog(NativeHandle dialog, int result) {
    HWND window = LiveWindow(dialog);
    const std::shared_ptr<DialogState> state = StateOf(window);
    if (state == nullptr || !state->modal || state->ended) {
        return;
    }
    state->ended = true;
    state->result = result;
    ::EndDialog(window, result);
}

NativeHandle Win32Backend::CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) {
    tasks_.AttachToThisThread();
    const DWORD needed = CommonControlClassesOf(dialog) & ~registeredClasses_;
    if (needed != 0) {
        RegisterCommonControls(needed);
    }
    HWND parentWindow = LiveWindow(parent);
    // Without a live parent a child window cannot exist, so a layout marked Child is then built as
    // a popup with no owner. A layout not marked Child becomes a popup owned by the parent's
    // top-level window.
    const bool asChild = HasStyle(dialog.style, DialogStyle::Child) && parentWindow != nullptr;
    HWND owner = (!asChild && parentWindow != nullptr) ? GetAncestor(parentWindow, GA_ROOT) : nullptr;
    const std::vector<std::uint32_t> layout = BuildDialogTemplate(dialog, asChild);
    auto state = std::make_shared<DialogState>();
    state->backend = this;
    state->layout = &dialog;
    state->sink = sink;
    state->owner = owner;
    state->templateId = dialog.id;
    // Listed only for the length of the creation call, which returns once initialisation is done;
    // from InitDialog on, dialogs_ keeps the state alive.
    creating_.push_back(state);
    HWND window = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()), asChild ? parentWindow : owner,
        &Win32Backend::DialogProc, reinterpret_cast<LPARAM>(state.get()));
    creating_.erase(std::remove(creating_.begin(), creating_.end(), state), creating_.end());
    // The sink may destroy the dialog during its initialisation, so the handle is checked again
    // before it is given out.
    return (window != nullptr && IsWindow(window)) ? AsHandle(window) : nullptr;
}

void Win32Backend::DestroyWindowTree(NativeHandle window) {
    HWND target = LiveWindow(window);
    if (target == nullptr) {
        return;
    }
    // A modal dialog's loop ends with it (EndDialog also re-enables the
    // owner); its RunModalDialog then returns -1 unless a result was set.
    const std::shared_ptr<DialogState> state = StateOf(target);
    if (state != nullptr && state->modal && !state->ended) {
        ::EndDialog(target, -1);
    }
    // Child windows go with it. WM_DESTROY and WM_NCDESTROY reach the dialog procedure inside this
    // call, so the dialog's state has left dialogs_ when it returns. Windows allows this only on
    // the thread that created the window.
    DestroyWindow(target);
}

PixelRect Win32Backend::MapDialogUnits(NativeHandle dialog, const PixelRect& units) {
    HWND window = LiveWindow(dialog);
    // Climbs from a control or nested window to the nearest dialog this backend knows, whose font
    // sets the scale. The climb stops at a window that is not a child, because GetParent would
    // return its owner there, which may use another font.
    while (window != nullptr && StateOf(window) == nullptr) {
        window = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
    }
    if (window != nullptr) {
        RECT rect{units.left, units.top, units.right, units.bottom};
        if (MapDialogRect(window, &rect)) {
            return PixelRect{rect.left, rect.top, rect.right, rect.bottom};
        }
    }
    // No dialog: the system font's base units.
    const LONG base = GetDialogBaseUnits();
    const int bx = LOWORD(base);
    const int by = HIWORD(base);
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height. With base units of 8 by 16, a right edge of 200 gives 400 pixels and a bottom of 100
    // gives 200.
    return PixelRect{MulDiv(units.left, bx, 4), MulDiv(units.top, by, 8), MulDiv(units.right, bx, 4),
                     MulDiv(units.bottom, by, 8)};
}

// ---- the dialog procedure -------------------------------------------------------------

std::shared_ptr<Win32Backend::DialogState> Win32Backend::StateOf(HWND window) const {
    if (window == nullptr) {
        return nullptr;
    }
    auto found = dialogs_.find(window);
    // Null for windows that are not this backend's dialogs, and for dialogs before WM_INITDIALOG
    // or after WM_NCDESTROY. The returned pointer shares ownership, so the state outlasts its
    // removal from the map.
    return found == dialogs_.end() ? nullptr : found->second;
}

// The sink runs arbitrary program code and may destroy the dialog before this returns, so callers
// check IsWindow before they touch the window again. Without a sink the caller gets a default
// EventResult.
EventResult Win32Backend::Deliver(const std::shared_ptr<DialogState>& state, const Event& event) {
    if (state == nullptr || state->sink == nullptr) {
        return EventResult();
    }
    return state->sink->HandleEvent(AsHandle(state->window), event);
}

HICON Win32Backend::IconFor(int iconId, bool big) {
    const int size = GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
    return icons_.Get(iconId, size > 0 ? size : (big ? 32 : 16));
}

void Win32Backend::FillControls(HWND window, const DialogTemplate& dialog) {
    // Controls are matched to their templates in creation order, so that
    // several controls with the same ID (labels) are told apart.
    HWND control = GetWindow(window, GW_CHILD);
    for (const ControlTemplate& item : dialog.controls) {
        // Fewer windows than template entries ends the filling early; the remaining entries are
        // skipped.
        if (control == nullptr) {
            break;
        }
        switch (item.kind) {
            case ControlKind::ComboBox:
                for (const std::string& text : item.items) {
                    SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
                }
                if (!item.text.empty()) {
                    SetWindowTextW(control, Utf8ToWide(item.text).c_str());
                }
                break;
            case ControlKind::ListBox:
                for (const std::string& text : item.items) {
                    SendMessageW(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(text).c_str()));
                }
                break;
            case ControlKind::Icon: {
                char* end = nullptr;
                const long iconId = std::strtol(item.text.c_str(), &end, 10);
                // The text of an icon control holds its icon number in decimal: "128" loads icon
                // 128. Text without leading digits, zero and negative numbers leave the control
                // without an icon from here.
                if (end != item.text.c_str() && iconId > 0) {
                    SendMessageW(control, STM_SETICON,
                                 reinterpret_cast<WPARAM>(IconFor(static_cast<int>(iconId), true)), 0);
                }
                break;
            }
            default:
                break;
        }
        // Advances for each template entry, also for kinds that need no filling; otherwise the
        // following entries would be applied to the wrong windows.
        control = GetWindow(control, GW_HWNDNEXT);
    }
}

void Win32Backend::CenterOverOwner(HWND window, HWND owner) {
    RECT area{};
    // A hidden or minimised owner has no useful place on the screen, so the work area is used
    // instead.
    if (owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Half of the spare room goes on each side: over an owner from 100 to 900, a dialog 300 wide
    // starts at 100 + (800 - 300) / 2 = 350.
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    // Keep the title bar on the screen.
    RECT screen{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    // The right limit is applied first and the left one last, so a dialog wider than the work area
    // keeps its left edge visible. In a work area from 0 to 1920, a dialog 400 wide at x 1700
    // moves to 1520. The next line does the same for top and bottom.
    x = std::max(static_cast<int>(screen.left), std::min(x, static_cast<int>(screen.right) - width));
    y = std::max(static_cast<int>(screen.top), std::min(y, static_cast<int>(screen.bottom) - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The pointer is only compared with the entries of creating_, not followed, until a match gives a
// shared reference to the state. Without a match the dialog stays unknown and gets no events.
INT_PTR Win32Backend::InitDialog(HWND window, DialogState* creating) {
    std::shared_ptr<DialogState> state;
    for (const auto& candidate : creating_) {
        if (candidate.get() == creating) {
            state = candidate;
        }
    }
    if (state == nullptr) {
        return FALSE;
    }
    // Window and map entry must be set before the first event: Deliver passes the window on, and
    // calls the sink makes back into the backend look the state up by it.
    state->window = window;
    dialogs_[window] = state;
    // Stored as the ID plus 1, since a window without the property reads as null: ID 0 is kept as
    // 1 and ID 129 as 130. A reader has to subtract 1 again.
    SetPropW(window, kTemplateIdProperty,
             reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(static_cast<unsigned>(state->templateId) + 1u)));
    if (state->layout != nullptr) {
        FillControls(window, *state->layout);
    }
    // Taken after the controls are filled and before the sink runs, so that a change of place can
    // be put down to the sink.
    RECT before{};
    GetWindowRect(window, &before);

    Event created;
    created.kind = EventKind::Created;
    Deliver(state, created);
    Event init;
    init.kind = EventKind::InitDialog;
    const EventResult result = Deliver(state, init);
    // The layout belongs to the caller and is needed only up to here; clearing the pointer keeps
    // later messages from using it.
    state->layout = nullptr;
    if (!IsWindow(window)) {
        return FALSE;
    }
    // A top-level dialog that its initialisation did not place is centred
    // over its owner (or the screen), as MFC does.
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) == 0) {
        RECT after{};
        GetWindowRect(window, &after);
        // Only the top left corner counts: a dialog that was merely resized is still centred, now
        // with its new size.
        if (after.left == before.left && after.top == before.top) {
            CenterOverOwner(window, state->owner);
        }
    }
    // TRUE lets the dialog manager set the initial focus. A sink that handled the event and
    // returned 0 has set the focus itself, and FALSE leaves it there.
    return (!result.handled || result.value != 0) ? TRUE : FALSE;
}

INT_PTR CALLBACK Win32Backend::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32Backend* backend = g_instance;
    if (backend == nullptr) {
        return FALSE;
    }
    if (message == WM_INITDIALOG) {
        return backend->InitDialog(window, reinterpret_cast<DialogState*>(lParam));
    }
    // This local reference keeps the state alive for the whole message, even when the handler
    // destroys the window and OnFinalDestroy erases the map entry.
    const std::shared_ptr<DialogState> state = backend->StateOf(window);
    if (state == nullptr) {
        return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT, ...)
    }
    return backend->HandleDialogMessage(state, message, wParam, lParam);
}

// ---- the messages a dialog's sink hears: one handler each -------------------------------

INT_PTR Win32Backend::OnCommand(const std::shared_ptr<DialogState>& state, const DialogMessage& m) {
    Event event;
    event.kind = EventKind::Command;
    // The low word is the control ID and the high word the notification code: an EN_CHANGE from
    // control 100 comes as 0x03000064 and gives ID 100 and code 0x0300. Menu and accelerator
    // commands carry no control handle.
    event.controlId = static_cast<int>(LOWORD(m.wParam));
    event.code = static_cast<int>(HIWORD(m.wParam));
    event.control = AsHandle(reinterpret_cast<HWND>(m.lParam));
    return Deliver(state, event).handled ? TRUE : FALSE;
}

INT_PTR Win32Backend::OnNotify(const std::shared_ptr<DialogState>& state, const DialogMessage& m) {
    const auto* header = reinterpret_cast<const NMHDR*>(m.lParam);
    if (header == nullptr) {
        return FALSE;
    }
    Event event;
    event.kind = EventKind::Notify;
    event.controlId = static_cast<int>(header->idFrom);
    // Common control codes count down from zero as unsigned numbers, so they turn negative here:
    // NM_CLICK is -2.
    event.code = static_cast<int>(header->code);
    event.control = AsHandle(header->hwndFrom);
    const EventResult result = Deliver(state, event);
    if (!result.handled) {
        return FALSE;
    }
    // A dialog procedure returns only whether it handled the message; the answer for the control
    // goes through DWLP_MSGRESULT. The window may have been destroyed by the sink, hence the
    // check.
    if (IsWindow(state->window)) {
        SetWindowLongPtrW(state->window, DWLP_MSGRESULT, static_cast<LONG_PTR>(result.value));
    }
    return TRUE;
}

INT_PTR Win32Backend::OnTimer(const std::shared_ptr<DialogState>& state, const DialogMessage& m) {
    Event event;
    event.kind = EventKind::Timer;
    event.timerId = static_cast<std::uintptr_t>(m.wParam);
    return Deliver(state, event).handled ? TRUE : FALSE;
}

INT_PTR Win32Backend::OnSysCommand(const std::shared_ptr<DialogState>& state, const DialogMessage& m) {
    Event event;
    event.kind = EventKind::SysCommand;
    // Passed on unmasked. Windows uses the low four bits itself, so a comparison with an SC_ value
    // has to mask with 0xFFF0.
    event.sysCommand = static_cast<std::uint32_t>(m.wParam);
    event.lparam = static_cast<std::intptr_t>(m.lParam);
    // An unhandled command goes back to the dialog manager, which then moves, sizes or closes the
    // window as usual.
    if (!Deliver(state, event).handled) {
        return FALSE;
    }
    if (IsWindow(state->window)) {
        SetWindowLongPtrW(state->window, DWLP_MSGRESULT, 0);
    }
    return TRUE;
}

INT_PTR Win32Backend::OnPaint(const std::shared_ptr<DialogState>& state, const DialogMessage&) {
    Event event;
    event.kind = EventKind::Paint;
    const bool handled = Deliver(state, event).handled;
    // A handler that painted nothing must not leave the window invalid, or
    // WM_PAINT would come back for ever.
    HWND window = state->window;
    if (handled && IsWindow(window) && GetUpdateRect(window, nullptr, FALSE)) {
        ValidateRect(window, nullptr);
    }
    return handled ? TRUE : FALSE;
}

INT_PTR Win32Backend::OnQueryDragIcon(const std::shared_ptr<DialogState>& state, const DialogMessage&) {
    Event event;
    event.kind = EventKind::QueryDragIcon;
    const EventResult result = Deliver(state, event);
    if (!result.handled || result.value == 0) {
        return FALSE;
    }
    // The value the sink returned is an icon number, not a handle. WM_QUERYDRAGICON is one of the
    // few messages whose answer a dialog procedure returns directly, without DWLP_MSGRESULT.
    return reinterpret_cast<INT_PTR>(IconFor(static_cast<int>(result.value), true));
}

// The core answers a close request itself (a dialog cancels); the dialog
// manager's own answer (an IDCANCEL command) must not follow.
INT_PTR Win32Backend::OnClose(const std::shared_ptr<DialogState>& state, const DialogMessage&) {
    Event event;
    event.kind = EventKind::Close;
    Deliver(state, event);
    return TRUE;
}

// The child windows still exist at this point and the state is still in the map, so the sink can
// read its controls a last time. The result is ignored, as destruction cannot be refused.
INT_PTR Win32Backend::OnDestroy(const std::shared_ptr<DialogState>& state, const DialogMessage&) {
    Event event;
    event.kind = EventKind::Destroy;
    Deliver(state, event);
    return FALSE;
}

// The last message of the window; its children are gone by now. The sink hears the event before
// the state is taken apart, and the state itself survives the erase through the reference
// DialogProc holds.
INT_PTR Win32Backend::OnFinalDestroy(const std::shared_ptr<DialogState>& state, const DialogMessage&) {
    Event event;
    event.kind = EventKind::FinalDestroy;
    Deliver(state, event);
    // Others may still hold the state, such as RunModalDialog waiting for its result; without a
    // sink, nothing more can be delivered through it.
    state->sink = nullptr;
    RemovePropW(state->window, kTemplateIdProperty);
    dialogs_.erase(state->window);
    return FALSE;
}

// The normal colours and brush, then the program's text colour if it gave one.
INT_PTR Win32Backend::OnControlColour(const std::shared_ptr<DialogState>& state, const DialogMessage& m) {
    HWND control = reinterpret_cast<HWND>(m.lParam);
    Event event;
    event.kind = EventKind::QueryTextColour;
    event.control = AsHandle(control);
    event.controlId = control != nullptr ? GetDlgCtrlID(control) : 0;
    event.colourQuery = ColourQueryOf(m.message);
    const EventResult result = Deliver(state, event);
    if (!result.handled || !result.hasTextColour) {
        return FALSE;
    }
    // The default handling sets the colours in the device context and returns the matching brush,
    // so it must run before SetTextColor, or it would overwrite the program's colour.
    const LRESULT brush = DefWindowProcW(state->window, m.message, m.wParam, m.lParam);
    SetTextColor(reinterpret_cast<HDC>(m.wParam), static_cast<COLORREF>(result.textColour));
    // For the WM_CTLCOLOR messages the brush itself is the return value of the dialog procedure;
    // DWLP_MSGRESULT is not used.
    return static_cast<INT_PTR>(brush);
}

INT_PTR Win32Backend::HandleDialogMessage(const std::shared_ptr<DialogState>& state, UINT message, WPARAM wParam,
                                          LPARAM lParam) {
    static const std::pair<UINT, MessageHandler> kHandlers[] = {
        {WM_COMMAND, &Win32Backend::OnCommand},
        {WM_NOTIFY, &Win32Backend::OnNotify},
        {WM_TIMER, &Win32Backend::OnTimer},
        {WM_SYSCOMMAND, &Win32Backend::OnSysCommand},
        {WM_PAINT, &Win32Backend::OnPaint},
        {WM_QUERYDRAGICON, &Win32Backend::OnQueryDragIcon},
        {WM_CLOSE, &Win32Backend::OnClose},
        {WM_DESTROY, &Win32Backend::OnDestroy},
        {WM_NCDESTROY, &Win32Backend::OnFinalDestroy},
        {WM_CTLCOLOREDIT, &Win32Backend::OnControlColour},
        {WM_CTLCOLORLISTBOX, &Win32Backend::OnControlColour},
        {WM_CTLCOLORBTN, &Win32Backend::OnControlColour},
        {WM_CTLCOLORSTATIC, &Win32Backend::OnControlColour},
    };
    // The first matching entry takes the message, so each message should be listed once. A new
    // handler needs the signature of MessageHandler and a line in the table.
    for (const auto& entry : kHandlers) {
        if (entry.first == message) {
            return (this->*entry.second)(state, DialogMessage{message, wParam, lParam});
        }
    }
    return FALSE;
}

}  // namespace win32
}  // namespace dlgkit
