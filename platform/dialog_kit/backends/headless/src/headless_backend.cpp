// The headless backend: the application, and dialogs built from their
// templates as trees of nodes (modal loops, child pages, destruction).
#include "headless_backend.h"

#include <algorithm>
#include <cmath>

namespace dlgkit {
namespace headless {
namespace {

// Windows rounds dialog-unit conversions (MulDiv).
int MulDivRound(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

constexpr int kTopLevelOrigin = 100;  // screen position of the first top-level dialog
constexpr int kFrame = 3;             // border of a framed dialog, pixels
constexpr int kCaptionHeight = 23;    // title bar

}  // namespace

HeadlessBackend::HeadlessBackend() {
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

// ---- application and dialogs -------------------------------------------------------

std::string HeadlessBackend::ProgramName() {
    std::lock_guard<std::mutex> lock(mutex_);
    return programName_;
}

std::vector<std::string> HeadlessBackend::ProgramArguments() {
    std::lock_guard<std::mutex> lock(mutex_);
    return programArguments_;
}

void HeadlessBackend::RegisterCommonControls(std::uint32_t classes) {
    std::lock_guard<std::mutex> lock(mutex_);
    registeredClasses_ |= classes;
}

Node* HeadlessBackend::NewNode() {
    std::lock_guard<std::mutex> lock(mutex_);
    nodes_.push_back(std::make_unique<Node>());
    Node* node = nodes_.back().get();
    node->serial = nextSerial_++;
    return node;
}

Node* HeadlessBackend::Live(NativeHandle handle) const {
    Node* node = AsNode(handle);
    return (node != nullptr && node->alive) ? node : nullptr;
}

Node* HeadlessBackend::Build(const DialogTemplate& dialog, Node* parent, Node* owner, bool child) {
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

int HeadlessBackend::RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) {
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

void HeadlessBackend::EndModalDialog(NativeHandle dialog, int result) {
    Node* node = Live(dialog);
    if (node == nullptr || !node->modal || node->endRequested) {
        return;
    }
    node->endRequested = true;
    node->modalResult = result;
}

NativeHandle HeadlessBackend::CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) {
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

void HeadlessBackend::DestroyWindowTree(NativeHandle window) {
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

PixelRect HeadlessBackend::MapDialogUnits(NativeHandle dialog, const PixelRect& units) {
    const Node* node = AsNode(dialog);
    const int bx = node ? node->baseUnitX : 6;
    const int by = node ? node->baseUnitY : 13;
    return PixelRect{MulDivRound(units.left, bx, 4), MulDivRound(units.top, by, 8), MulDivRound(units.right, bx, 4),
                     MulDivRound(units.bottom, by, 8)};
}

}  // namespace headless
}  // namespace dlgkit
