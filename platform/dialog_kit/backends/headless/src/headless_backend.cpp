#include "headless_backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace dlgkit {
namespace headless {
namespace {

// Windows rounds dialog-unit conversions (MulDiv).
int MulDivRound(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

constexpr int kTopLevelOrigin = 100;   // screen position of the first top-level dialog
constexpr int kFrame = 3;              // border of a framed dialog, pixels
constexpr int kCaptionHeight = 23;     // title bar
constexpr int kTabItemHeight = 20;     // default tab height
constexpr int kTabMargin = 2;
constexpr int kCharWidth = 6;          // average character width of the dialog font

// Days since 1970-01-01 from a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

// Lines of an edit's text, separated by "\r\n".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

// Keeps the selection on the same tab when a tab is inserted.
void ShiftOnInsert(int& selection, int index)
{
    if (selection >= 0 && index <= selection) {
        ++selection;
    }
}

} // namespace

HeadlessBackend::HeadlessBackend()
{
    startTime_.year = 2024;
    startTime_.month = 5;
    startTime_.day = 17;
    startTime_.dayOfWeek = 5;
    startTime_.hour = 14;
    startTime_.minute = 3;
    startTime_.second = 9;
    startTime_.millisecond = 0;
}

HeadlessBackend::~HeadlessBackend() = default;

// ---- driver side ------------------------------------------------------------------

void HeadlessBackend::SetProgramName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    programName_ = name;
}

void HeadlessBackend::SetStartTime(const LocalTime& time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    startTime_ = time;
}

void HeadlessBackend::SetMessageBoxAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxAnswer_ = answer;
}

void HeadlessBackend::SetUiThread(std::thread::id id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    uiThread_ = id;
    uiStarted_ = true;
    uiFinished_ = false;
}

bool HeadlessBackend::OnUiThread() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !uiStarted_ || uiFinished_ || uiThread_ == std::this_thread::get_id();
}

void HeadlessBackend::MarkUiFinished(int exitCode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    uiFinished_ = true;
    exitCode_ = exitCode;
    idle_.notify_all();
}

bool HeadlessBackend::UiFinished() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !uiStarted_ || uiFinished_;
}

int HeadlessBackend::ExitCode() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

bool HeadlessBackend::IdleLocked() const
{
    if (!uiStarted_ || uiFinished_) {
        return true;
    }
    return uiWaiting_ && queue_.empty() && DueTimerLocked() == nullptr;
}

bool HeadlessBackend::WaitIdle(int realMilliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(realMilliseconds), [&] { return IdleLocked(); });
}

bool HeadlessBackend::WaitFinished(int realMilliseconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(realMilliseconds),
                          [&] { return !uiStarted_ || uiFinished_; });
}

void HeadlessBackend::SetClockAtLeast(std::int64_t time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (time > clock_) {
        clock_ = time;
    }
    wake_.notify_all();
}

std::optional<std::int64_t> HeadlessBackend::NextTimerDue() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<std::int64_t> next;
    for (const auto& timer : timers_) {
        if (!next || timer.second.due < *next) {
            next = timer.second.due;
        }
    }
    return next;
}

std::int64_t HeadlessBackend::Clock() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return clock_;
}

void HeadlessBackend::Abort()
{
    std::lock_guard<std::mutex> lock(mutex_);
    abort_ = true;
    wake_.notify_all();
}

std::vector<MessageBoxRecord> HeadlessBackend::MessageBoxes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_;
}

void HeadlessBackend::ClearMessageBoxes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    messageBoxes_.clear();
}

std::vector<PauseRecord> HeadlessBackend::Pauses() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pauses_;
}

void HeadlessBackend::ClearPauses()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pauses_.clear();
}

std::vector<Harness::TimerInfo> HeadlessBackend::Timers() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Harness::TimerInfo> list;
    for (const auto& timer : timers_) {
        list.push_back({timer.first.first->id, timer.first.second, timer.second.elapse, timer.second.due});
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    return list;
}

std::uint32_t HeadlessBackend::RegisteredClasses() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return registeredClasses_;
}

Node* HeadlessBackend::FindDialog(int templateId) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    Node* newest = nullptr;
    Node* newestLive = nullptr;
    for (const auto& node : nodes_) {
        if (!node->isDialog || node->id != templateId) {
            continue;
        }
        newest = node.get();
        if (node->alive) {
            newestLive = node.get();
        }
    }
    return newestLive ? newestLive : newest;
}

Node* HeadlessBackend::TopModal() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return modalStack_.empty() ? nullptr : modalStack_.back();
}

EventResult HeadlessBackend::Deliver(Node* dialog, const Event& event)
{
    if (dialog == nullptr || !dialog->isDialog || dialog->sink == nullptr) {
        return EventResult();
    }
    const bool finalEvents = event.kind == EventKind::FinalDestroy;
    if (!dialog->alive && !finalEvents) {
        return EventResult();
    }
    return dialog->sink->HandleEvent(AsHandle(dialog), event);
}

// ---- message loop ------------------------------------------------------------------

const std::pair<const HeadlessBackend::TimerKey, HeadlessBackend::Timer>* HeadlessBackend::DueTimerLocked() const
{
    const std::pair<const TimerKey, Timer>* best = nullptr;
    for (const auto& timer : timers_) {
        if (timer.second.due > clock_) {
            continue;
        }
        if (best == nullptr || timer.second.due < best->second.due ||
            (timer.second.due == best->second.due && timer.second.order < best->second.order)) {
            best = &timer;
        }
    }
    return best;
}

bool HeadlessBackend::RunOne()
{
    std::function<void()> task;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (abort_) {
                return false;
            }
            if (!queue_.empty()) {
                task = std::move(queue_.front());
                queue_.pop_front();
                break;
            }
            if (const auto* due = DueTimerLocked()) {
                // A periodic timer: the next tick is one period after this one
                // is taken from the queue, as on Windows.
                Node* window = due->first.first;
                const std::uintptr_t id = due->first.second;
                Timer& timer = timers_[due->first];
                timer.due = clock_ + timer.elapse;
                timer.order = timerOrder_++;
                task = [this, window, id] {
                    Event event;
                    event.kind = EventKind::Timer;
                    event.timerId = id;
                    Deliver(window, event);
                };
                break;
            }
            uiWaiting_ = true;
            idle_.notify_all();
            wake_.wait(lock);
            uiWaiting_ = false;
        }
    }
    task();
    return true;
}

// ---- application and dialogs -------------------------------------------------------

std::string HeadlessBackend::ProgramName()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return programName_;
}

void HeadlessBackend::RegisterCommonControls(std::uint32_t classes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    registeredClasses_ |= classes;
}

Node* HeadlessBackend::NewNode()
{
    std::lock_guard<std::mutex> lock(mutex_);
    nodes_.push_back(std::make_unique<Node>());
    Node* node = nodes_.back().get();
    node->serial = nextSerial_++;
    return node;
}

Node* HeadlessBackend::Live(NativeHandle handle) const
{
    Node* node = AsNode(handle);
    return (node != nullptr && node->alive) ? node : nullptr;
}

Node* HeadlessBackend::Build(const DialogTemplate& dialog, Node* parent, Node* owner, bool child)
{
    Node* node = NewNode();
    node->isDialog = true;
    node->id = dialog.id;
    node->text = dialog.caption;
    node->dialogStyle = dialog.style;
    node->parent = parent;
    node->owner = child ? nullptr : owner;
    // Base units scale with the font's point size (8 points: 6 x 13 pixels).
    const int points = dialog.fontSize > 0 ? dialog.fontSize : 8;
    node->baseUnitX = std::max(1, MulDivRound(6, points, 8));
    node->baseUnitY = std::max(1, MulDivRound(13, points, 8));
    const PixelRect client = MapDialogUnits(AsHandle(node), PixelRect{0, 0, dialog.width, dialog.height});
    if (child) {
        node->rect = PixelRect{0, 0, client.right, client.bottom};
        node->visible = HasStyle(dialog.style, DialogStyle::Visible);
        parent->children.push_back(node);
    } else {
        const bool framed = HasStyle(dialog.style, DialogStyle::Caption) ||
                            HasStyle(dialog.style, DialogStyle::ModalFrame) ||
                            HasStyle(dialog.style, DialogStyle::SystemMenu);
        node->frame = framed ? PixelRect{kFrame, kFrame + kCaptionHeight, kFrame, kFrame} : PixelRect{};
        int depth = 0;
        for (Node* o = owner; o != nullptr; o = o->owner) {
            ++depth;
        }
        const int origin = kTopLevelOrigin + 20 * depth;
        node->rect = PixelRect{origin, origin, origin + node->frame.left + client.right + node->frame.right,
                               origin + node->frame.top + client.bottom + node->frame.bottom};
        node->visible = HasStyle(dialog.style, DialogStyle::Visible);
    }
    for (const ControlTemplate& control : dialog.controls) {
        Node* c = NewNode();
        c->kind = control.kind;
        c->id = control.id;
        c->style = control.style;
        c->parent = node;
        c->text = control.text;
        const PixelRect units{control.place.x, control.place.y, control.place.x + control.place.width,
                              control.place.y + control.place.height};
        c->rect = MapDialogUnits(AsHandle(node), units);
        c->visible = !HasStyle(control.style, Style::Hidden);
        c->enabled = !HasStyle(control.style, Style::Disabled);
        c->readOnly = HasStyle(control.style, Style::ReadOnly);
        if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::ListBox) {
            c->items = ItemList(HasStyle(control.style, Style::Sort));
            for (const std::string& item : control.items) {
                c->items.Add(item);
            }
        }
        node->children.push_back(c);
    }
    return node;
}

int HeadlessBackend::RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink)
{
    Node* ownerNode = Live(owner);
    // The owner of a modal dialog is the top-level window of the given one.
    while (ownerNode != nullptr && ownerNode->parent != nullptr) {
        ownerNode = ownerNode->parent;
    }
    Node* node = Build(dialog, nullptr, ownerNode, false);
    node->sink = sink;
    node->modal = true;
    Event created;
    created.kind = EventKind::Created;
    Deliver(node, created);
    Event init;
    init.kind = EventKind::InitDialog;
    Deliver(node, init);
    if (!node->alive) {
        return -1;
    }
    node->visible = true;
    const bool ownerWasEnabled = ownerNode != nullptr && ownerNode->enabled;
    if (ownerNode != nullptr) {
        ownerNode->enabled = false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modalStack_.push_back(node);
    }
    bool aborted = false;
    while (node->alive && !node->endRequested) {
        if (!RunOne()) {
            aborted = true;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), node), modalStack_.end());
    }
    if (ownerNode != nullptr && ownerNode->alive) {
        ownerNode->enabled = ownerWasEnabled;
    }
    const int result = node->endRequested ? node->modalResult : (aborted ? 2 /* IDCANCEL */ : -1);
    DestroyWindowTree(AsHandle(node));
    return result;
}

void HeadlessBackend::EndModalDialog(NativeHandle dialog, int result)
{
    Node* node = Live(dialog);
    if (node == nullptr || !node->modal || node->endRequested) {
        return;
    }
    node->endRequested = true;
    node->modalResult = result;
}

NativeHandle HeadlessBackend::CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink)
{
    Node* parentNode = Live(parent);
    const bool child = HasStyle(dialog.style, DialogStyle::Child) && parentNode != nullptr;
    Node* node = Build(dialog, child ? parentNode : nullptr, child ? nullptr : parentNode, child);
    node->sink = sink;
    Event created;
    created.kind = EventKind::Created;
    Deliver(node, created);
    Event init;
    init.kind = EventKind::InitDialog;
    Deliver(node, init);
    return node->alive ? AsHandle(node) : nullptr;
}

void HeadlessBackend::DestroyWindowTree(NativeHandle window)
{
    Node* root = Live(window);
    if (root == nullptr) {
        return;
    }
    std::vector<Node*> preorder;
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->alive) {
            continue;
        }
        preorder.push_back(n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    // Owned top-level windows (modeless ones) go first, as on Windows.
    std::vector<Node*> owned;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& node : nodes_) {
            if (node->alive && node->owner == root && node->parent == nullptr) {
                owned.push_back(node.get());
            }
        }
    }
    for (Node* o : owned) {
        DestroyWindowTree(AsHandle(o));
    }
    Event destroy;
    destroy.kind = EventKind::Destroy;
    for (Node* n : preorder) {
        if (n->isDialog && n->alive) {
            Deliver(n, destroy);
        }
    }
    for (Node* n : preorder) {
        StopTimersOf(n);
        n->alive = false;
        if (n->modal) {
            n->endRequested = true;
            if (n->modalResult == 0) {
                n->modalResult = -1;
            }
        }
    }
    Event finalDestroy;
    finalDestroy.kind = EventKind::FinalDestroy;
    for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
        if ((*it)->isDialog) {
            Deliver(*it, finalDestroy);
            (*it)->sink = nullptr;
        }
    }
    if (root->modal) {
        // A modal dialog destroyed without EndDialog ends its loop with -1
        // unless a result was set.
        root->endRequested = true;
    }
}

PixelRect HeadlessBackend::MapDialogUnits(NativeHandle dialog, const PixelRect& units)
{
    const Node* node = AsNode(dialog);
    const int bx = node ? node->baseUnitX : 6;
    const int by = node ? node->baseUnitY : 13;
    return PixelRect{MulDivRound(units.left, bx, 4), MulDivRound(units.top, by, 8), MulDivRound(units.right, bx, 4),
                     MulDivRound(units.bottom, by, 8)};
}

// ---- any window ---------------------------------------------------------------------

NativeHandle HeadlessBackend::ControlById(NativeHandle dialog, int id)
{
    Node* node = Live(dialog);
    if (node == nullptr) {
        return nullptr;
    }
    for (Node* c : node->children) {
        if (c->alive && c->id == id && !c->isDialog) {
            return AsHandle(c);
        }
    }
    return nullptr;
}

int HeadlessBackend::ControlIdOf(NativeHandle window)
{
    Node* node = Live(window);
    return (node && !node->isDialog) ? node->id : 0;
}

ControlKind HeadlessBackend::KindOf(NativeHandle control)
{
    Node* node = Live(control);
    return node ? node->kind : ControlKind::Label;
}

bool HeadlessBackend::IsDialog(NativeHandle window)
{
    Node* node = Live(window);
    return node != nullptr && node->isDialog;
}

NativeHandle HeadlessBackend::ParentOf(NativeHandle window)
{
    Node* node = Live(window);
    return node ? AsHandle(node->parent) : nullptr;
}

bool HeadlessBackend::IsAlive(NativeHandle window)
{
    return Live(window) != nullptr;
}

void HeadlessBackend::SetText(NativeHandle window, const std::string& utf8)
{
    if (Node* node = Live(window)) {
        node->text = SanitizeUtf8(utf8);
    }
}

std::string HeadlessBackend::Text(NativeHandle window)
{
    Node* node = Live(window);
    return node ? node->text : std::string();
}

bool HeadlessBackend::ShowState(NativeHandle window, ShowCommand command)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    const bool wasVisible = node->visible;
    switch (command) {
    case ShowCommand::Hide:
        node->visible = false;
        break;
    case ShowCommand::Show:
        node->visible = true;
        break;
    case ShowCommand::Minimize:
        node->visible = true;
        node->minimized = true;
        break;
    case ShowCommand::Restore:
        node->visible = true;
        node->minimized = false;
        break;
    }
    return wasVisible;
}

bool HeadlessBackend::IsShown(NativeHandle window)
{
    for (Node* node = Live(window); node != nullptr; node = node->parent) {
        if (!node->visible) {
            return false;
        }
        if (node->parent == nullptr) {
            return true;
        }
    }
    return false;
}

bool HeadlessBackend::IsMinimized(NativeHandle window)
{
    Node* node = Live(window);
    return node != nullptr && node->minimized;
}

bool HeadlessBackend::SetEnabled(NativeHandle window, bool enabled)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    const bool wasDisabled = !node->enabled;
    node->enabled = enabled;
    return wasDisabled;
}

bool HeadlessBackend::IsEnabled(NativeHandle window)
{
    Node* node = Live(window);
    return node != nullptr && node->enabled;
}

void HeadlessBackend::Move(NativeHandle window, const PixelRect& rect, bool repaint)
{
    if (Node* node = Live(window)) {
        node->rect = rect;
        if (repaint) {
            ++node->invalidateCount;
        }
    }
}

PixelPoint HeadlessBackend::ScreenOrigin(const Node* node) const
{
    // Screen position of the node's client area.
    if (node == nullptr) {
        return PixelPoint{};
    }
    if (node->parent == nullptr) {
        return PixelPoint{node->rect.left + node->frame.left, node->rect.top + node->frame.top};
    }
    const PixelPoint parent = ScreenOrigin(node->parent);
    return PixelPoint{parent.x + node->rect.left + node->frame.left, parent.y + node->rect.top + node->frame.top};
}

PixelRect HeadlessBackend::WindowRect(NativeHandle window)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return PixelRect{};
    }
    if (node->parent == nullptr) {
        return node->rect;
    }
    const PixelPoint parent = ScreenOrigin(node->parent);
    return PixelRect{parent.x + node->rect.left, parent.y + node->rect.top, parent.x + node->rect.right,
                     parent.y + node->rect.bottom};
}

PixelRect HeadlessBackend::ClientRect(NativeHandle window)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return PixelRect{};
    }
    const int width = node->rect.right - node->rect.left - node->frame.left - node->frame.right;
    const int height = node->rect.bottom - node->rect.top - node->frame.top - node->frame.bottom;
    return PixelRect{0, 0, std::max(0, width), std::max(0, height)};
}

PixelPoint HeadlessBackend::ClientOrigin(NativeHandle window)
{
    Node* node = Live(window);
    return node ? ScreenOrigin(node) : PixelPoint{};
}

void HeadlessBackend::Invalidate(NativeHandle window)
{
    if (Node* node = Live(window)) {
        ++node->invalidateCount;
    }
}

void HeadlessBackend::UpdateNow(NativeHandle window)
{
    if (Node* node = Live(window)) {
        ++node->updateCount;
    }
}

void HeadlessBackend::SetIcon(NativeHandle window, int iconId, bool big)
{
    if (Node* node = Live(window)) {
        (big ? node->bigIcon : node->smallIcon) = iconId;
    }
}

void HeadlessBackend::AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                                           const std::string& text)
{
    if (Node* node = Live(window)) {
        node->systemMenu.push_back(SystemMenuItem{separator, separator ? 0u : commandId, separator ? "" : text});
    }
}

void HeadlessBackend::DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return;
    }
    switch (command & 0xFFF0u) {
    case 0xF020: // SC_MINIMIZE
        node->minimized = true;
        break;
    case 0xF120: // SC_RESTORE
        node->minimized = false;
        break;
    default:
        break; // moving, sizing, ...: nothing to model
    }
}

// ---- painting -----------------------------------------------------------------------

PaintHandle HeadlessBackend::BeginPaint(NativeHandle window)
{
    return reinterpret_cast<PaintHandle>(Live(window));
}

void HeadlessBackend::EndPaint(NativeHandle, PaintHandle) {}

void HeadlessBackend::DefaultPaint(NativeHandle window)
{
    if (Node* node = Live(window)) {
        node->paintLog.push_back(PaintRecord{"DefaultPaint", 0, 0, 0});
    }
}

void HeadlessBackend::EraseIconBackground(NativeHandle window, PaintHandle)
{
    if (Node* node = Live(window)) {
        node->paintLog.push_back(PaintRecord{"EraseIconBackground", 0, 0, 0});
    }
}

void HeadlessBackend::DrawIcon(PaintHandle paint, int x, int y, int iconId)
{
    if (Node* node = Live(reinterpret_cast<NativeHandle>(paint))) {
        node->paintLog.push_back(PaintRecord{"DrawIcon", x, y, iconId});
    }
}

int HeadlessBackend::SystemMetric(Metric)
{
    return 32; // icon width and height
}

// ---- timers -------------------------------------------------------------------------

bool HeadlessBackend::StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Timer& timer = timers_[TimerKey(node, timerId)];
    timer.elapse = elapseMs;
    timer.due = clock_ + elapseMs;
    timer.order = timerOrder_++;
    wake_.notify_all();
    return true;
}

bool HeadlessBackend::StopTimer(NativeHandle window, std::uintptr_t timerId)
{
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return timers_.erase(TimerKey(node, timerId)) > 0;
}

void HeadlessBackend::StopTimersOf(Node* node)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end();) {
        it = (it->first.first == node) ? timers_.erase(it) : std::next(it);
    }
}

// ---- message boxes, tasks, time ------------------------------------------------------

int HeadlessBackend::ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                                    std::uint32_t style)
{
    int ownerTemplateId = 0;
    for (Node* node = AsNode(owner); node != nullptr; node = node->parent) {
        if (node->isDialog) {
            ownerTemplateId = node->id;
            break;
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    int answer = messageBoxAnswer_;
    if (answer == 0) {
        // The first button of the box.
        switch (style & 0x0Fu) {
        case 2: answer = 3; break;  // abort, retry, ignore
        case 3:                     // yes, no, cancel
        case 4: answer = 6; break;  // yes, no
        case 5: answer = 4; break;  // retry, cancel
        default: answer = 1; break; // OK, OK/cancel
        }
    }
    messageBoxes_.push_back(MessageBoxRecord{SanitizeUtf8(text), SanitizeUtf8(caption), style, ownerTemplateId,
                                             clock_, answer});
    return answer;
}

void HeadlessBackend::PostTask(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(task));
    wake_.notify_all();
}

void HeadlessBackend::Pause(std::uint32_t milliseconds)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool uiThread = uiStarted_ && !uiFinished_ && uiThread_ == std::this_thread::get_id();
        if (uiThread) {
            // The UI thread sleeps on the virtual clock: nothing else runs meanwhile.
            pauses_.push_back(PauseRecord{clock_, milliseconds});
            clock_ += milliseconds;
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime HeadlessBackend::Now()
{
    LocalTime start;
    std::int64_t clock;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        start = startTime_;
        clock = clock_;
    }
    const std::int64_t startMs =
        ((static_cast<std::int64_t>(start.hour) * 60 + start.minute) * 60 + start.second) * 1000 + start.millisecond;
    const std::int64_t totalMs = startMs + clock;
    const std::int64_t days = DaysFromCivil(start.year, start.month, start.day) + totalMs / 86400000;
    std::int64_t rest = totalMs % 86400000;
    LocalTime now;
    CivilFromDays(days, now.year, now.month, now.day);
    now.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    now.hour = static_cast<int>(rest / 3600000);
    rest %= 3600000;
    now.minute = static_cast<int>(rest / 60000);
    rest %= 60000;
    now.second = static_cast<int>(rest / 1000);
    now.millisecond = static_cast<int>(rest % 1000);
    return now;
}

std::uint32_t HeadlessBackend::TickCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::uint32_t>(clock_);
}

// ---- edit -------------------------------------------------------------------------------

void HeadlessBackend::EditSetSelection(NativeHandle edit, int start, int end)
{
    Node* node = Live(edit);
    if (node == nullptr) {
        return;
    }
    const int length = static_cast<int>(node->text.size());
    if (start < 0) {
        // -1 removes the selection and leaves the caret where it was.
        node->selStart = node->selEnd;
        return;
    }
    if (end < 0 || end > length) {
        end = length;
    }
    start = std::min(start, length);
    node->selStart = std::min(start, end);
    node->selEnd = std::max(start, end);
}

PixelPoint HeadlessBackend::EditSelection(NativeHandle edit)
{
    Node* node = Live(edit);
    return node ? PixelPoint{node->selStart, node->selEnd} : PixelPoint{};
}

void HeadlessBackend::EditReplaceSelection(NativeHandle edit, const std::string& text)
{
    Node* node = Live(edit);
    if (node == nullptr) {
        return;
    }
    const int length = static_cast<int>(node->text.size());
    const int start = std::clamp(node->selStart, 0, length);
    const int end = std::clamp(node->selEnd, start, length);
    node->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    node->selStart = node->selEnd = start + static_cast<int>(text.size());
}

int HeadlessBackend::EditLineCount(NativeHandle edit)
{
    Node* node = Live(edit);
    return node ? static_cast<int>(SplitLines(node->text).size()) : 0;
}

std::string HeadlessBackend::EditLine(NativeHandle edit, int line)
{
    Node* node = Live(edit);
    if (node == nullptr || line < 0) {
        return std::string();
    }
    const auto lines = SplitLines(node->text);
    return line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : std::string();
}

void HeadlessBackend::EditSetReadOnly(NativeHandle edit, bool readOnly)
{
    if (Node* node = Live(edit)) {
        node->readOnly = readOnly;
    }
}

void HeadlessBackend::EditSetLimit(NativeHandle edit, int maxChars)
{
    if (Node* node = Live(edit)) {
        node->limit = std::max(0, maxChars);
    }
}

// ---- combo box and list box ---------------------------------------------------------

ItemList* HeadlessBackend::ItemsOf(NativeHandle control) const
{
    Node* node = Live(control);
    const bool hasItems =
        node != nullptr && (node->kind == ControlKind::ComboBox || node->kind == ControlKind::ListBox);
    return hasItems ? &node->items : nullptr;
}

int HeadlessBackend::ItemAdd(NativeHandle control, const std::string& text)
{
    ItemList* items = ItemsOf(control);
    return items ? items->Add(text) : -1;
}

int HeadlessBackend::ItemInsert(NativeHandle control, int index, const std::string& text)
{
    ItemList* items = ItemsOf(control);
    return items ? items->Insert(index, text) : -1;
}

int HeadlessBackend::ItemDelete(NativeHandle control, int index)
{
    ItemList* items = ItemsOf(control);
    if (items == nullptr) {
        return -1;
    }
    const int left = items->Delete(index);
    Node* node = AsNode(control);
    node->topIndex = std::min(node->topIndex, std::max(0, items->Count() - 1));
    return left;
}

void HeadlessBackend::ItemReset(NativeHandle control)
{
    if (ItemList* items = ItemsOf(control)) {
        items->Reset();
        Node* node = AsNode(control);
        node->topIndex = 0;
        if (node->kind == ControlKind::ComboBox) {
            node->text.clear();
        }
    }
}

int HeadlessBackend::ItemCount(NativeHandle control)
{
    ItemList* items = ItemsOf(control);
    return items ? items->Count() : -1;
}

bool HeadlessBackend::ItemText(NativeHandle control, int index, std::string* text)
{
    ItemList* items = ItemsOf(control);
    return items != nullptr && items->Text(index, text);
}

int HeadlessBackend::ItemSelection(NativeHandle control)
{
    ItemList* items = ItemsOf(control);
    return items ? items->Selection() : -1;
}

int HeadlessBackend::ItemSelect(NativeHandle control, int index)
{
    ItemList* items = ItemsOf(control);
    if (items == nullptr) {
        return -1;
    }
    const int selected = items->Select(index);
    Node* node = AsNode(control);
    if (node->kind == ControlKind::ComboBox) {
        // The edit field shows the selected item, or nothing.
        node->text.clear();
        items->Text(selected, &node->text);
    }
    return selected;
}

int HeadlessBackend::ItemFindExact(NativeHandle control, int startAfter, const std::string& text)
{
    ItemList* items = ItemsOf(control);
    return items ? items->FindExact(startAfter, text) : -1;
}

int HeadlessBackend::ListBoxTopIndex(NativeHandle list)
{
    Node* node = Live(list);
    return (node != nullptr && node->kind == ControlKind::ListBox) ? node->topIndex : -1;
}

// ---- list view --------------------------------------------------------------------------

int HeadlessBackend::ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format,
                                        int width)
{
    Node* node = Live(list);
    if (node == nullptr || column < 0) {
        return -1;
    }
    column = std::min(column, static_cast<int>(node->columns.size()));
    node->columns.insert(node->columns.begin() + column, ColumnInfo{SanitizeUtf8(heading), format, std::max(0, width)});
    for (auto& row : node->rows) {
        if (column < static_cast<int>(row.size())) {
            row.insert(row.begin() + column, std::string());
        }
    }
    return column;
}

bool HeadlessBackend::ReportSetColumnWidth(NativeHandle list, int column, int width)
{
    Node* node = Live(list);
    if (node == nullptr || column < 0 || column >= static_cast<int>(node->columns.size())) {
        return false;
    }
    node->columns[static_cast<std::size_t>(column)].width = std::max(0, width);
    return true;
}

int HeadlessBackend::ReportColumnWidth(NativeHandle list, int column)
{
    Node* node = Live(list);
    if (node == nullptr || column < 0 || column >= static_cast<int>(node->columns.size())) {
        return 0;
    }
    return node->columns[static_cast<std::size_t>(column)].width;
}

int HeadlessBackend::ReportColumnCount(NativeHandle list)
{
    Node* node = Live(list);
    return node ? static_cast<int>(node->columns.size()) : 0;
}

int HeadlessBackend::ReportInsertItem(NativeHandle list, int index, const std::string& text)
{
    Node* node = Live(list);
    if (node == nullptr || index < 0) {
        return -1;
    }
    index = std::min(index, static_cast<int>(node->rows.size()));
    std::vector<std::string> row(std::max<std::size_t>(1, node->columns.size()));
    row[0] = SanitizeUtf8(text);
    node->rows.insert(node->rows.begin() + index, std::move(row));
    return index;
}

bool HeadlessBackend::ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text)
{
    Node* node = Live(list);
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size()) || subItem < 0 ||
        subItem >= static_cast<int>(std::max<std::size_t>(1, node->columns.size()))) {
        return false;
    }
    auto& row = node->rows[static_cast<std::size_t>(item)];
    if (subItem >= static_cast<int>(row.size())) {
        row.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row[static_cast<std::size_t>(subItem)] = SanitizeUtf8(text);
    return true;
}

std::string HeadlessBackend::ReportItemText(NativeHandle list, int item, int subItem)
{
    Node* node = Live(list);
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size()) || subItem < 0) {
        return std::string();
    }
    const auto& row = node->rows[static_cast<std::size_t>(item)];
    return subItem < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(subItem)] : std::string();
}

bool HeadlessBackend::ReportDeleteItem(NativeHandle list, int item)
{
    Node* node = Live(list);
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size())) {
        return false;
    }
    node->rows.erase(node->rows.begin() + item);
    return true;
}

bool HeadlessBackend::ReportDeleteAll(NativeHandle list)
{
    Node* node = Live(list);
    if (node == nullptr) {
        return false;
    }
    node->rows.clear();
    return true;
}

int HeadlessBackend::ReportItemCount(NativeHandle list)
{
    Node* node = Live(list);
    return node ? static_cast<int>(node->rows.size()) : 0;
}

// ---- tab control -------------------------------------------------------------------------

int HeadlessBackend::TabRowHeight(const Node* tab) const
{
    return (tab != nullptr && tab->tabItemSize.cy > 0) ? tab->tabItemSize.cy : kTabItemHeight;
}

int HeadlessBackend::TabInsert(NativeHandle tab, int index, const std::string& text)
{
    Node* node = Live(tab);
    if (node == nullptr || index < 0) {
        return -1;
    }
    index = std::min(index, static_cast<int>(node->tabs.size()));
    node->tabs.insert(node->tabs.begin() + index, SanitizeUtf8(text));
    if (node->tabSelection < 0) {
        node->tabSelection = 0; // the first tab inserted becomes the selected one
    } else {
        ShiftOnInsert(node->tabSelection, index);
    }
    return index;
}

int HeadlessBackend::TabCount(NativeHandle tab)
{
    Node* node = Live(tab);
    return node ? static_cast<int>(node->tabs.size()) : 0;
}

int HeadlessBackend::TabSelection(NativeHandle tab)
{
    Node* node = Live(tab);
    return node ? node->tabSelection : -1;
}

int HeadlessBackend::TabSelect(NativeHandle tab, int index)
{
    Node* node = Live(tab);
    if (node == nullptr || index < 0 || index >= static_cast<int>(node->tabs.size())) {
        return -1;
    }
    const int previous = node->tabSelection;
    node->tabSelection = index;
    return previous;
}

bool HeadlessBackend::TabItemRect(NativeHandle tab, int index, PixelRect* rect)
{
    Node* node = Live(tab);
    if (node == nullptr || rect == nullptr || index < 0 || index >= static_cast<int>(node->tabs.size())) {
        return false;
    }
    const bool fixed = HasStyle(node->style, Style::FixedWidthTabs) && node->tabItemSize.cx > 0;
    int left = kTabMargin;
    PixelRect r;
    for (int i = 0; i <= index; ++i) {
        const int textWidth = static_cast<int>(node->tabs[static_cast<std::size_t>(i)].size()) * kCharWidth + 12;
        const int width = fixed ? node->tabItemSize.cx : textWidth;
        r = PixelRect{left, kTabMargin, left + width, kTabMargin + TabRowHeight(node)};
        left += width;
    }
    *rect = r;
    return true;
}

PixelSize HeadlessBackend::TabSetItemSize(NativeHandle tab, PixelSize size)
{
    Node* node = Live(tab);
    if (node == nullptr) {
        return PixelSize{};
    }
    PixelRect first{};
    const PixelSize previous = TabItemRect(tab, 0, &first)
                                   ? PixelSize{first.right - first.left, first.bottom - first.top}
                                   : PixelSize{node->tabItemSize.cx, TabRowHeight(node)};
    node->tabItemSize = size;
    return previous;
}

void HeadlessBackend::TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect)
{
    Node* node = Live(tab);
    if (node == nullptr || rect == nullptr) {
        return;
    }
    // Display area: inside a 4-pixel border, below the row of tabs.
    const int top = kTabMargin + TabRowHeight(node) + 2;
    const int sign = larger ? -1 : 1;
    rect->left += sign * 4;
    rect->top += sign * top;
    rect->right -= sign * 4;
    rect->bottom -= sign * 4;
}

// ---- IP address control -----------------------------------------------------------------

void HeadlessBackend::IpSetAddress(NativeHandle ip, std::uint32_t address)
{
    if (Node* node = Live(ip)) {
        for (int i = 0; i < 4; ++i) {
            node->ipFields[static_cast<std::size_t>(i)] = static_cast<int>((address >> (24 - 8 * i)) & 0xFF);
            node->ipBlank[static_cast<std::size_t>(i)] = false;
        }
    }
}

int HeadlessBackend::IpAddress(NativeHandle ip, std::uint32_t* address)
{
    Node* node = Live(ip);
    if (address != nullptr) {
        *address = 0;
    }
    if (node == nullptr) {
        return 0;
    }
    int filled = 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!node->ipBlank[k]) {
            ++filled;
            value |= static_cast<std::uint32_t>(node->ipFields[k] & 0xFF) << (24 - 8 * i);
        }
    }
    if (address != nullptr) {
        *address = value;
    }
    return filled;
}

void HeadlessBackend::IpClear(NativeHandle ip)
{
    if (Node* node = Live(ip)) {
        node->ipFields.fill(0);
        node->ipBlank.fill(true);
    }
}

bool HeadlessBackend::IpIsBlank(NativeHandle ip)
{
    Node* node = Live(ip);
    return node == nullptr ||
           std::all_of(node->ipBlank.begin(), node->ipBlank.end(), [](bool blank) { return blank; });
}

// ---- progress bar -----------------------------------------------------------------------

void HeadlessBackend::ProgressSetRange(NativeHandle bar, int lower, int upper)
{
    if (Node* node = Live(bar)) {
        node->lower = lower;
        node->upper = upper;
        node->pos = std::clamp(node->pos, std::min(lower, upper), std::max(lower, upper));
    }
}

PixelPoint HeadlessBackend::ProgressRange(NativeHandle bar)
{
    Node* node = Live(bar);
    return node ? PixelPoint{node->lower, node->upper} : PixelPoint{};
}

int HeadlessBackend::ProgressSetPos(NativeHandle bar, int pos)
{
    Node* node = Live(bar);
    if (node == nullptr) {
        return 0;
    }
    const int previous = node->pos;
    node->pos = std::clamp(pos, std::min(node->lower, node->upper), std::max(node->lower, node->upper));
    node->posHistory.emplace_back(Clock(), node->pos);
    return previous;
}

int HeadlessBackend::ProgressPos(NativeHandle bar)
{
    Node* node = Live(bar);
    return node ? node->pos : 0;
}

} // namespace headless
} // namespace dlgkit
