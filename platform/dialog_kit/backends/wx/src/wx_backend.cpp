// The wx backend: the application side (dialogs, events, timers, message
// boxes, the task queue, time).
#include "gtk_integration.h"
#include "tab_strip.h"
#include "wx_backend_impl.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace dlgkit {
namespace wx {

namespace {

// The backend constructed last, or null. The free functions at the end of the file have no backend
// argument and reach it through Running().
WxBackend* g_running = nullptr;

// Message box answers as the kit numbers them.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// A static inside the function is constructed on first use, so a hook can be set at any time, even
// while other static objects are still being initialised.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

}  // namespace

// The length is passed along, so a zero byte inside the text does not end it. Bytes that are not
// valid UTF-8 give an empty string.
wxString ToWx(const std::string& utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The timer knows its window by handle value, not by node pointer, so DeliverTimer can look it up
// again at each tick and drop a tick whose window has gone.
void KitTimer::Notify() {
    backend_->DeliverTimer(window_, id_);
}

WxBackend::WxBackend() {
    g_running = this;
    InstallCompactStyle();
    // Nothing here handles wx's idle events, and wx would otherwise send one
    // to every window of the tree after each turn of the loop (a busy log's
    // every batch); its own per-window idle work still runs.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
}

WxBackend::~WxBackend() {
    // No window this backend built may outlive it: their event handlers call
    // it. wx deletes destroyed top-level windows only when its loop next idles
    // (or when wx shuts down), which may be after this backend is gone.
    // Weak references, since deleting an owner takes its owned windows along.
    std::vector<wxWeakRef<wxWindow>> leftovers = destroyLater_;
    // Only nodes without a parent are collected, since wx deletes child windows together with the
    // window that holds them.
    for (Node* node : tree_.All()) {
        if (node->alive && node->parent == nullptr && node->window != nullptr) {
            leftovers.emplace_back(node->window);
        }
    }
    for (const wxWeakRef<wxWindow>& window : leftovers) {
        if (window) {
            delete window.get();  // a window wx still lists for deletion leaves that list
        }
    }
    // A backend constructed later may have taken this place already; its registration must stay.
    if (g_running == this) {
        g_running = nullptr;
    }
}

WxBackend* WxBackend::Running() {
    return g_running;
}

void WxBackend::DeliverCommand(std::uintptr_t control, int code) {
    DeliverFromControl(control, EventKind::Command, code);
}

void WxBackend::DeliverNotify(std::uintptr_t control, int code) {
    DeliverFromControl(control, EventKind::Notify, code);
}

// The handle is looked up on each call, because a wx event can arrive after the program has
// destroyed the control. A dead or closing control delivers nothing and gives a default
// EventResult.
EventResult WxBackend::DeliverFromControl(std::uintptr_t control, EventKind kind, int code) {
    Node* node = LiveId(control);
    Node* dialog = node ? DialogOf(node->parent) : nullptr;
    if (dialog == nullptr || node->closing) {
        return EventResult{};
    }
    Event event;
    event.kind = kind;
    event.controlId = node->id;
    event.code = code;
    event.control = AsHandle(node);
    return Deliver(dialog, event);
}

void WxBackend::DeliverTimer(std::uintptr_t window, std::uintptr_t timerId) {
    Node* node = LiveId(window);
    Node* dialog = DialogOf(node);
    if (dialog == nullptr || dialog->closing) {
        return;
    }
    Event event;
    event.kind = EventKind::Timer;
    event.timerId = timerId;
    Deliver(dialog, event);
}

// Asks the program which text colour the control should have, much as Windows sends its
// WM_CTLCOLOR messages, and applies the answer. Without an answer the control returns to its
// default colour, so a colour set earlier does not stick.
void WxBackend::RefreshTextColour(Node* control) {
    if (control == nullptr || control->isDialog || control->window == nullptr) {
        return;
    }
    Node* dialog = DialogOf(control->parent);
    Event query;
    query.kind = EventKind::QueryTextColour;
    query.controlId = control->id;
    query.control = AsHandle(control);
    switch (control->kind) {
        case ControlKind::Edit:
            // A read-only edit asks as static text, as on Windows, so a program's colour for
            // labels reaches it too.
            query.colourQuery = HasStyle(control->style, Style::ReadOnly) ? ColourQuery::Static : ColourQuery::Edit;
            break;
        case ControlKind::ComboBox:
            query.colourQuery = ColourQuery::Edit;
            break;
        case ControlKind::ListBox:
            query.colourQuery = ColourQuery::ListBox;
            break;
        case ControlKind::Button:
            query.colourQuery = ColourQuery::Button;
            break;
        default:
            query.colourQuery = ColourQuery::Static;
            break;
    }
    const EventResult result = Deliver(dialog, query);
    // The program may destroy the control while it answers; TreeDestroyed then clears this
    // pointer, so it is tested a second time.
    if (control->window == nullptr) {
        return;
    }
    // The colour has red in its lowest byte, like a Win32 COLORREF: 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    const wxColour wanted = result.hasTextColour ? wxColour(result.textColour & 0xFF, (result.textColour >> 8) & 0xFF,
                                                            (result.textColour >> 16) & 0xFF)
                                                 : control->window->GetDefaultAttributes().colFg;
    // Setting the colour only when it differs saves a repaint on refreshes that change nothing.
    if (control->window->GetForegroundColour() != wanted) {
        control->window->SetForegroundColour(wanted);
        control->window->Refresh();
    }
}

void WxBackend::RefreshTextColours(Node* dialog) {
    if (dialog == nullptr) {
        return;
    }
    // A copy, because each query runs program code that may add or remove children during the
    // loop. Each child is checked again before its turn, since an earlier answer may have
    // destroyed it.
    const std::vector<Node*> children = dialog->children;
    for (Node* child : children) {
        if (!child->isDialog && LiveId(child->handle) != nullptr) {
            RefreshTextColour(child);
        }
    }
}

// ---- application ----------------------------------------------------------------------

std::vector<std::string> WxBackend::ProgramArguments() {
    std::vector<std::string> arguments;
    if (wxTheApp != nullptr) {
        // Entry 0 is the program itself, not an argument.
        for (int i = 1; i < wxTheApp->argc; ++i) {
            arguments.push_back(FromWx(wxTheApp->argv[i]));
        }
    }
    return arguments;
}

std::string WxBackend::ProgramName() {
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A link
    // to /opt/app/tool gives "tool".
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return FromWx(wxTheApp ? wxTheApp->GetAppName() : wxString("program"));
    }
    std::string name(path, static_cast<std::size_t>(n));
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void WxBackend::RegisterCommonControls(std::uint32_t) {}

// ---- dialogs ------------------------------------------------------------------------------

int WxBackend::RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) {
    Node* ownerNode = Tree::TopLevelOf(Live(owner));
    Node* node = BuildDialog(dialog, nullptr, ownerNode, false);
    node->sink = sink;
    // Set before Announce, because TreeDestroyed leaves a modal dialog's window to this method.
    // Without the mark, a dialog destroyed while it is being announced would have its window
    // passed to DestroyLater twice.
    node->modal = true;
    // Taken while the node still has it: if Announce returns null, this pointer is the only way
    // left to free the window.
    auto* window = static_cast<wxDialog*>(node->window);
    node = Announce(node);
    if (node == nullptr) {
        DestroyLater(window);
        return -1;
    }
    RefreshTextColours(node);
    // RefreshTextColours passes over child dialogs, so the pages directly inside this dialog get a
    // pass of their own.
    for (Node* child : node->children) {
        if (child->isDialog) {
            RefreshTextColours(child);
        }
    }
    if (!node->movedByProgram) {
        if (ownerNode != nullptr && ownerNode->window != nullptr) {
            window->CentreOnParent();
        } else {
            window->CentreOnScreen();
        }
    }
    int result = -1;
    // The program may have ended the dialog while it was being announced. ModalEnded did nothing
    // then, as no loop was running, so the loop is skipped and the stored result is returned.
    if (!node->ended) {
        // The owner takes no input meanwhile, as a Windows owner is disabled;
        // GTK's modal grab keeps the user out, the flag tells the program.
        const std::uintptr_t ownerHandle = ownerNode != nullptr ? ownerNode->handle : 0;
        // A count, not a flag, so that an owner with several modal dialogs stays blocked until the
        // last one has closed. The owner is found again by its handle afterwards, because it may
        // be destroyed while the loop runs.
        if (ownerNode != nullptr) {
            ++ownerNode->modalChildren;
        }
        node->inModalLoop = true;
        // Blocks here, handling events, until ModalEnded or TreeDestroyed calls EndModal.
        window->ShowModal();
        if (Node* o = LiveId(ownerHandle)) {
            --o->modalChildren;
        }
        node->inModalLoop = false;
    }
    // The result comes from the node, not from ShowModal: a loop that stopped without the program
    // ending the dialog gives -1.
    result = node->ended ? node->result : -1;
    // The tree goes first: TreeDestroyed clears the window pointers of its nodes, so none of them
    // still points to the window when the next line gives it up.
    DestroyWindowTree(AsHandle(node));
    DestroyLater(window);
    return result;
}

void WxBackend::ModalEnded(Node* dialog) {
    // EndModal is only valid while ShowModal runs. A dialog ended earlier keeps its result in the
    // node, where RunModalDialog picks it up.
    if (dialog->inModalLoop && dialog->window != nullptr) {
        static_cast<wxDialog*>(dialog->window)->EndModal(dialog->result);
    }
}

NativeHandle WxBackend::CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) {
    // Without a parent a dialog is a top-level window owned by nobody, as a
    // modeless dialog on Windows may be; only a child page needs one.
    Node* parentNode = Live(parent);
    const bool child = HasStyle(dialog.style, DialogStyle::Child);
    // A parent handle that was given but is no longer live is an error, unlike no parent at all,
    // which a dialog without the Child style accepts.
    if (parent != nullptr && (parentNode == nullptr || parentNode->window == nullptr)) {
        return nullptr;
    }
    if (child && parentNode == nullptr) {
        return nullptr;
    }
    Node* top = Tree::TopLevelOf(parentNode);
    // A child page is built inside the given parent itself, while a modeless dialog is owned by
    // the top-level window above that parent, so passing a control as parent works too.
    Node* node = BuildDialog(dialog, child ? parentNode : nullptr, child ? nullptr : top, child);
    node->sink = sink;
    node = Announce(node);
    if (node == nullptr) {
        return nullptr;
    }
    if (HasStyle(dialog.style, DialogStyle::Visible) && node->window != nullptr) {
        node->window->Show();
    }
    return AsHandle(node);
}

void WxBackend::RetireTimers(Node* node) {
    for (auto& entry : node->timers) {
        // The lambda takes a plain pointer because wx copies the functor it queues, which a
        // captured unique_ptr would not allow. Stopping at once means no further tick comes before
        // the timer is freed.
        entry.second->Stop();
        // Freed later: this may run inside one of the timers' own ticks.
        wxTheApp->CallAfter([timer = entry.second.release()] { delete timer; });
    }
    node->timers.clear();
}

void WxBackend::Closing(Node* node) {
    RetireTimers(node);
}

void WxBackend::TreeDestroyed(Node* root, const std::vector<Node*>& nodes) {
    // Read before the loop below, which clears the pointer in each node it is given, the root's
    // too if it is among them. Only the root's window is destroyed here; wx takes the windows
    // inside it along.
    wxWindow* window = root->window;
    for (Node* n : nodes) {
        n->window = nullptr;
    }
    if (window == nullptr) {
        return;
    }
    if (root->modal) {
        // A modal dialog destroyed inside its loop ends the loop with its
        // result (-1 when it had none); RunModalDialog frees the window once
        // its loop has returned.
        if (root->inModalLoop) {
            static_cast<wxDialog*>(window)->EndModal(root->result);
        }
        return;
    }
    DestroyLater(window);
}

void WxBackend::DestroyLater(wxWindow* window) {
    // Entries whose window wx has deleted meanwhile are dropped first, so the list does not grow
    // with each dialog ever closed.
    destroyLater_.erase(
        std::remove_if(destroyLater_.begin(), destroyLater_.end(), [](const wxWeakRef<wxWindow>& w) { return !w; }),
        destroyLater_.end());
    // Recorded before Destroy, which may delete a child window at once: the weak reference then
    // turns null by itself, whereas one made afterwards would start from a dangling pointer.
    destroyLater_.emplace_back(window);
    window->Destroy();
}

// ---- timers ----------------------------------------------------------------------------------

bool WxBackend::StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) {
    Node* node = Live(window);
    // A closing window gets no new timer, as its timers are retired on closing.
    if (node == nullptr || node->closing) {
        return false;
    }
    // Creates an empty entry for a new id. A known id keeps its timer, and Start below restarts it
    // with the new interval, so one id never ticks twice as often.
    auto& timer = node->timers[timerId];
    if (!timer) {
        timer = std::make_unique<KitTimer>(this, node->handle, timerId);
    }
    return timer->Start(static_cast<int>(elapseMs), wxTIMER_CONTINUOUS);
}

bool WxBackend::StopTimer(NativeHandle window, std::uintptr_t timerId) {
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    const auto found = node->timers.find(timerId);
    if (found == node->timers.end()) {
        return false;
    }
    found->second->Stop();
    // Freed later: this may run inside the timer's own tick.
    wxTheApp->CallAfter([timer = found->second.release()] { delete timer; });
    node->timers.erase(found);
    return true;
}

// ---- message boxes, tasks, time -----------------------------------------------------------

void SetMessageBoxHook(MessageBoxHook hook) {
    // An empty hook brings the real message boxes back, since ShowMessageBox tests it on each
    // call.
    Hook() = std::move(hook);
}

int WxBackend::ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                              std::uint32_t style) {
    if (!wxThread::IsMain()) {
        // Only the window thread may show windows: hand the box over and wait.
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int answer = kIdCancel;
        // Everything is captured by reference, which holds because the caller stays in this
        // function until the answer is in. The window thread must keep running its loop meanwhile
        // and must not itself wait for the calling thread.
        PostTask([&] {
            const int a = ShowMessageBox(owner, text, caption, style);
            std::lock_guard<std::mutex> lock(mutex);
            answer = a;
            finished = true;
            // Notified while the lock is held: the waiter cannot return, and so end the life of
            // this condition variable on its stack, before the lock is released.
            done.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // The condition covers an answer that arrives before the wait starts as well as a wake-up
        // without cause.
        done.wait(lock, [&] { return finished; });
        return answer;
    }
    Node* ownerNode = Tree::TopLevelOf(Live(owner));
    // The hook replaces the box and its return value is the answer. It runs on the window thread,
    // since calls from other threads have been handed over above.
    if (Hook()) {
        return Hook()(MessageBoxCall{text, caption, style, AsHandle(ownerNode)});
    }
    long flags = wxCENTRE;
    // The lowest four bits choose the buttons and the next four the icon, as in Win32's
    // MessageBox: 0x24 gives Yes and No with a question mark. Button values not listed here show a
    // single OK.
    switch (style & 0xF) {
        case 1:
            flags |= wxOK | wxCANCEL;
            break;
        case 3:
            flags |= wxYES_NO | wxCANCEL;
            break;
        case 4:
            flags |= wxYES_NO;
            break;
        default:
            flags |= wxOK;
            break;
    }
    switch (style & 0xF0) {
        case 0x10:
            flags |= wxICON_ERROR;
            break;
        case 0x20:
            flags |= wxICON_QUESTION;
            break;
        case 0x30:
            flags |= wxICON_WARNING;
            break;
        case 0x40:
            flags |= wxICON_INFORMATION;
            break;
        default:
            break;
    }
    wxWindow* parent = ownerNode != nullptr ? ownerNode->window : nullptr;
    wxMessageDialog box(parent, ToWx(text), ToWx(caption), flags);
    switch (box.ShowModal()) {
        case wxID_OK:
            return kIdOk;
        case wxID_YES:
            return kIdYes;
        case wxID_NO:
            return kIdNo;
        default:
            return kIdCancel;
    }
}

// May be called from other threads: CallAfter queues the task for the window thread's loop, so it
// runs later even when posted from that thread. Without an application object the task is dropped.
void WxBackend::PostTask(std::function<void()> task) {
    if (wxTheApp != nullptr) {
        wxTheApp->CallAfter([task = std::move(task)] { task(); });
    }
}

// Blocks the calling thread; on the window thread no event, timer or repaint is handled meanwhile.
void WxBackend::Pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime WxBackend::Now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalTime t;
    // A tm counts years from 1900 and months from 0, while its weekday, 0 for Sunday, is passed on
    // as it is.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.dayOfWeek = local.tm_wday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    // Taken from the same clock reading as the seconds; a second reading could fall into the next
    // second and pair the wrong values.
    t.millisecond =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return t;
}

// The steady clock does not jump when the system time is set. The cast wraps to 0 after 2^32 ms,
// about 49.7 days, but an unsigned difference stays right across the wrap: 5 - 0xFFFFFFFB is 10.
std::uint32_t WxBackend::TickCount() {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// ---- the window menu (the system menu's place on a GTK desktop) -------------------------

void WxBackend::ShowSystemMenu(Node* dialog) {
    wxMenu menu;
    for (const SystemMenuItem& item : dialog->systemMenu) {
        if (item.separator) {
            // A separator with nothing above it is left out, so the menu never starts with a line.
            if (menu.GetMenuItemCount() > 0) {
                menu.AppendSeparator();
            }
        } else {
            menu.Append(static_cast<int>(item.commandId), ToWx(item.text));
        }
    }
    // The popup handles events while it is open, and the dialog may be destroyed during that time.
    // The handle is therefore kept and looked up again before the command is delivered.
    const std::uintptr_t handle = dialog->handle;
    const int chosen = dialog->window->GetPopupMenuSelectionFromUser(menu);
    Node* n = LiveId(handle);
    if (chosen != wxID_NONE && n != nullptr) {
        ChooseSystemMenuItem(n, static_cast<std::uint32_t>(chosen));
    }
}

void WxBackend::ChooseSystemMenuItem(Node* dialog, std::uint32_t commandId) {
    Event command;
    command.kind = EventKind::SysCommand;
    command.sysCommand = commandId;
    Deliver(dialog, command);
}

NativeHandle WxBackend::HandleOfWindow(wxWindow* window) const {
    // Only the window a node holds itself matches; a window nested inside a control gives null.
    // HandleOf keeps null out, which would match any live node without a window.
    for (Node* node : tree_.All()) {
        if (node->alive && node->window == window) {
            return AsHandle(node);
        }
    }
    return nullptr;
}

NativeHandle WxBackend::FindDialogNode(int templateId) const {
    const std::vector<Node*> all = tree_.All();
    // Searched from the end, so when several live dialogs share a template id the last one in the
    // tree's list is found. Dialogs already closing are passed over.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if ((*it)->alive && (*it)->isDialog && (*it)->id == templateId && !(*it)->closing) {
            return AsHandle(*it);
        }
    }
    return nullptr;
}

std::unique_ptr<Backend> CreateBackend() {
    return std::make_unique<WxBackend>();
}

wxWindow* WindowOf(NativeHandle handle) {
    WxBackend* backend = WxBackend::Running();
    Node* node = backend ? backend->Live(handle) : nullptr;
    return node ? node->window : nullptr;
}

NativeHandle HandleOf(wxWindow* window) {
    WxBackend* backend = WxBackend::Running();
    return backend && window ? backend->HandleOfWindow(window) : nullptr;
}

NativeHandle FindDialog(int templateId) {
    WxBackend* backend = WxBackend::Running();
    return backend ? backend->FindDialogNode(templateId) : nullptr;
}

std::vector<WindowMenuItem> WindowMenu(NativeHandle dialog) {
    std::vector<WindowMenuItem> items;
    WxBackend* backend = WxBackend::Running();
    if (Node* node = backend ? backend->Live(dialog) : nullptr) {
        for (const SystemMenuItem& item : node->systemMenu) {
            items.push_back(WindowMenuItem{item.separator, item.commandId, item.text});
        }
    }
    return items;
}

bool ChooseWindowMenuItem(NativeHandle dialog, std::uint32_t commandId) {
    WxBackend* backend = WxBackend::Running();
    Node* node = backend ? backend->Live(dialog) : nullptr;
    if (node == nullptr) {
        return false;
    }
    // Only a command that is in the dialog's menu now is delivered. True means it was found and
    // sent, not that the program acted on it.
    for (const SystemMenuItem& item : node->systemMenu) {
        if (!item.separator && item.commandId == commandId) {
            backend->ChooseSystemMenuItem(node, commandId);
            return true;
        }
    }
    return false;
}

bool ClickTab(NativeHandle tab, int index) {
    auto* strip = dynamic_cast<TabStrip*>(WindowOf(tab));
    if (strip == nullptr || index < 0 || index >= strip->Count()) {
        return false;
    }
    // The result is ignored on purpose: the function reports that the tab exists, even when the
    // program kept the current tab or this one was already selected.
    strip->UserSelect(index);
    return true;
}

std::vector<std::string> TabTexts(NativeHandle tab) {
    std::vector<std::string> texts;
    // A dead handle or a control of another kind makes the cast give null, and the list stays
    // empty.
    if (auto* strip = dynamic_cast<TabStrip*>(WindowOf(tab))) {
        for (const wxString& text : strip->Texts()) {
            texts.push_back(FromWx(text));
        }
    }
    return texts;
}

int TextRoom(NativeHandle control) {
    return TextRoomOf(WindowOf(control));
}

std::string AccessibleNameOf(NativeHandle handle) {
    return AccessibleName(WindowOf(handle));
}

}  // namespace wx
}  // namespace dlgkit
