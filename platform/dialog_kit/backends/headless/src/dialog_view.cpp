// The headless test driver's view of one dialog: user actions on its
// controls and reads of their state, each carried out on the UI thread.
#include "harness_impl.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace dlgkit {
namespace headless {
namespace {

// The cast holds because Harness, which creates the views, hands each one a Node, which the view
// keeps untyped in node_.
Node* N(void* node) {
    return static_cast<Node*>(node);
}

// Whether the user can reach a window: it and every ancestor shown and
// enabled (a modal dialog disables its owner).
bool Reachable(const Node* node) {
    // A destroyed window can still have a node, so the alive flag is tested before the walk.
    if (node == nullptr || !node->alive) {
        return false;
    }
    // The walk follows parent, not owner. A modal dialog has no parent, so the owner it has
    // disabled does not make the modal dialog itself unreachable, while controls inside that owner
    // are cut off by the owner's cleared enabled flag.
    for (const Node* n = node; n != nullptr; n = n->parent) {
        if (!n->visible || !n->enabled) {
            return false;
        }
    }
    return true;
}

// Picks the kind of colour query a control's parent receives, for TextColour. It follows the
// Windows convention that a read-only or disabled edit asks for its colours as static text. The
// answer can therefore change for the same control when its enabled or readOnly flag changes.
ColourQuery ColourQueryOf(const Node* control) {
    switch (control->kind) {
        case ControlKind::Edit:
            return (control->readOnly || !control->enabled) ? ColourQuery::Static : ColourQuery::Edit;
        case ControlKind::ComboBox:
            return ColourQuery::Edit;
        case ControlKind::ListBox:
            return ColourQuery::ListBox;
        case ControlKind::Button:
            return ColourQuery::Button;
        default:
            return ColourQuery::Static;
    }
}

Event CommandEvent(const Node* control, int code) {
    Event event;
    event.kind = EventKind::Command;
    event.controlId = control->id;
    event.code = code;
    // The event carries a non-const handle, hence the cast; nothing is written to the control
    // here.
    event.control = AsHandle(const_cast<Node*>(control));
    return event;
}

// Same identity fields as a command, with only the kind changed. SelectTab uses it because tab
// changes travel as notifications.
Event NotifyEvent(const Node* control, int code) {
    Event event = CommandEvent(control, code);
    event.kind = EventKind::Notify;
    return event;
}

// The command the dialog manager sends for Enter or Escape when no button of
// the dialog takes the key: as if button `id` had been clicked.
Event KeyCommand(int id) {
    Event event;
    event.kind = EventKind::Command;
    event.controlId = id;
    event.code = kBnClicked;
    return event;
}

}  // namespace

// ---- DialogView: actions ---------------------------------------------------------------

int DialogView::TemplateId() const {
    return N(node_)->id;
}

// The node can be read after its window is gone, so this gives false for a destroyed dialog
// instead of failing.
bool DialogView::IsAlive() const {
    bool alive = false;
    harness_->impl_->Run([&] { alive = N(node_)->alive; });
    return alive;
}

std::string DialogView::Caption() const {
    std::string caption;
    harness_->impl_->Run([&] { caption = N(node_)->text; });
    return caption;
}

// Asks the backend rather than reading the node's own visible flag, as IsVisible(id) does for a
// control.
bool DialogView::IsShown() const {
    bool shown = false;
    harness_->impl_->Run([&] { shown = harness_->impl_->backend.IsShown(AsHandle(N(node_))); });
    return shown;
}

bool DialogView::IsMinimized() const {
    bool minimized = false;
    harness_->impl_->Run([&] { minimized = N(node_)->minimized; });
    return minimized;
}

// Runs a user's action on the UI thread. The action calls `accept` when the
// control takes it (a hidden or disabled one takes nothing), before it
// delivers anything: a delivery may open a modal dialog, in whose loop the
// driver's wait ends. The flag is shared, so an action that runs late never
// writes into a call that has returned.
using Accept = std::function<void()>;
template <class Impl>
bool UserAction(Impl& impl, std::function<void(const Accept&)> action) {
    // True means that the control took the action, not that the dialog handled the event or that
    // its handler has returned.
    auto accepted = std::make_shared<bool>(false);
    // The task owns the action and shares the flag, so both outlive this call if the task is still
    // inside a nested modal loop when Run returns.
    impl.Run([action = std::move(action), accepted] { action([&accepted] { *accepted = true; }); });
    return *accepted;
}

bool DialogView::Click(int id) {
    Harness::Impl& impl = *harness_->impl_;
    // The lookup is a separate trip to the UI thread and throws HarnessError for an unknown id. A
    // control that exists but cannot be used gives false instead. The other actions on controls
    // follow the same pattern.
    Node* control = impl.Control(N(node_), id);
    return UserAction(impl, [&impl, control](const Accept& accept) {
        // State is tested inside the task, at the moment of the click, because earlier tasks or
        // timers may have hidden, disabled or destroyed the button since the lookup.
        if (control->kind != ControlKind::Button || !Reachable(control)) {
            return;
        }
        accept();
        // Events go to the control's parent, which for a control on a child page is the page and
        // not the outer dialog.
        impl.backend.Deliver(control->parent, CommandEvent(control, kBnClicked));
    });
}

bool DialogView::PickItem(int id, int index) {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    return UserAction(impl, [&impl, control, index](const Accept& accept) {
        const bool list = control->kind == ControlKind::ComboBox || control->kind == ControlKind::ListBox;
        // An index outside 0 to Count() - 1 is refused, so -1 cannot be used to clear the
        // selection.
        if (!list || !Reachable(control) || index < 0 || index >= control->items.Count()) {
            return;
        }
        accept();
        // The selection moves before the event goes out, so a handler that reads it sees the new
        // item. Picking the item already selected still sends the event.
        impl.backend.ItemSelect(AsHandle(control), index);
        impl.backend.Deliver(control->parent, CommandEvent(control, kCbnSelChange));
    });
}

// Replaces the whole text instead of adding to it. An edit must be writable and a combo box must
// not be a pure drop-down list; other controls give false and receive no event.
bool DialogView::TypeText(int id, const std::string& text) {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    return UserAction(impl, [&impl, control, text](const Accept& accept) {
        if (!Reachable(control)) {
            return;
        }
        if (control->kind == ControlKind::Edit && !control->readOnly) {
            std::string typed = SanitizeUtf8(text);
            // The limit is compared with the size in bytes, and 0 or less means no limit here.
            // With a limit of 5, "abcdefg" is stored as "abcde" and the caret lands at 5.
            if (control->limit > 0 && static_cast<int>(typed.size()) > control->limit) {
                typed.resize(static_cast<std::size_t>(control->limit));  // the edit takes no more
            }
            accept();
            control->text = typed;
            // An empty selection at the end of the text, where the caret stands after typing. It
            // is set before the delivery so that the handler sees text and caret agree.
            control->selStart = control->selEnd = static_cast<int>(typed.size());
            impl.backend.Deliver(control->parent, CommandEvent(control, kEnChange));
        } else if (control->kind == ControlKind::ComboBox && !HasStyle(control->style, Style::DropDownList)) {
            // Typing into the edit field of a closed drop-down leaves no item selected.
            accept();
            control->text = SanitizeUtf8(text);
            // The selection is cleared before the event, so a handler asking for the selected item
            // does not get one that no longer matches the text.
            control->items.Select(-1);
            impl.backend.Deliver(control->parent, CommandEvent(control, kCbnEditChange));
        }
    });
}

// Fills the four fields from dotted text. A missing or empty part leaves its field blank, which is
// distinct from 0. For example "10.300..7" gives 10, 255, blank, 7, and "1.2" leaves the last two
// fields blank.
bool DialogView::TypeIpAddress(int id, const std::string& dotted) {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    return UserAction(impl, [&impl, control, dotted](const Accept& accept) {
        if (control->kind != ControlKind::IpAddress || !Reachable(control)) {
            return;
        }
        std::array<int, 4> fields{{0, 0, 0, 0}};
        std::array<bool, 4> blank{{true, true, true, true}};
        std::size_t start = 0;
        // Parts after the fourth are ignored. The bound is <= because a trailing dot leaves start
        // equal to the size, which substr accepts and answers with an empty part.
        for (int i = 0; i < 4 && start <= dotted.size(); ++i) {
            std::size_t end = dotted.find('.', start);
            if (end == std::string::npos) {
                end = dotted.size();
            }
            const std::string part = dotted.substr(start, end - start);
            if (!part.empty()) {
                int value = 0;
                for (char c : part) {
                    // Characters other than digits are skipped. Digits stop counting once the
                    // value reaches 1000, so long input cannot overflow: "12345" stops at 1234,
                    // which is then cut to 255.
                    if (c >= '0' && c <= '9' && value < 1000) {
                        value = value * 10 + (c - '0');
                    }
                }
                fields[static_cast<std::size_t>(i)] = std::min(value, 255);  // the field takes at most 255
                blank[static_cast<std::size_t>(i)] = false;
            }
            // Steps over the dot. After the last part this is size + 1, which ends the loop.
            start = end + 1;
        }
        accept();
        // All fields are stored before the single change event, so a handler never sees a
        // half-entered address.
        control->ipFields = fields;
        control->ipBlank = blank;
        impl.backend.Deliver(control->parent, CommandEvent(control, kEnChange));
    });
}

bool DialogView::SelectTab(int id, int index) {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    return UserAction(impl, [&impl, control, index](const Accept& accept) {
        if (control->kind != ControlKind::Tab || !Reachable(control) || index < 0 ||
            index >= static_cast<int>(control->tabs.size())) {
            return;
        }
        // The dialog is asked while tabSelection still holds the old index, so its handler can
        // check or save the page being left.
        const EventResult changing = impl.backend.Deliver(control->parent, NotifyEvent(control, kTcnSelChanging));
        // Only a handled event with a non-zero value refuses. The selection then stays, no change
        // event follows, and the call gives false.
        if (changing.handled && changing.value != 0) {
            return;  // the dialog refused to let the selection go
        }
        accept();
        // Set between the two notifications: the first handler sees the old tab, the second the
        // new one.
        control->tabSelection = index;
        impl.backend.Deliver(control->parent, NotifyEvent(control, kTcnSelChange));
    });
}

bool DialogView::SystemCommand(std::uint32_t command, std::intptr_t lparam) {
    Harness::Impl& impl = *harness_->impl_;
    Node* dialog = N(node_);
    return UserAction(impl, [&impl, dialog, command, lparam](const Accept& accept) {
        // Only a dialog without a parent takes system commands, so a child page refuses them. A
        // disabled dialog, such as the owner of an open modal one, refuses too. Visibility is not
        // tested, unlike in Reachable.
        if (dialog->parent != nullptr || !dialog->alive || !dialog->enabled) {
            return;
        }
        accept();
        Event event;
        event.kind = EventKind::SysCommand;
        event.sysCommand = command;
        event.lparam = lparam;
        impl.backend.Deliver(dialog, event);
    });
}

// Only sends the close command. The result tells whether the dialog took it, not whether it
// closed; IsAlive answers that.
bool DialogView::Close() {
    return SystemCommand(kScClose);
}

bool DialogView::PressEnter() {
    Harness::Impl& impl = *harness_->impl_;
    Node* dialog = N(node_);
    return UserAction(impl, [&impl, dialog](const Accept& accept) {
        if (!Reachable(dialog)) {
            return;
        }
        // Only direct children are searched, in their order in the list, so a default button on a
        // child page does not count. The first live one decides.
        for (Node* c : dialog->children) {
            if (c->alive && c->kind == ControlKind::Button && HasStyle(c->style, Style::DefaultButton)) {
                // A disabled default button swallows the key: the call gives false and IDOK is not
                // sent in its place.
                if (!c->enabled) {
                    return;
                }
                accept();
                // The event carries the button's own id and handle, whereas the fallback below
                // carries only an id.
                impl.backend.Deliver(dialog, CommandEvent(c, kBnClicked));
                return;
            }
        }
        // No default button: Enter means IDOK.
        accept();
        impl.backend.Deliver(dialog, KeyCommand(kIdOk));
    });
}

// Unlike Enter, this looks for no button: a reachable dialog gets the IDCANCEL command even if it
// has no such control.
bool DialogView::PressEscape() {
    Harness::Impl& impl = *harness_->impl_;
    Node* dialog = N(node_);
    return UserAction(impl, [&impl, dialog](const Accept& accept) {
        if (!Reachable(dialog)) {
            return;
        }
        accept();
        impl.backend.Deliver(dialog, KeyCommand(kIdCancel));
    });
}

std::vector<PaintRecord> DialogView::Paint() {
    Harness::Impl& impl = *harness_->impl_;
    Node* dialog = N(node_);
    std::vector<PaintRecord> painted;
    impl.Run([&] {
        // The log is emptied first, so the result holds the records of this paint alone.
        dialog->paintLog.clear();
        Event event;
        event.kind = EventKind::Paint;
        impl.backend.Deliver(dialog, event);
        // Copied on the UI thread, since the log belongs to the dialog and the next call clears
        // it.
        painted = dialog->paintLog;
    });
    return painted;
}

// ---- DialogView: reads --------------------------------------------------------------------

bool DialogView::HasControl(int id) const {
    bool found = false;
    harness_->impl_->Run([&] {
        for (Node* c : N(node_)->children) {
            found = found || (!c->isDialog && c->id == id);
        }
    });
    return found;
}

std::vector<int> DialogView::ControlIds() const {
    std::vector<int> ids;
    harness_->impl_->Run([&] {
        for (Node* c : N(node_)->children) {
            // Controls carrying kNoControlId are left out because they cannot be told apart by id.
            // An id used twice is listed twice.
            if (!c->isDialog && c->id != kNoControlId) {
                ids.push_back(c->id);
            }
        }
    });
    return ids;
}

// Forms the whole body of a read, including its return. The expression can use `control` and
// `impl` and is evaluated on the UI thread; an unknown id throws before that. A type with a bare
// comma would split into two macro arguments, so it needs an alias, as in ProgressRange.
#define TQR_DIALOG_VIEW_READ(Type, Expression)  \
    Type value{};                               \
    Harness::Impl& impl = *harness_->impl_;     \
    Node* control = impl.Control(N(node_), id); \
    impl.Run([&] { value = (Expression); });    \
    return value;

ControlKind DialogView::Kind(int id) const {TQR_DIALOG_VIEW_READ(ControlKind, control->kind)}

std::string DialogView::Text(int id) const {
    TQR_DIALOG_VIEW_READ(std::string, control->text)
}

// The control's own flag only: it can be true while the dialog around it is hidden. IsVisible asks
// the backend instead.
bool DialogView::IsShown(int id) const {
    TQR_DIALOG_VIEW_READ(bool, control->visible)
}

bool DialogView::IsVisible(int id) const {
    TQR_DIALOG_VIEW_READ(bool, impl.backend.IsShown(AsHandle(control)))
}

bool DialogView::IsEnabled(int id) const {
    TQR_DIALOG_VIEW_READ(bool, control->enabled)
}

bool DialogView::IsReadOnly(int id) const {TQR_DIALOG_VIEW_READ(bool, control->readOnly)}

std::vector<std::string> DialogView::Items(int id) const {
    TQR_DIALOG_VIEW_READ(std::vector<std::string>, control->items.Items())
}

int DialogView::Selection(int id) const {
    // A tab control keeps its selection in a field of its own, the list kinds in their item list.
    TQR_DIALOG_VIEW_READ(int, control->kind == ControlKind::Tab ? control->tabSelection : control->items.Selection())}

std::vector<ColumnInfo> DialogView::Columns(int id) const {
    TQR_DIALOG_VIEW_READ(std::vector<ColumnInfo>, control->columns)}

// Gives every row at least as many cells as there are columns, so a test can index any column.
// With three columns, a row holding one cell comes back with two empty ones added.
std::vector<std::vector<std::string>> DialogView::Rows(int id) const {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    std::vector<std::vector<std::string>> rows;
    impl.Run([&] {
        // At least one cell per row, even when the control has no columns.
        const std::size_t width = std::max<std::size_t>(1, control->columns.size());
        // The row is copied on purpose: padding it must not change the control. A row wider than
        // the column count keeps its extra cells.
        for (auto row : control->rows) {
            row.resize(std::max(width, row.size()));
            rows.push_back(std::move(row));
        }
    });
    return rows;
}

std::vector<std::string> DialogView::TabTexts(int id) const {
    TQR_DIALOG_VIEW_READ(std::vector<std::string>, control->tabs)
}

int DialogView::ProgressPos(int id) const {TQR_DIALOG_VIEW_READ(int, control->pos)}

std::pair<int, int> DialogView::ProgressRange(int id) const {
    using Range = std::pair<int, int>;
    // The commas inside make_pair are protected by its parentheses, those of the pair type are
    // not, hence the alias.
    TQR_DIALOG_VIEW_READ(Range, std::make_pair(control->lower, control->upper))
}

std::vector<ProgressRecord> DialogView::ProgressHistory(int id) const {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    std::vector<ProgressRecord> history;
    impl.Run([&] {
        for (const auto& entry : control->posHistory) {
            history.push_back(ProgressRecord{entry.first, entry.second});
        }
    });
    return history;
}

IpFields DialogView::IpAddress(int id) const {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    IpFields fields;
    impl.Run([&] {
        for (std::size_t i = 0; i < 4; ++i) {
            fields.field[i] = control->ipFields[i];
            fields.blank[i] = control->ipBlank[i];
        }
    });
    return fields;
}

PixelRect DialogView::Rect(int id) const {TQR_DIALOG_VIEW_READ(PixelRect, control->rect)}

// The colour is not stored in the control: its parent is asked for it, as when the control is
// drawn, so the dialog's handler runs on each call. Empty means that the handler set no text
// colour.
std::optional<std::uint32_t> DialogView::TextColour(int id) const {
    Harness::Impl& impl = *harness_->impl_;
    Node* control = impl.Control(N(node_), id);
    std::optional<std::uint32_t> colour;
    impl.Run([&] {
        Event event;
        event.kind = EventKind::QueryTextColour;
        event.controlId = control->id;
        event.control = AsHandle(control);
        event.colourQuery = ColourQueryOf(control);
        const EventResult result = impl.backend.Deliver(control->parent, event);
        if (result.hasTextColour) {
            colour = result.textColour;
        }
    });
    return colour;
}

int DialogView::UpdateCount(int id) const {
    TQR_DIALOG_VIEW_READ(int, control->updateCount)
}

int DialogView::InvalidateCount(int id) const {TQR_DIALOG_VIEW_READ(int, control->invalidateCount)}
#undef TQR_DIALOG_VIEW_READ

PixelRect DialogView::WindowRect() const {
    PixelRect rect;
    harness_->impl_->Run([&] { rect = harness_->impl_->backend.WindowRect(AsHandle(N(node_))); });
    return rect;
}

PixelRect DialogView::ClientRect() const {
    PixelRect rect;
    harness_->impl_->Run([&] { rect = harness_->impl_->backend.ClientRect(AsHandle(N(node_))); });
    return rect;
}

std::vector<SystemMenuItem> DialogView::SystemMenu() const {
    std::vector<SystemMenuItem> items;
    harness_->impl_->Run([&] { items = N(node_)->systemMenu; });
    return items;
}

int DialogView::UpdateCount() const {
    int count = 0;
    harness_->impl_->Run([&] { count = N(node_)->updateCount; });
    return count;
}

int DialogView::Icon(bool big) const {
    int icon = 0;
    // The two icons are separate fields, so setting one leaves the other's value here unchanged.
    harness_->impl_->Run([&] { icon = big ? N(node_)->bigIcon : N(node_)->smallIcon; });
    return icon;
}

}  // namespace headless
}  // namespace dlgkit
