// The headless backend: the application, and dialogs built from their
// templates as trees of nodes (modal loops, child pages, destruction).
#include "headless_backend.h"

#include <algorithm>

namespace dlgkit {
namespace headless {
namespace {

constexpr int kTopLevelOrigin = 100;  // screen position of the first top-level dialog
constexpr int kFrame = 3;             // border of a framed dialog, pixels
constexpr int kCaptionHeight = 23;    // title bar

}  // namespace

// A fixed start time makes runs repeatable unless the test sets another. The weekday is stored,
// not computed, so it must be changed together with the date.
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
    // The test thread sets these values while the UI thread may read them, so a copy is made under
    // the lock.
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

// Creates the node of a dialog and those of its controls, without telling any sink: the callers
// set the sink and then call Announce. A child needs a non-null parent, whose children list it
// joins; a top-level dialog records an owner instead.
Node* HeadlessBackend::Build(const DialogTemplate& dialog, Node* parent, Node* owner, bool child) {
    Node* node = tree_.Add();
    node->isDialog = true;
    node->id = dialog.id;
    node->text = dialog.caption;
    node->dialogStyle = dialog.style;
    node->parent = parent;
    node->owner = child ? nullptr : owner;
    // Base units scale with the font's point size (8 points: 6 x 13 pixels).
    const int points = dialog.fontSize > 0 ? dialog.fontSize : 8;
    // At 16 points the units are 12 x 26. They must be set before the first MapDialogUnits call on
    // this node, and the minimum of 1 keeps tiny fonts from giving zero.
    node->baseUnitX = std::max(1, Tree::MulDiv(6, points, 8));
    node->baseUnitY = std::max(1, Tree::MulDiv(13, points, 8));
    const PixelRect client = MapDialogUnits(AsHandle(node), PixelRect{0, 0, dialog.width, dialog.height});
    if (child) {
        node->rect = PixelRect{0, 0, client.right, client.bottom};
        node->visible = HasStyle(dialog.style, DialogStyle::Visible);
        parent->children.push_back(node);
    } else {
        const bool framed = HasStyle(dialog.style, DialogStyle::Caption) ||
                            HasStyle(dialog.style, DialogStyle::ModalFrame) ||
                            HasStyle(dialog.style, DialogStyle::SystemMenu);
        // The top edge holds border and title bar, 3 + 23 = 26 pixels, even if only one of the
        // three styles is set.
        node->frame = framed ? PixelRect{kFrame, kFrame + kCaptionHeight, kFrame, kFrame} : PixelRect{};
        const int depth = owner != nullptr ? Tree::OwnerDepth(owner) + 1 : 0;
        // Each level of ownership shifts the dialog by 20 pixels: depth 0 sits at 100, depth 2 at
        // 140.
        const int origin = kTopLevelOrigin + 20 * depth;
        // The template gives the client size, so the frame is added around it. A framed client of
        // 300 x 200 at 100 gives right 406 and bottom 329.
        node->rect = PixelRect{origin, origin, origin + node->frame.left + client.right + node->frame.right,
                               origin + node->frame.top + client.bottom + node->frame.bottom};
        node->visible = HasStyle(dialog.style, DialogStyle::Visible);
    }
    for (const ControlTemplate& control : dialog.controls) {
        Node* c = tree_.Add();
        c->kind = control.kind;
        c->id = control.id;
        c->style = control.style;
        c->parent = node;
        c->text = control.text;
        // Turns position and size into edges before mapping: 10, 20 with size 50 x 14 becomes 10,
        // 20, 60, 34.
        const PixelRect units{control.place.x, control.place.y, control.place.x + control.place.width,
                              control.place.y + control.place.height};
        c->rect = MapDialogUnits(AsHandle(node), units);
        c->visible = !HasStyle(control.style, Style::Hidden);
        c->enabled = !HasStyle(control.style, Style::Disabled);
        c->readOnly = HasStyle(control.style, Style::ReadOnly);
        if (control.kind == ControlKind::ComboBox || control.kind == ControlKind::ListBox) {
            // The list is replaced before the items go in, since a later replacement would drop
            // them.
            c->items = ItemList(HasStyle(control.style, Style::Sort));
            for (const std::string& item : control.items) {
                c->items.Add(item);
            }
        }
        // Controls keep template order, on which PressEnter relies to find the first default
        // button.
        node->children.push_back(c);
    }
    return node;
}

int HeadlessBackend::RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) {
    // The owner of a modal dialog is the top-level window of the given one.
    Node* ownerNode = Tree::TopLevelOf(Live(owner));
    Node* node = Build(dialog, nullptr, ownerNode, false);
    node->sink = sink;
    node->modal = true;
    // Tested before the owner is disabled or the stack touched, so a failure leaves nothing to
    // undo.
    if (Announce(node) == nullptr) {
        return -1;
    }
    node->visible = true;
    // Remembered so that an owner that was already disabled is not enabled when this dialog
    // closes.
    const bool ownerWasEnabled = ownerNode != nullptr && ownerNode->enabled;
    if (ownerNode != nullptr) {
        ownerNode->enabled = false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Locked because the test thread looks up the top modal dialog while this thread runs.
        modalStack_.push_back(node);
    }
    bool aborted = false;
    // Nested dialogs run their own loop inside RunOne, so this one continues only after they
    // return.
    while (node->alive && !node->ended) {
        if (!RunOne()) {
            aborted = true;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), node), modalStack_.end());
    }
    // The owner may have been destroyed while the loop ran.
    if (ownerNode != nullptr && ownerNode->alive) {
        ownerNode->enabled = ownerWasEnabled;
    }
    // A result given by the dialog wins even if the loop was aborted. A dialog destroyed without
    // one gives -1.
    const int result = node->ended ? node->result : (aborted ? 2 /* IDCANCEL */ : -1);
    DestroyWindowTree(AsHandle(node));
    return result;
}

NativeHandle HeadlessBackend::CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) {
    Node* parentNode = Live(parent);
    // Without the Child style or a live parent the dialog becomes a top-level one, and the given
    // window, if live, its owner.
    const bool child = HasStyle(dialog.style, DialogStyle::Child) && parentNode != nullptr;
    Node* node = Build(dialog, child ? parentNode : nullptr, child ? nullptr : parentNode, child);
    node->sink = sink;
    return AsHandle(Announce(node));
}

void HeadlessBackend::Closing(Node* node) {
    // Stops the timers of a closing window, so none is left to fire for it.
    StopTimersOf(node);
}

}  // namespace headless
}  // namespace dlgkit
