/*
 * CWnd objects here are a layer over a backend that does the real window work: a method checks for
 * a usable backend and handle, converts its arguments and passes the call on. An object is tied to
 * a native window by AttachNative, which also enters it in the window registry, and DetachNative
 * undoes both. Sent and posted messages travel by HWND through that registry and end in
 * DispatchWindowMessage, which tries the message map before the default handlers. Lookups of child
 * and parent windows go through ObjectFor, which creates a stand-by object when none is known.
 * Without a backend or a handle, calls do nothing or return a neutral value.
 */
#include "dialog_kit/wnd.h"

#include "dialog_kit/app.h"
#include "dialog_kit/controls.h"
#include "dialog_kit/dialog.h"
#include "window_registry.h"

#include <algorithm>
#include <cstring>

namespace {

// Gives the backend only when there is also a handle to use it on, so callers need one null test.
// It does not ask whether the window still exists; CWnd::IsWindow does that.
dlgkit::Backend* Live(dlgkit::NativeHandle native) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    return (backend != nullptr && native != nullptr) ? backend : nullptr;
}

RECT ToRect(const dlgkit::PixelRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// maxCount includes the terminator. With "hello" and maxCount 4, count is min(5, 3) = 3, so the
// buffer gets "hel" plus the terminator and 3 is returned. Without a usable buffer nothing is
// written.
int CopyText(const std::string& text, LPTSTR buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// An HICON carries an integer id in its pointer value here. It is converted back and must not be
// dereferenced.
int IconIdOf(HICON icon) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(icon));
}

}  // namespace

// ---- CDC, CPaintDC, CMenu ------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF colour) {
    const COLORREF previous = textColour_;
    textColour_ = colour;
    // The colour value alone cannot tell whether one was set, since any value, 0 included, can be
    // asked for.
    hasTextColour_ = true;
    return previous;
}

int CDC::SetBkMode(int mode) {
    const int previous = backMode_;
    backMode_ = mode;
    return previous;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr || paint_ == nullptr) {
        return FALSE;
    }
    backend->DrawIcon(paint_, x, y, IconIdOf(icon));
    return TRUE;
}

// Keeps the native handle instead of the CWnd, so the destructor can end the paint without
// touching the window object. A null window leaves the handle null, and BeginPaint and EndPaint
// are then both skipped.
CPaintDC::CPaintDC(CWnd* window) : window_(window ? window->GetNativeHandle() : nullptr) {
    if (dlgkit::Backend* backend = Live(window_)) {
        paint_ = backend->BeginPaint(window_);
    }
}

CPaintDC::~CPaintDC() {
    if (dlgkit::Backend* backend = Live(window_)) {
        backend->EndPaint(window_, paint_);
    }
}

// Only the separator bit of the flags is used. The item id is cut to 32 bits, and null text
// becomes an empty string.
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCTSTR text) {
    dlgkit::Backend* backend = Live(window_);
    if (backend == nullptr) {
        return FALSE;
    }
    backend->AppendSystemMenuItem(window_, (flags & MF_SEPARATOR) != 0, static_cast<std::uint32_t>(idNewItem),
                                  text ? text : "");
    return TRUE;
}

// ---- CWnd: attachment ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// Children go first, because detaching a bound control looks into this object's boundControls_.
// The main window pointer is cleared last so that the application does not keep a pointer to a
// dead object.
CWnd::~CWnd() {
    ReleaseChildObjects();
    if (native_ != nullptr) {
        DetachNative();
    }
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
    }
}

// Attaching again first drops the old link, so one object stands for one native window at a time.
// m_hWnd is the handle issued by the registry and is the one messages are addressed to; native_ is
// the one the backend takes.
void CWnd::AttachNative(dlgkit::NativeHandle native, CWnd* ownerDialog, bool temporary) {
    if (native_ != nullptr) {
        DetachNative();
    }
    native_ = native;
    ownerDialog_ = ownerDialog;
    temporary_ = temporary;
    m_hWnd = dlgkit::WindowRegistry::Instance().Attach(this, native, temporary);
}

// May be called repeatedly: with native_ already null it only resets fields. The registry and the
// owner's map are handled first because both need native_ and ownerDialog_, which are cleared
// below.
void CWnd::DetachNative() {
    if (native_ != nullptr) {
        dlgkit::WindowRegistry::Instance().Detach(this, native_);
        // A bound control that goes before its dialog leaves no pointer behind.
        if (ownerDialog_ != nullptr) {
            auto bound = ownerDialog_->boundControls_.find(native_);
            // The entry may belong to another object for the same handle, for instance when a
            // temporary object is detached, and must then stay.
            if (bound != ownerDialog_->boundControls_.end() && bound->second == this) {
                ownerDialog_->boundControls_.erase(bound);
            }
        }
    }
    native_ = nullptr;
    ownerDialog_ = nullptr;
    m_hWnd = nullptr;
    // The menu object was built with the old native handle, so it cannot outlive the link.
    systemMenu_.reset();
}

void CWnd::ReleaseChildObjects() {
    std::map<dlgkit::NativeHandle, CWnd*> bound;
    // DetachNative erases from the owner's boundControls_. Moving the entries into a local map
    // first keeps that from invalidating the iterator of the loop below.
    bound.swap(boundControls_);
    for (auto& control : bound) {
        // A control that has since been attached to another native window keeps its new link.
        if (control.second->native_ == control.first) {
            control.second->DetachNative();
        }
    }
    // Bound controls are only unlinked, but temporaries are owned here and die with this local
    // map. Pointers to them from GetDlgItem or GetParent are invalid afterwards.
    std::map<dlgkit::NativeHandle, std::unique_ptr<CWnd>> temporaries;
    temporaries.swap(temporaries_);
    for (auto& temporary : temporaries) {
        temporary.second->DetachNative();
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    return dlgkit::WindowRegistry::Instance().Find(hWnd);
}

// Looks for an object in a fixed order: controls bound to this window, then the registry, then
// this window's temporaries. A program's own control object therefore wins over a generated one. A
// null handle gives nullptr.
CWnd* CWnd::ObjectFor(dlgkit::NativeHandle native) const {
    dlgkit::Backend* backend = Live(native);
    if (backend == nullptr) {
        return nullptr;
    }
    auto bound = boundControls_.find(native);
    if (bound != boundControls_.end()) {
        return bound->second;
    }
    if (CWnd* known = dlgkit::WindowRegistry::Instance().FindByNative(native)) {
        return known;
    }
    // Indexing inserts an empty slot for a new handle, which is filled at once; a later call that
    // gets this far finds the same object again.
    auto& slot = temporaries_[native];
    if (!slot) {
        // A dialog gets a plain CWnd, while other windows get an object chosen by control kind.
        slot = backend->IsDialog(native) ? std::make_unique<CWnd>() : CreateControlObject(backend->KindOf(native));
        slot->AttachNative(native, const_cast<CWnd*>(this), true);
    }
    return slot.get();
}

// ---- CWnd: text and items ---------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR text) {
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->SetText(native_, text ? text : "");
    }
}

void CWnd::SetWindowText(const char16_t* text) {
    // The converted string is a temporary that lives until the end of this statement, long enough
    // for the call.
    SetWindowText(dlgkit::Utf16ToUtf8(text).c_str());
}

void CWnd::SetWindowText(const wchar_t* text) {
    SetWindowText(dlgkit::WideToUtf8(text).c_str());
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
    dlgkit::Backend* backend = Live(native_);
    // Goes through CopyText even without a window, so a usable buffer always ends up terminated.
    return CopyText(backend ? backend->Text(native_) : std::string(), buffer, maxCount);
}

void CWnd::GetWindowText(CString& text) const {
    dlgkit::Backend* backend = Live(native_);
    text = backend ? CString(backend->Text(native_)) : CString();
}

// Counts the bytes of the backend's text without a terminator, so a buffer for GetWindowText needs
// one more.
int CWnd::GetWindowTextLength() const {
    dlgkit::Backend* backend = Live(native_);
    return backend ? static_cast<int>(backend->Text(native_).size()) : 0;
}

// The result may be a temporary owned by this window, so callers must neither delete it nor keep
// it past ReleaseChildObjects.
CWnd* CWnd::GetDlgItem(int id) const {
    dlgkit::Backend* backend = Live(native_);
    if (backend == nullptr) {
        return nullptr;
    }
    return ObjectFor(backend->ControlById(native_, id));
}

int CWnd::GetDlgCtrlID() const {
    dlgkit::Backend* backend = Live(native_);
    return backend ? backend->ControlIdOf(native_) : 0;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    if (CWnd* item = GetDlgItem(id)) {
        item->SetWindowText(text);
    }
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int maxCount) const {
    if (CWnd* item = GetDlgItem(id)) {
        return item->GetWindowText(buffer, maxCount);
    }
    // A missing item still leaves the caller's buffer holding an empty string.
    return CopyText(std::string(), buffer, maxCount);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Emptied first so that a missing item yields an empty string and length 0 instead of the old
    // contents.
    text.Empty();
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowText(text);
    }
    return text.GetLength();
}

// ---- CWnd: state and geometry -----------------------------------------------------

BOOL CWnd::ShowWindow(int showCommand) {
    dlgkit::Backend* backend = Live(native_);
    if (backend == nullptr) {
        return FALSE;
    }
    dlgkit::ShowCommand command = dlgkit::ShowCommand::Show;
    // Several Win32 commands share one backend command, and any command not listed is treated as a
    // plain show.
    switch (showCommand) {
        case SW_HIDE:
            command = dlgkit::ShowCommand::Hide;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            command = dlgkit::ShowCommand::Minimize;
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            command = dlgkit::ShowCommand::Restore;
            break;
        default:
            command = dlgkit::ShowCommand::Show;
            break;
    }
    return backend->ShowState(native_, command) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->IsShown(native_)) ? TRUE : FALSE;
}

// FALSE can come from the backend or mean that there was no window to act on.
BOOL CWnd::EnableWindow(BOOL enable) {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->SetEnabled(native_, enable != FALSE)) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->IsEnabled(native_)) ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->IsMinimized(native_)) ? TRUE : FALSE;
}

// Asks the backend about the native window, whereas the global IsWindow asks the registry about an
// HWND.
BOOL CWnd::IsWindow() const {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->IsAlive(native_)) ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    if (dlgkit::Backend* backend = Live(native_)) {
        // The backend takes edges, not a size: x 10, y 20, width 100 and height 50 become left 10,
        // top 20, right 110, bottom 70.
        backend->Move(native_, dlgkit::PixelRect{x, y, x + width, y + height}, repaint != FALSE);
    }
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect != nullptr) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
}

void CWnd::GetWindowRect(LPRECT rect) const {
    if (rect == nullptr) {
        return;
    }
    dlgkit::Backend* backend = Live(native_);
    *rect = backend ? ToRect(backend->WindowRect(native_)) : RECT{0, 0, 0, 0};
}

void CWnd::GetClientRect(LPRECT rect) const {
    if (rect == nullptr) {
        return;
    }
    dlgkit::Backend* backend = Live(native_);
    *rect = backend ? ToRect(backend->ClientRect(native_)) : RECT{0, 0, 0, 0};
}

// Subtracts the screen position of the client area: with the origin at (100, 50), the point (130,
// 90) becomes (30, 40). Without a window the point is left as it was.
void CWnd::ScreenToClient(LPPOINT point) const {
    dlgkit::Backend* backend = Live(native_);
    if (backend == nullptr || point == nullptr) {
        return;
    }
    const dlgkit::PixelPoint origin = backend->ClientOrigin(native_);
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
    if (rect == nullptr) {
        return;
    }
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    // Both corners move by the same origin, so the rectangle keeps its size.
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The inverse of ScreenToClient: the origin is added, so (30, 40) goes back to (130, 90).
void CWnd::ClientToScreen(LPPOINT point) const {
    dlgkit::Backend* backend = Live(native_);
    if (backend == nullptr || point == nullptr) {
        return;
    }
    const dlgkit::PixelPoint origin = backend->ClientOrigin(native_);
    point->x += origin.x;
    point->y += origin.y;
}

void CWnd::ClientToScreen(LPRECT rect) const {
    if (rect == nullptr) {
        return;
    }
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::Invalidate(BOOL) {
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->Invalidate(native_);
    }
}

void CWnd::SetRedraw(BOOL redraw) {
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->SetRedraw(native_, redraw != FALSE);
    }
}

void CWnd::UpdateWindow() {
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->UpdateNow(native_);
    }
}

CWnd* CWnd::GetParent() const {
    dlgkit::Backend* backend = Live(native_);
    // A parent without a known object gets a temporary one that is stored in this child, so it
    // lives no longer than the child does.
    return backend ? ObjectFor(backend->ParentOf(native_)) : nullptr;
}

BOOL CWnd::DestroyWindow() {
    dlgkit::Backend* backend = Live(native_);
    if (backend == nullptr) {
        return FALSE;
    }
    backend->DestroyWindowTree(native_);
    // TRUE says only that the request reached the backend. This method does not clear native_
    // itself.
    return TRUE;
}

// ---- CWnd: icons, menus, timers ---------------------------------------------------

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    // The icon is remembered even without a window, and GetIcon answers from these fields without
    // asking the backend.
    HICON& slot = bigIcon ? bigIcon_ : smallIcon_;
    const HICON previous = slot;
    slot = icon;
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->SetIcon(native_, IconIdOf(icon), bigIcon != FALSE);
    }
    return previous;
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
    return bigIcon ? bigIcon_ : smallIcon_;
}

// The menu object is made on first use and reused until DetachNative. The window owns it, and the
// argument has no effect.
CMenu* CWnd::GetSystemMenu(BOOL) {
    if (native_ == nullptr) {
        return nullptr;
    }
    if (!systemMenu_) {
        systemMenu_ = std::make_unique<CMenu>(native_);
    }
    return systemMenu_.get();
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* timerProc) {
    dlgkit::Backend* backend = Live(native_);
    // Timers report through WM_TIMER only, so a request with a callback is refused with 0.
    if (backend == nullptr || timerProc != nullptr) {
        return 0;
    }
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    // 0 means failure to the caller, so a timer started with id 0 is reported as 1.
    return backend->StartTimer(native_, id, elapse) ? (id != 0 ? id : 1) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    dlgkit::Backend* backend = Live(native_);
    return (backend && backend->StopTimer(native_, id)) ? TRUE : FALSE;
}

// ---- CWnd: messages ------------------------------------------------------------

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    // Uses the backend directly instead of Live, so a box can be shown by an object that has no
    // native window.
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr) {
        return 0;
    }
    const std::string captionText = caption ? caption : AfxGetAppName();
    return backend->ShowMessageBox(native_, text ? text : "", captionText, type);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::OnTimer(UINT_PTR) {}

void CWnd::OnSysCommand(UINT id, LPARAM lParam) {
    // The low four bits are masked off before the comparison, so 0xF063 counts as 0xF060.
    if ((id & 0xFFF0u) == SC_CLOSE) {
        // What the system does for the close command: a close request.
        DispatchWindowMessage(WM_CLOSE, 0, 0);
        return;
    }
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->DefaultSysCommand(native_, id, lParam);
    }
}

void CWnd::OnPaint() {
    if (dlgkit::Backend* backend = Live(native_)) {
        backend->DefaultPaint(native_);
    }
}

HCURSOR CWnd::OnQueryDragIcon() {
    return nullptr;
}

void CWnd::OnDestroy() {}

void CWnd::OnClose() {
    // A dialog answers a close request as the Cancel button.
    if (IsKindOf(RUNTIME_CLASS(CDialog))) {
        // IDCANCEL in the low word and 0 in the high word form a command with code 0, as a button
        // click does, so the dialog's own Cancel handling runs.
        DispatchWindowMessage(WM_COMMAND, static_cast<WPARAM>(IDCANCEL), 0);
    } else {
        DestroyWindow();
    }
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) {
    return nullptr;
}

LRESULT CWnd::DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    using dlgkit::MapEntryKind;
    dlgkit::MessageArgs args;
    args.wParam = wParam;
    args.lParam = lParam;
    // An entry for the exact message number comes before everything below and replaces the
    // built-in handling, and its result is returned unchanged.
    if (const auto* entry = FindMessageEntry(MapEntryKind::Message, message, 0)) {
        return entry->thunk(this, args);
    }
    switch (message) {
        case WM_CLOSE:
            if (const auto* entry = FindMessageEntry(MapEntryKind::Close, 0, 0)) {
                entry->thunk(this, args);
            } else {
                OnClose();
            }
            return 0;
        case WM_SYSCOMMAND:
            if (const auto* entry = FindMessageEntry(MapEntryKind::SysCommand, 0, 0)) {
                entry->thunk(this, args);
            } else {
                OnSysCommand(static_cast<UINT>(wParam), lParam);
            }
            return 0;
        case WM_TIMER:
            // There is no fallback here: a timer message without a map entry calls nothing.
            if (const auto* entry = FindMessageEntry(MapEntryKind::Timer, 0, 0)) {
                entry->thunk(this, args);
            }
            return 0;
        case WM_COMMAND: {
            // The low word is the control id and the next one the notification code: 0x00030065
            // gives id 101 and code 3.
            const UINT id = static_cast<UINT>(wParam & 0xFFFF);
            const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
            // The window gets the command first, and the application object only if the window did
            // not handle it.
            if (!DispatchCommand(code, id)) {
                if (CWinApp* app = AfxGetApp()) {
                    app->DispatchCommand(code, id);
                }
            }
            return 0;
        }
        case WM_PAINT:
            if (const auto* entry = FindMessageEntry(MapEntryKind::Paint, 0, 0)) {
                entry->thunk(this, args);
            } else {
                OnPaint();
            }
            return 0;
        case WM_QUERYDRAGICON:
            if (const auto* entry = FindMessageEntry(MapEntryKind::QueryDragIcon, 0, 0)) {
                return entry->thunk(this, args);
            }
            return reinterpret_cast<LRESULT>(OnQueryDragIcon());
        case WM_ICONERASEBKGND:
            if (dlgkit::Backend* backend = Live(native_)) {
                // For this message wParam carries the paint handle itself.
                backend->EraseIconBackground(native_, reinterpret_cast<dlgkit::PaintHandle>(wParam));
            }
            return 1;
        default:
            return 0;
    }
}

// ---- data exchange ---------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

// The direction flag travels in the CDataExchange object, and an overriding DoDataExchange does
// the transfers. TRUE means only that it returned normally.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

// ---- global window functions -----------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The callback writes into the local result by reference, so Send has to finish it before
    // returning. If no object is found for the handle, the result stays 0.
    dlgkit::WindowRegistry::Instance().Send(hWnd, [&] {
        if (CWnd* window = dlgkit::WindowRegistry::Instance().Find(hWnd)) {
            result = window->DispatchWindowMessage(message, wParam, lParam);
        }
    });
    return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The arguments are captured by value because the callback can run after this function has
    // returned. Anything lParam points to must still exist then.
    return dlgkit::WindowRegistry::Instance().Post(
               hWnd,
               [hWnd, message, wParam, lParam] {
                   // The object is looked up on delivery, not on posting, so a message for a
                   // window detached in between is dropped.
                   if (CWnd* window = dlgkit::WindowRegistry::Instance().Find(hWnd)) {
                       window->DispatchWindowMessage(message, wParam, lParam);
                   }
               })
               ? TRUE
               : FALSE;
}

BOOL IsWindow(HWND hWnd) {
    return dlgkit::WindowRegistry::Instance().IsLive(hWnd) ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr) {
        return 0;
    }
    // Only the icon sizes are answered; any other index gives 0, the same as having no backend.
    switch (index) {
        case SM_CXICON:
            return backend->SystemMetric(dlgkit::Metric::IconWidth);
        case SM_CYICON:
            return backend->SystemMetric(dlgkit::Metric::IconHeight);
        default:
            return 0;
    }
}
