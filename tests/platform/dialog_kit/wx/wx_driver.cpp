/*
 * Drives a running wx dialog program from a second thread as a user would, and reads back what it
 * shows. Session::Run keeps the program on the calling thread and starts the script on another;
 * the script's work on windows goes through Session::OnUi, which queues it for the UI thread and
 * waits with a time limit. A DialogView looks its window up by template id in each call, so it can
 * be made before the window exists and used after it is gone. Message boxes are answered by a hook
 * and recorded in a list that a mutex guards.
 */
#include "wx_driver.h"

#include "dialog_kit/wx/wx_backend.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace wxdriver {

namespace {

using dlgkit::NativeHandle;

// True while the program runs in Session::Run. OnUi and WaitUntil give up once it is false, as no
// loop is left to take their work.
std::atomic<bool> g_uiRunning{false};
std::mutex g_boxesMutex;
// Shared by all sessions and guarded by g_boxesMutex: the hook appends on the thread that shows a
// box, and the script reads from its own.
std::vector<Session::Box> g_boxes;

// Needs a backend to be installed already, since the pointer is followed unchecked.
dlgkit::Backend& Kit() {
    return *dlgkit::GetBackend();
}

// What the user can reach: enabled, shown with all its parents, and in a
// window that no modal dialog has disabled.
bool Reachable(NativeHandle control) {
    wxWindow* window = dlgkit::wx::WindowOf(control);
    if (window == nullptr || !window->IsEnabled() || !Kit().IsShown(control)) {
        return false;
    }
    wxWindow* top = wxGetTopLevelParent(window);
    // The top-level window's state is asked of both wx and the backend; either one being disabled
    // is enough to keep the user out.
    return top != nullptr && top->IsEnabled() && Kit().IsEnabled(dlgkit::wx::HandleOf(top));
}

std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // The length is passed along so that a null character inside the text does not cut it short.
    return std::string(utf8.data(), utf8.length());
}

int FirstButtonAnswer(std::uint32_t style) {
    // The low four bits of a message box style hold its set of buttons, where 3 is MB_YESNOCANCEL
    // and 4 is MB_YESNO. A style of 0x34 gives 4 and so the answer 6; every other set gives 1.
    const std::uint32_t buttons = style & 0xF;
    return (buttons == 3 || buttons == 4) ? 6 /* IDYES */ : 1 /* IDOK */;
}

// The widest line of `text` in `window`'s font.
wxSize TextExtent(wxWindow* window, const wxString& text) {
    wxClientDC dc(window);
    // Measures in the control's own font, or the widths would not match what it draws. The height
    // covers all lines of the text together.
    dc.SetFont(window->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetMultiLineTextExtent(text, &width, &height);
    return wxSize(width, height);
}

std::string Describe(wxWindow* window) {
    const std::string name = Utf8(window->GetName());
    const std::string label = Utf8(window->GetLabel());
    // Gives, for example, wxButton "Count". A control without a label, such as an edit field, goes
    // by its window name.
    return Utf8(window->GetClassInfo()->GetClassName()) + " \"" + (label.empty() ? name : label) + "\"";
}

// A report list is GTK's tree view: a cell's text gets its column's width
// less the cell's padding (2 pixels either side) and the tree view's
// separator (4 pixels); a heading is a button with 6 pixels of padding
// either side and a 1-pixel rule.
constexpr int kCellMargin = 8;
constexpr int kHeadingMargin = 2 * 6 + 2;

// Each heading and cell of a report list against its column's width, and
// the columns against the list's own width (a column the list cuts off
// shows only after a sideways scroll).
void AddReportFaults(wxDataViewListCtrl* list, std::vector<std::string>* faults) {
    const std::string name = "report list " + std::to_string(Kit().ControlIdOf(dlgkit::wx::HandleOf(list)));
    // The left edge of the current column, summed up from the full widths of those before it.
    int left = 0;
    for (unsigned column = 0; column < list->GetColumnCount(); ++column) {
        wxDataViewColumn* shown = list->GetColumn(column);
        const int width = shown->GetWidth();
        const wxString heading = shown->GetTitle();
        const std::string where =
            name + " column " + std::to_string(column) + " (" + std::to_string(width) + " pixels)";
        // A heading 30 pixels wide needs 30 + 14 = 44, so it is reported in a column of 40.
        const int headingNeeds = TextExtent(list, heading).x + kHeadingMargin;
        if (headingNeeds > width) {
            faults->push_back(where + ": heading \"" + Utf8(heading) + "\" needs " + std::to_string(headingNeeds));
        }
        // Collects the widest need in the column, heading included, for the check against the
        // list's edge below.
        int widest = headingNeeds;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            // A cell is read by its column in the model, which need not be the same as the place
            // where the column is shown.
            const wxString text = list->GetTextValue(static_cast<unsigned>(row), shown->GetModelColumn());
            const int needs = TextExtent(list, text).x + kCellMargin;
            widest = std::max(widest, needs);
            if (needs > width) {
                faults->push_back(where + ": row " + std::to_string(row) + " \"" + Utf8(text) + "\" needs " +
                                  std::to_string(needs));
            }
        }
        // Only the part of the column that holds text counts, so empty room may run past the edge.
        // With a left edge of 40, a width of 2000 and a client width of 300, a widest text of 100
        // ends at 140 and passes, while one of 700 ends at 740 and is reported.
        if (left + std::min(width, widest) > list->GetClientSize().x) {
            faults->push_back(where + " ends beyond the list's " + std::to_string(list->GetClientSize().x) + " pixels");
        }
        left += width;
    }
}

}  // namespace

// ---- Session ------------------------------------------------------------------------------

int Session::Run(const std::function<int()>& program, const std::function<void()>& script) {
    {
        // The list outlives a session, so boxes from an earlier run would otherwise turn up in
        // this one.
        std::lock_guard<std::mutex> lock(g_boxesMutex);
        g_boxes.clear();
    }
    dlgkit::wx::SetMessageBoxHook([](const dlgkit::wx::MessageBoxCall& call) {
        std::lock_guard<std::mutex> lock(g_boxesMutex);
        g_boxes.push_back(Box{call.text, call.caption, call.style});
        // The returned answer stands in for the user's, so the program goes on without anyone
        // closing a box.
        return FirstButtonAnswer(call.style);
    });
    // Must be set before the thread starts: its first OnUi would otherwise return at once, and the
    // script would run before there is a main window.
    g_uiRunning = true;
    std::thread scriptThread([this, &script] {
        // The UI thread enters its first loop once the program has built its
        // main window.
        OnUi([] {}, 20000);
        script();
        // A window the script left open is closed as the user would.
        for (int attempt = 0; attempt < 20 && g_uiRunning; ++attempt) {
            // Closes one modal dialog in each pass, with up to 20 passes, and stops as soon as the
            // program has returned. Closing the front dialog lets the one behind it be enabled
            // again, which a later pass then takes.
            OnUi(
                [] {
                    for (wxWindow* top : wxTopLevelWindows) {
                        auto* dialog = dynamic_cast<wxDialog*>(top);
                        // Of several nested modal dialogs only the front one is enabled, so this
                        // finds the one the user could close.
                        if (dialog != nullptr && dialog->IsModal() && dialog->IsEnabled()) {
                            dialog->Close();
                            // The search ends here because closing a window may change the list
                            // being walked.
                            return;
                        }
                    }
                },
                1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Blocks until the program has left its main loop, while the script works from the other
    // thread.
    const int result = program();
    // Cleared before the join: a script still running then gets false from OnUi at once and does
    // not wait for a loop that has ended.
    g_uiRunning = false;
    scriptThread.join();
    // The hook stays until the script thread has ended, so it covers the whole run.
    dlgkit::wx::SetMessageBoxHook({});
    return result;
}

bool Session::OnUi(const std::function<void()>& work, int realMs) {
    if (!g_uiRunning) {
        return false;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
    };
    // Shared between this call and the queued one. The wait may time out and return while the
    // marker is still in the queue, and a plain local would be gone when it runs.
    auto done = std::make_shared<Done>();
    // The queue gets its own copy of the function, which may also run after the time limit. The
    // marker goes in as a second call because work that opens a modal dialog does not return until
    // that dialog closes.
    wxTheApp->CallAfter([work] { work(); });
    // Runs after the work, or inside the modal loop the work opened.
    wxTheApp->CallAfter([done] {
        std::lock_guard<std::mutex> lock(done->mutex);
        done->reached = true;
        done->changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(done->mutex);
    // The flag is tested as well as the signal, so a marker that ran before the wait began is not
    // missed. The result is false when the time ran out.
    return done->changed.wait_for(lock, std::chrono::milliseconds(realMs), [&] { return done->reached; });
}

bool Session::WaitUntil(const std::function<bool()>& condition, int realMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    for (;;) {
        bool holds = false;
        // The condition is evaluated on the UI thread, so it may look at windows. If the call does
        // not get through, it counts as not holding.
        OnUi([&] { holds = condition(); });
        if (holds) {
            return true;
        }
        // The time is looked at only after a test of the condition, so even a limit of 0 gives it
        // one try.
        if (std::chrono::steady_clock::now() > deadline || !g_uiRunning) {
            return false;
        }
        // Leaves the UI thread time for its own events between two tests.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool Session::HasLiveDialog(int templateId) {
    bool live = false;
    OnUi([&] { live = dlgkit::wx::FindDialog(templateId) != nullptr; });
    return live;
}

std::vector<Session::Box> Session::MessageBoxes() {
    std::lock_guard<std::mutex> lock(g_boxesMutex);
    // Returns a copy made under the lock, so the caller may keep it while more boxes arrive.
    return g_boxes;
}

// ---- DialogView -----------------------------------------------------------------------------

NativeHandle DialogView::Handle() const {
    // To be called on the UI thread, which is why the methods here use it inside their OnUi work.
    // The result is null while no such dialog exists.
    return dlgkit::wx::FindDialog(templateId_);
}

NativeHandle DialogView::Control(int id) const {
    return Kit().ControlById(Handle(), id);
}

bool DialogView::IsAlive() const {
    // The results of the reading methods start at false, empty or -1, and that is what the caller
    // gets when the work never ran.
    bool alive = false;
    session_->OnUi([&] { alive = Handle() != nullptr; });
    return alive;
}

bool DialogView::WaitGone(int realMs) const {
    return session_->WaitUntil([this] { return Handle() == nullptr; }, realMs);
}

bool DialogView::IsShown() const {
    bool shown = false;
    session_->OnUi([&] { shown = Kit().IsShown(Handle()); });
    return shown;
}

std::string DialogView::Caption() const {
    std::string caption;
    session_->OnUi([&] { caption = Kit().Text(Handle()); });
    return caption;
}

bool DialogView::Click(int id) {
    // The answer is on the heap and is set before the event is sent. A click that opens a modal
    // dialog lets OnUi return while the lambda is still inside the button's handler, so it cannot
    // rely on this call's locals, nor the caller on its end.
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, id, ok] {
        const NativeHandle control = Control(id);
        auto* button = dynamic_cast<wxButton*>(dlgkit::wx::WindowOf(control));
        if (button == nullptr || !Reachable(control)) {
            return;
        }
        *ok = true;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // The event is handled before this call returns, so without a modal loop the handler's
        // effects are there when Click returns.
        button->HandleWindowEvent(click);  // may open a modal loop
    });
    return *ok;
}

bool DialogView::PickItem(int id, int index) {
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, id, index, ok] {
        const NativeHandle control = Control(id);
        wxWindow* window = dlgkit::wx::WindowOf(control);
        auto* items = dynamic_cast<wxItemContainer*>(window);
        // The cast covers the controls that hold a list of items. An index out of range is refused
        // here, before it reaches SetSelection.
        if (items == nullptr || !Reachable(control) || index < 0 || index >= static_cast<int>(items->GetCount())) {
            return;
        }
        *ok = true;
        // SetSelection raises no event in wx, so the one a user's pick would cause is built and
        // sent below.
        items->SetSelection(index);
        wxEventType type = wxEVT_COMBOBOX;
        // In wxGTK a wxComboBox is also a wxChoice, so the first cast alone would give a combo box
        // the wrong event type.
        if (dynamic_cast<wxChoice*>(window) != nullptr && dynamic_cast<wxComboBox*>(window) == nullptr) {
            type = wxEVT_CHOICE;
        } else if (dynamic_cast<wxListBox*>(window) != nullptr) {
            type = wxEVT_LISTBOX;
        }
        wxCommandEvent pick(type, window->GetId());
        pick.SetInt(index);
        pick.SetEventObject(window);
        window->HandleWindowEvent(pick);
    });
    return *ok;
}

bool DialogView::TypeText(int id, const std::string& text) {
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, id, text, ok] {
        const NativeHandle control = Control(id);
        // Edit fields and combo boxes are text entries. A drop-down list is not, so typing into it
        // gives false.
        auto* entry = dynamic_cast<wxTextEntry*>(dlgkit::wx::WindowOf(control));
        if (entry == nullptr || !Reachable(control) || !entry->IsEditable()) {
            return;
        }
        *ok = true;
        entry->SetValue(wxString::FromUTF8(text.c_str()));  // raises the text event as typing does
    });
    return *ok;
}

bool DialogView::SelectTab(int id, int index) {
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, id, index, ok] {
        const NativeHandle control = Control(id);
        // The answer is set to true before the click, in case the handler opens a modal loop and
        // the caller goes on from there. When ClickTab returns, its own result replaces it.
        if (!Reachable(control)) {
            return;
        }
        *ok = true;
        *ok = dlgkit::wx::ClickTab(control, index);
    });
    return *ok;
}

bool DialogView::ChooseWindowMenuItem(std::uint32_t command) {
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, command, ok] {
        const NativeHandle dialog = Handle();
        wxWindow* window = dlgkit::wx::WindowOf(dialog);
        if (window == nullptr || !Kit().IsEnabled(dialog)) {
            return;
        }
        // The menu is searched first, so a command it does not hold gives false and nothing is
        // sent. As in Click, the answer stands before the command may open a modal loop.
        for (const auto& item : dlgkit::wx::WindowMenu(dialog)) {
            if (!item.separator && item.commandId == command) {
                *ok = true;
            }
        }
        if (*ok) {
            dlgkit::wx::ChooseWindowMenuItem(dialog, command);  // may open a modal loop
        }
    });
    return *ok;
}

bool DialogView::Close() {
    auto ok = std::make_shared<bool>(false);
    session_->OnUi([this, ok] {
        wxWindow* window = dlgkit::wx::WindowOf(Handle());
        if (window == nullptr || !Kit().IsEnabled(Handle())) {
            return;
        }
        *ok = true;
        // True means that the close was asked for, not that the window is gone; WaitGone tells
        // when it is.
        window->Close();  // the title bar's close button
    });
    return *ok;
}

std::string DialogView::Text(int id) const {
    std::string text;
    session_->OnUi([&] { text = Kit().Text(Control(id)); });
    return text;
}

bool DialogView::IsVisible(int id) const {
    bool visible = false;
    session_->OnUi([&] { visible = Kit().IsShown(Control(id)); });
    return visible;
}

bool DialogView::IsEnabled(int id) const {
    bool enabled = false;
    session_->OnUi([&] { enabled = Kit().IsEnabled(Control(id)); });
    return enabled;
}

std::vector<std::string> DialogView::Items(int id) const {
    std::vector<std::string> items;
    session_->OnUi([&] {
        const NativeHandle control = Control(id);
        dlgkit::Backend& kit = Kit();
        const int count = kit.ItemCount(control);
        for (int i = 0; i < count; ++i) {
            std::string text;
            if (kit.ItemText(control, i, &text)) {
                items.push_back(text);
            }
        }
    });
    return items;
}

std::vector<std::string> DialogView::ShownRows(int id) const {
    std::vector<std::string> rows;
    session_->OnUi([&] {
        // Reads the wx list box directly and not through the backend, so rows that the backend
        // holds back from the screen are missing here. For any other kind of control the result is
        // empty.
        if (auto* list = dynamic_cast<wxListBox*>(dlgkit::wx::WindowOf(Control(id)))) {
            for (unsigned i = 0; i < list->GetCount(); ++i) {
                rows.push_back(list->GetString(i).utf8_string());
            }
        }
    });
    return rows;
}

int DialogView::Selection(int id) const {
    int selection = -1;
    session_->OnUi([&] {
        const NativeHandle control = Control(id);
        dlgkit::Backend& kit = Kit();
        // List and tab selections come from different backend calls. Any other kind of control
        // leaves the result at -1.
        switch (kit.KindOf(control)) {
            case dlgkit::ControlKind::ComboBox:
            case dlgkit::ControlKind::ListBox:
                selection = kit.ItemSelection(control);
                break;
            case dlgkit::ControlKind::Tab:
                selection = kit.TabSelection(control);
                break;
            default:
                break;
        }
    });
    return selection;
}

std::vector<std::vector<std::string>> DialogView::Rows(int id) const {
    std::vector<std::vector<std::string>> rows;
    session_->OnUi([&] {
        const NativeHandle control = Control(id);
        dlgkit::Backend& kit = Kit();
        // At least one column is read, so a report list without columns still gives one text for
        // each of its rows.
        const int columns = std::max(1, kit.ReportColumnCount(control));
        for (int item = 0; item < kit.ReportItemCount(control); ++item) {
            std::vector<std::string> row;
            for (int sub = 0; sub < columns; ++sub) {
                row.push_back(kit.ReportItemText(control, item, sub));
            }
            rows.push_back(row);
        }
    });
    return rows;
}

std::vector<std::string> DialogView::TabTexts(int id) const {
    std::vector<std::string> texts;
    session_->OnUi([&] { texts = dlgkit::wx::TabTexts(Control(id)); });
    return texts;
}

std::vector<std::string> DialogView::WindowMenuTexts() const {
    std::vector<std::string> texts;
    session_->OnUi([&] {
        for (const auto& item : dlgkit::wx::WindowMenu(Handle())) {
            if (!item.separator) {
                texts.push_back(item.text);
            }
        }
    });
    return texts;
}

std::string DialogView::AccessibleName(int id) const {
    std::string name;
    session_->OnUi([&] { name = dlgkit::wx::AccessibleNameOf(Control(id)); });
    return name;
}

std::uint32_t DialogView::TextColour(int id) const {
    std::uint32_t colour = 0;
    session_->OnUi([&] {
        if (wxWindow* window = dlgkit::wx::WindowOf(Control(id))) {
            const wxColour c = window->GetForegroundColour();
            // Packs the colour as 0xRRGGBB: red 255 with no green or blue gives 0xFF0000. A
            // missing window also gives 0, the same as black.
            colour =
                (static_cast<std::uint32_t>(c.Red()) << 16) | (static_cast<std::uint32_t>(c.Green()) << 8) | c.Blue();
        }
    });
    return colour;
}

dlgkit::PixelRect DialogView::Rect(int id) const {
    dlgkit::PixelRect rect;
    session_->OnUi([&] {
        if (wxWindow* window = dlgkit::wx::WindowOf(Control(id))) {
            const wxRect r = window->GetRect();
            // A wxRect's right and bottom are the last pixels inside it, and adding 1 turns them
            // into the first ones outside. With x 10 and width 50, GetRight is 59 and the result
            // 60.
            rect = dlgkit::PixelRect{r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1};
        }
    });
    return rect;
}

std::vector<std::string> DialogView::LayoutFaults() const {
    std::vector<std::string> faults;
    // A window just shown gets its controls' sizes on GTK's next frame.
    session_->OnUi([] {});
    // The empty call before the pause lets work already queued finish first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session_->OnUi([&] {
        wxWindow* dialog = dlgkit::wx::WindowOf(Handle());
        if (dialog == nullptr) {
            faults.push_back("no such dialog");
            return;
        }
        dialog->Update();
        const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
        std::vector<wxWindow*> placed;
        for (wxWindow* child : dialog->GetChildren()) {
            // Group frames are left out because they surround other controls and would be reported
            // as overlapping them. Hidden controls are left out as well, so pages that share a
            // place do not count.
            if (child->IsShown() && dynamic_cast<wxStaticBox*>(child) == nullptr) {
                placed.push_back(child);
            }
        }
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const wxRect r = placed[i]->GetRect();
            if (!client.Contains(r)) {
                faults.push_back(Describe(placed[i]) + " reaches outside the window");
            }
            // Starting at i + 1 compares each pair once. Controls that merely touch do not
            // intersect: one that ends at pixel 49 and one that starts at 50 pass.
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                if (r.Intersects(placed[j]->GetRect())) {
                    faults.push_back(Describe(placed[i]) + " and " + Describe(placed[j]) + " overlap");
                }
            }
        }
        // Texts: what each control shows (and every item of a drop-down)
        // against the room the toolkit gave it.
        for (wxWindow* child : placed) {
            if (auto* list = dynamic_cast<wxDataViewListCtrl*>(child)) {
                AddReportFaults(list, &faults);
                // A report list has a width for each column, so the single-width check below does
                // not apply to it.
                continue;
            }
            std::vector<wxString> texts;
            if (auto* items = dynamic_cast<wxItemContainer*>(child);
                items != nullptr && dynamic_cast<wxListBox*>(child) == nullptr) {
                // The items count even while the list is closed, so a text that would be cut only
                // once it is picked is found too.
                for (unsigned i = 0; i < items->GetCount(); ++i) {
                    texts.push_back(items->GetString(i));
                }
                if (auto* combo = dynamic_cast<wxComboBox*>(child)) {
                    // The field of a combo box may hold typed text that matches none of its items.
                    texts.push_back(combo->GetValue());
                }
            } else if (auto* edit = dynamic_cast<wxTextCtrl*>(child); edit != nullptr && !edit->IsMultiLine()) {
                texts.push_back(edit->GetValue());
            } else if (dynamic_cast<wxButton*>(child) != nullptr || dynamic_cast<wxStaticText*>(child) != nullptr) {
                texts.push_back(child->GetLabel());
            }
            if (texts.empty()) {
                continue;
            }
            const int room = dlgkit::wx::TextRoom(dlgkit::wx::HandleOf(child));
            // A negative room is taken as no limit to check against, and the control is passed
            // over.
            if (room < 0) {
                continue;
            }
            for (const wxString& text : texts) {
                const wxSize needed = TextExtent(child, text);
                if (needed.x > room) {
                    faults.push_back(Describe(child) + ": \"" + Utf8(text) + "\" needs " + std::to_string(needed.x) +
                                     " pixels, has " + std::to_string(room));
                }
            }
            // Labels may run over several lines, so their height is checked too: two lines that
            // need 34 pixels do not fit a label 20 pixels high.
            if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                const wxSize needed = TextExtent(child, label->GetLabel());
                if (needed.y > label->GetSize().y) {
                    faults.push_back(Describe(child) + " needs " + std::to_string(needed.y) +
                                     " pixels of height, has " + std::to_string(label->GetSize().y));
                }
            }
        }
    });
    return faults;
}

bool DialogView::Screenshot(const std::string& name) const {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    // Pictures are taken only when the variable names a folder. Without one the result is false,
    // which the tests do not treat as a failure.
    if (folder == nullptr || *folder == '\0') {
        return false;
    }
    wxRect area;
    session_->OnUi([&] {
        if (wxWindow* dialog = dlgkit::wx::WindowOf(Handle())) {
            dialog->Refresh();
            dialog->Update();
            // The area is in screen coordinates because the picture is cut from the root window.
            // It stays empty when the dialog is not found, and the check below then ends the call.
            area = wxRect(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
        }
    });
    if (area.IsEmpty()) {
        return false;
    }
    // Let the X server finish drawing before the picture is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    session_->OnUi([] {});
    // The area becomes a crop such as 400x300+10+20, width and height first and then the offset on
    // the screen. The result is true only if both the folder and the picture could be made.
    const std::string command = "mkdir -p '" + std::string(folder) + "' && import -window root -crop " +
                                std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                                std::to_string(area.x) + "+" + std::to_string(area.y) + " '" + folder + "/" + name +
                                ".png'";
    return std::system(command.c_str()) == 0;
}

void ExpectWholeLayout(const DialogView& dialog) {
    for (const std::string& fault : dialog.LayoutFaults()) {
        // Each fault is a failure of its own and does not end the test, so one run lists all of
        // them.
        ADD_FAILURE() << "dialog " << dialog.TemplateId() << ": " << fault;
    }
}

}  // namespace wxdriver
