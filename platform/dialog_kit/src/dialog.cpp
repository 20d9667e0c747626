/*
 * Runs dialogs: it opens a template through the backend, modal or as a child, and turns the
 * backend's events into calls on message map handlers. HandleEvent is the entry point; Created
 * attaches the window, InitDialog lets the dialog fill its controls, and Destroy and FinalDestroy
 * take it down in two steps. DDX_Control ties a control object to the native control with a given
 * id. The modal_ and dying_ flags decide how a dialog ends and whether events still get through.
 */
#include "dialog_kit/dialog.h"

#include "dialog_kit/app.h"
#include "window_registry.h"

#include <cstdio>

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (dx == nullptr || dx->m_pDlgWnd == nullptr) {
        return;
    }
    CWnd* dialog = dx->m_pDlgWnd;
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr || dialog->GetNativeHandle() == nullptr) {
        return;
    }
    const dlgkit::NativeHandle native = backend->ControlById(dialog->GetNativeHandle(), id);
    // An id that the dialog lacks is reported on stderr and the object stays unbound, so its later
    // calls take their no-control path.
    if (native == nullptr) {
        const auto* owner = dynamic_cast<const CDialog*>(dialog);
        std::fprintf(stderr, "dialog kit: DDX_Control: dialog %u has no control %d\n",
                     owner ? owner->GetTemplateId() : 0u, id);
        return;
    }
    if (control.GetNativeHandle() == native) {
        return;  // bound already (UpdateData runs DoDataExchange again)
    }
    control.AttachNative(native, dialog);
    // The map stores the address of the caller's object, not a copy of it.
    dialog->boundControls_[native] = &control;
}

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (native_ != nullptr && backend != nullptr && backend->IsAlive(native_)) {
        // The object goes before its window: no more events reach it.
        dying_ = true;
        dlgkit::WindowRegistry::Instance().MarkClosing(m_hWnd);
        // Destroying the window can raise events for this object, whose derived part is already
        // gone. HandleEvent turns them away because dying_ is set, so this call must come after
        // that.
        backend->DestroyWindowTree(native_);
    }
    ReleaseChildObjects();
    DetachNative();
}

INT_PTR CDialog::DoModal() {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    const dlgkit::DialogTemplate* dialog = dlgkit::FindDialogTemplate(static_cast<int>(templateId_));
    // -1 reports that no dialog was shown. An object that still has a window cannot open a second
    // one.
    if (backend == nullptr || dialog == nullptr || native_ != nullptr) {
        return -1;
    }
    dlgkit::NativeHandle owner = nullptr;
    // A given parent comes first; the main window is the fallback, unless this dialog is itself
    // the main window.
    if (parent_ != nullptr) {
        owner = parent_->GetNativeHandle();
    } else if (CWnd* main = AfxGetMainWnd(); main != nullptr && main != this) {
        owner = main->GetNativeHandle();
    }
    // Set before the call because handlers run inside it and EndDialog reads the flag to choose
    // between closing and hiding.
    modal_ = true;
    const int result = backend->RunModalDialog(*dialog, owner, this);
    modal_ = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    const dlgkit::DialogTemplate* dialog = dlgkit::FindDialogTemplate(static_cast<int>(templateId));
    if (backend == nullptr || dialog == nullptr || native_ != nullptr) {
        return FALSE;
    }
    templateId_ = templateId;
    parent_ = parent;
    m_pParentWnd = parent;
    modal_ = false;
    return backend->CreateChildDialog(*dialog, parent ? parent->GetNativeHandle() : nullptr, this) != nullptr ? TRUE
                                                                                                              : FALSE;
}

void CDialog::EndDialog(int result) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr || native_ == nullptr) {
        return;
    }
    if (modal_) {
        backend->EndModalDialog(native_, result);
    } else {
        // A dialog opened with Create is only hidden: its window lives on and the result is
        // dropped.
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The fields are read while the window still exists, so this has to come before EndDialog.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::MapDialogRect(LPRECT rect) const {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    if (backend == nullptr || rect == nullptr || native_ == nullptr) {
        return;
    }
    const dlgkit::PixelRect r =
        backend->MapDialogUnits(native_, dlgkit::PixelRect{rect->left, rect->top, rect->right, rect->bottom});
    *rect = RECT{r.left, r.top, r.right, r.bottom};
}

bool CDialog::IsClosing() const {
    // A dialog without a window counts as closing, so a caller also gets true before the window
    // has been created.
    return m_hWnd == nullptr || dlgkit::WindowRegistry::Instance().IsClosing(m_hWnd);
}

dlgkit::EventResult CDialog::HandleEvent(dlgkit::NativeHandle dialog, const dlgkit::Event& event) {
    using dlgkit::EventKind;
    dlgkit::EventResult result;
    // A default result goes back without touching any handler, since the destructor is already
    // running.
    if (dying_) {
        return result;
    }
    result.handled = true;
    switch (event.kind) {
        case EventKind::Created:
            // Must come before the other events, because the handlers they reach work through
            // native_ and m_hWnd.
            AttachNative(dialog, nullptr);
            break;
        case EventKind::InitDialog:
            result.value = OnInitDialog();
            break;
        case EventKind::Command: {
            // Packs the values as WM_COMMAND does, code in the high word and id in the low word:
            // code 1 and id 5 give 0x00010005. The masks keep each within its 16 bits.
            const WPARAM wParam =
                (static_cast<WPARAM>(event.code & 0xFFFF) << 16) | static_cast<WPARAM>(event.controlId & 0xFFFF);
            DispatchWindowMessage(WM_COMMAND, wParam, 0);
            break;
        }
        case EventKind::Notify: {
            const auto* entry = FindMessageEntry(dlgkit::MapEntryKind::Notify, static_cast<UINT>(event.code),
                                                 static_cast<UINT>(event.controlId));
            if (entry == nullptr) {
                // Tells the backend that no handler took the notification.
                result.handled = false;
                break;
            }
            CWnd* control = ObjectFor(event.control);
            // The header lives on this stack frame, so a handler must not keep a pointer to it.
            // Its window is null when no object is known for the control.
            NMHDR header{control ? control->m_hWnd : nullptr, static_cast<UINT_PTR>(event.controlId),
                         static_cast<UINT>(event.code)};
            LRESULT notifyResult = 0;
            dlgkit::MessageArgs args;
            args.notify = &header;
            args.result = &notifyResult;
            result.value = entry->thunk(this, args);
            break;
        }
        case EventKind::Timer:
            DispatchWindowMessage(WM_TIMER, static_cast<WPARAM>(event.timerId), 0);
            break;
        case EventKind::SysCommand:
            DispatchWindowMessage(WM_SYSCOMMAND, static_cast<WPARAM>(event.sysCommand), event.lparam);
            break;
        case EventKind::Paint:
            DispatchWindowMessage(WM_PAINT, 0, 0);
            break;
        case EventKind::QueryDragIcon:
            result.value = DispatchWindowMessage(WM_QUERYDRAGICON, 0, 0);
            break;
        case EventKind::Close:
            DispatchWindowMessage(WM_CLOSE, 0, 0);
            break;
        case EventKind::Destroy:
            HandleDestroy();
            break;
        case EventKind::FinalDestroy:
            HandleFinalDestroy();
            break;
        case EventKind::QueryTextColour:
            // Returns directly, because this query builds its own result and may report that it
            // was not handled.
            return HandleTextColourQuery(event);
    }
    return result;
}

dlgkit::EventResult CDialog::HandleTextColourQuery(const dlgkit::Event& event) {
    dlgkit::EventResult result;
    const auto* entry = FindMessageEntry(dlgkit::MapEntryKind::CtlColor, 0, 0);
    if (entry == nullptr) {
        return result;
    }
    // Serves to collect the colour that the handler sets; the result is then read from it.
    CDC dc;
    dlgkit::MessageArgs args;
    args.dc = &dc;
    args.control = ObjectFor(event.control);
    args.ctlColor = static_cast<UINT>(event.colourQuery);
    result.value = entry->thunk(this, args);
    result.handled = true;
    result.hasTextColour = dc.HasTextColor();
    result.textColour = dc.GetTextColor();
    return result;
}

void CDialog::HandleDestroy() {
    // From here on a worker's hand-off to this window returns at once, so a
    // handler that waits for the worker cannot deadlock with it.
    dlgkit::WindowRegistry::Instance().MarkClosing(m_hWnd);
    if (const auto* entry = FindMessageEntry(dlgkit::MapEntryKind::Destroy, 0, 0)) {
        dlgkit::MessageArgs args;
        entry->thunk(this, args);
    } else {
        // Called directly only when no map entry exists, so the handler does not run twice.
        OnDestroy();
    }
}

void CDialog::HandleFinalDestroy() {
    ReleaseChildObjects();
    DetachNative();
    modal_ = false;
    if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) {
        // Otherwise AfxGetMainWnd would go on returning a dialog whose window is gone.
        app->m_pMainWnd = nullptr;
    }
    // Comes last and nothing touches the object afterwards, since an override may delete it, as is
    // common in MFC.
    PostNcDestroy();
}

BOOL CDialog::PaintMinimisedIcon(HICON icon) {
    // FALSE leaves the painting to the caller. The test comes before CPaintDC, so no paint cycle
    // has been started by then.
    if (!IsIconic()) {
        return FALSE;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    // Centres the icon; the + 1 rounds an odd remainder up: a width of 37 with an icon of 32 gives
    // (37 - 32 + 1) / 2 = 3.
    dc.DrawIcon((rect.Width() - cxIcon + 1) / 2, (rect.Height() - cyIcon + 1) / 2, icon);
    return TRUE;
}
