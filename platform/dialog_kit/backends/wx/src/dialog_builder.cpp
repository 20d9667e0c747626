// Building a dialog's window and its controls from the layout description.
#include "gtk_integration.h"
#include "icon_bitmap.h"
#include "ip_address_field.h"
#include "layout_rules.h"
#include "tab_strip.h"
#include "wx_backend_impl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <iterator>

namespace dlgkit {
namespace wx {

namespace {

// Notification codes as the kit's message maps know them.
constexpr int kButtonClicked = 0;    // BN_CLICKED
constexpr int kSelectionChange = 1;  // CBN_SELCHANGE, LBN_SELCHANGE
constexpr int kComboEditChange = 5;  // CBN_EDITCHANGE
constexpr int kEditChange = 0x300;   // EN_CHANGE
constexpr int kTabChanging = -552;   // TCN_SELCHANGING
constexpr int kTabChange = -551;     // TCN_SELCHANGE

// The desktop's dialog font; a template asking for another size than the
// usual 8 points gets the desktop font scaled by the same ratio.
wxFont DialogFont(const DialogTemplate& dialog) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (dialog.fontSize > 0 && dialog.fontSize != 8) {
        font.SetFractionalPointSize(font.GetFractionalPointSize() * dialog.fontSize / 8.0);
    }
    return font;
}

// Dialog base units the way Windows derives them from a font: the average
// width of the 52 letters and the character height.
void MeasureBaseUnits(wxWindow* window, Node* node) {
    wxClientDC dc(window);
    dc.SetFont(window->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height);
    node->baseUnitX = std::max(1, (width / 26 + 1) / 2);
    node->baseUnitY = std::max(1, static_cast<int>(window->GetCharHeight()));
}

long EditFlags(Style style) {
    long flags = 0;
    if (HasStyle(style, Style::MultiLine)) {
        flags |= wxTE_MULTILINE;
        if (!HasStyle(style, Style::AutoHScroll)) {
            flags |= wxTE_WORDWRAP;
        }
    }
    if (HasStyle(style, Style::ReadOnly)) {
        flags |= wxTE_READONLY;
    }
    if (HasStyle(style, Style::CenterText)) {
        flags |= wxTE_CENTRE;
    } else if (HasStyle(style, Style::RightText)) {
        flags |= wxTE_RIGHT;
    }
    if (!HasStyle(style, Style::Border) && !HasStyle(style, Style::MultiLine)) {
        flags |= wxBORDER_NONE;
    }
    return flags;
}

long LabelFlags(Style style) {
    long flags = wxST_NO_AUTORESIZE;
    if (HasStyle(style, Style::CenterText)) {
        flags |= wxALIGN_CENTRE_HORIZONTAL;
    } else if (HasStyle(style, Style::RightText)) {
        flags |= wxALIGN_RIGHT;
    }
    return flags;
}

}  // namespace

Node* WxBackend::BuildDialog(const DialogTemplate& dialog, Node* parent, Node* owner, bool child) {
    Node* node = tree_.Add();
    node->isDialog = true;
    node->id = dialog.id;
    node->dialogStyle = dialog.style;
    node->parent = parent;
    node->owner = child ? nullptr : owner;
    wxWindow* window = nullptr;
    if (child) {
        window =
            new wxPanel(parent->window, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
        window->Hide();
        parent->children.push_back(node);
    } else {
        long style = wxCAPTION;
        if (HasStyle(dialog.style, DialogStyle::SystemMenu)) {
            style |= wxSYSTEM_MENU | wxCLOSE_BOX;
        }
        if (HasStyle(dialog.style, DialogStyle::MinimizeBox)) {
            style |= wxMINIMIZE_BOX;
        }
        wxWindow* ownerWindow = owner != nullptr ? owner->window : nullptr;
        window = new wxDialog(ownerWindow, wxID_ANY, ToWx(dialog.caption), wxDefaultPosition, wxDefaultSize, style,
                              "dialog" + std::to_string(dialog.id));
    }
    node->window = window;
    window->SetFont(DialogFont(dialog));
    MeasureBaseUnits(window, node);
    const PixelRect client = MapDialogUnits(AsHandle(node), PixelRect{0, 0, dialog.width, dialog.height});
    window->SetClientSize(client.right, client.bottom);
    ForgetWindowOnDestroy(node);
    BindDialogEvents(node);
    const std::vector<dlgkit::AccessibleName> names = AccessibleNames(dialog);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        BuildControl(node, dialog.controls[i]);
        Node* control = node->children.back();
        control->accessibleName = names[i];
        SetAccessibleName(control->window, names[i].text);
    }
    if (!child) {
        // A window grows to hold what its controls' rules enlarged, keeping
        // the layout's usual 7-unit margin beyond them.
        const PixelRect margin = MapDialogUnits(AsHandle(node), PixelRect{0, 0, 7, 7});
        wxSize needed = window->GetClientSize();
        for (const wxWindow* control : window->GetChildren()) {
            const wxRect r = control->GetRect();
            needed.x = std::max(needed.x, r.GetRight() + 1 + margin.right);
            needed.y = std::max(needed.y, r.GetBottom() + 1 + margin.bottom);
        }
        if (needed != window->GetClientSize()) {
            window->SetClientSize(needed);
        }
    }
    return node;
}

// ---- controls: one maker per kind, then the steps every control takes ----

wxWindow* WxBackend::MakeLabel(const NewControl& c) {
    return new wxStaticText(c.parent, wxID_ANY, ToWx(c.control.text), c.mapped.GetPosition(), c.mapped.GetSize(),
                            LabelFlags(c.control.style));
}

wxWindow* WxBackend::MakeIcon(const NewControl& c) {
    const int size = SystemMetric(Metric::IconWidth);
    return new wxStaticBitmap(c.parent, wxID_ANY, IconBitmap(std::atoi(c.control.text.c_str()), size),
                              c.mapped.GetPosition(), wxSize(size, size));
}

wxWindow* WxBackend::MakeGroupBox(const NewControl& c) {
    return new wxStaticBox(c.parent, wxID_ANY, ToWx(c.control.text), c.mapped.GetPosition(), c.mapped.GetSize());
}

wxWindow* WxBackend::MakeButton(const NewControl& c) {
    auto* button = new wxButton(c.parent, wxID_ANY, ToWx(c.control.text), c.mapped.GetPosition(), c.mapped.GetSize());
    if (HasStyle(c.control.style, Style::DefaultButton)) {
        button->SetDefault();
    }
    button->Bind(wxEVT_BUTTON, [this, handle = c.handle](wxCommandEvent&) { DeliverCommand(handle, kButtonClicked); });
    return button;
}

// Tells the dialog about a change the user made (not one the program made).
void WxBackend::NotifyOnUserChange(wxWindow* window, const wxEventTypeTag<wxCommandEvent>& type, std::uintptr_t handle,
                                   int code) {
    window->Bind(type, [this, handle, code](wxCommandEvent&) {
        if (!Quiet()) {
            DeliverCommand(handle, code);
        }
    });
}

wxWindow* WxBackend::MakeEdit(const NewControl& c) {
    auto* edit = new wxTextCtrl(c.parent, wxID_ANY, wxString(), c.mapped.GetPosition(), c.mapped.GetSize(),
                                EditFlags(c.control.style));
    NotifyOnUserChange(edit, wxEVT_TEXT, c.handle, kEditChange);
    return edit;
}

wxWindow* WxBackend::MakeComboBox(const NewControl& c) {
    const wxSize size(c.mapped.width, -1);
    if (HasStyle(c.control.style, Style::DropDownList)) {
        auto* choice = new wxChoice(c.parent, wxID_ANY, c.mapped.GetPosition(), size);
        NotifyOnUserChange(choice, wxEVT_CHOICE, c.handle, kSelectionChange);
        return choice;
    }
    auto* combo =
        new wxComboBox(c.parent, wxID_ANY, wxString(), c.mapped.GetPosition(), size, 0, nullptr, wxCB_DROPDOWN);
    NotifyOnUserChange(combo, wxEVT_COMBOBOX, c.handle, kSelectionChange);
    NotifyOnUserChange(combo, wxEVT_TEXT, c.handle, kComboEditChange);
    KeepComboFieldOnlyInFocusChain(combo);
    return combo;
}

wxWindow* WxBackend::MakeListBox(const NewControl& c) {
    const Style style = c.control.style;
    auto* list = new wxListBox(c.parent, wxID_ANY, c.mapped.GetPosition(), c.mapped.GetSize(), 0, nullptr,
                               wxLB_SINGLE | (HasStyle(style, Style::HScroll) ? wxLB_HSCROLL : 0));
    CompactListRows(list, !HasStyle(style, Style::HScroll));
    if (!HasStyle(style, Style::NoNotify)) {
        NotifyOnUserChange(list, wxEVT_LISTBOX, c.handle, kSelectionChange);
    }
    return list;
}

// GTK's own list (a tree view): the accessibility bus reads its rows, cells
// and column headings.
wxWindow* WxBackend::MakeListView(const NewControl& c) {
    return new wxDataViewListCtrl(
        c.parent, wxID_ANY, c.mapped.GetPosition(), c.mapped.GetSize(),
        (HasStyle(c.control.style, Style::SingleSelection) ? wxDV_SINGLE : wxDV_MULTIPLE) | wxBORDER_THEME);
}

wxWindow* WxBackend::MakeTab(const NewControl& c) {
    const std::uintptr_t handle = c.handle;
    return new TabStrip(
        c.parent, c.mapped,
        [this, handle](int) {
            const EventResult result = DeliverFromControl(handle, EventKind::Notify, kTabChanging);
            return !(result.handled && result.value != 0);
        },
        [this, handle](int) { DeliverNotify(handle, kTabChange); });
}

wxWindow* WxBackend::MakeIpAddress(const NewControl& c) {
    return new IpAddressField(c.parent, c.mapped);
}

wxWindow* WxBackend::MakeProgress(const NewControl& c) {
    return new wxGauge(c.parent, wxID_ANY, 100, c.mapped.GetPosition(), c.mapped.GetSize(),
                       wxGA_HORIZONTAL | wxGA_SMOOTH);
}

// The maker of each kind, in the order of ControlKind.
const WxBackend::ControlMaker WxBackend::kControlMakers[] = {
    &WxBackend::MakeLabel, &WxBackend::MakeIcon,      &WxBackend::MakeGroupBox, &WxBackend::MakeButton,
    &WxBackend::MakeEdit,  &WxBackend::MakeComboBox,  &WxBackend::MakeListBox,  &WxBackend::MakeListView,
    &WxBackend::MakeTab,   &WxBackend::MakeIpAddress, &WxBackend::MakeProgress,
};

// The node's window pointer is cleared when wx destroys the window itself.
void WxBackend::ForgetWindowOnDestroy(Node* node) {
    wxWindow* window = node->window;
    window->Bind(wxEVT_DESTROY, [this, handle = node->handle, window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window) {
            if (Node* n = LiveId(handle)) {
                n->window = nullptr;
            }
        }
        event.Skip();
    });
}

// The edit's text and the list's items the layout gives, without notifications.
void WxBackend::FillFromTemplate(Node* node, const ControlTemplate& control) {
    QuietScope quiet(this);
    if (control.kind == ControlKind::Edit) {
        SetText(AsHandle(node), control.text);
    }
    for (const std::string& item : control.items) {
        ItemAdd(AsHandle(node), item);
    }
}

// Size and place by the kind's rules; a list box shows whole lines, its row
// height measured on a line of text put in for the purpose.
void WxBackend::PlaceControl(wxWindow* window, const ControlTemplate& control, const wxRect& mapped) {
    wxRect place = PlaceByKind(control.kind, control.style, mapped, window->GetBestSize());
    if (auto* list = dynamic_cast<wxListBox*>(window)) {
        QuietScope quiet(this);
        const bool empty = list->IsEmpty();
        if (empty) {
            list->Append("Ag");
        }
        const int rowHeight = ListRowHeight(list);
        if (empty) {
            list->Clear();
        }
        place.height = std::max(place.height, WholeLinesHeight(control.place.height, rowHeight, ListFrameHeight(list)));
    }
    window->SetSize(place);
    if (HasStyle(control.style, Style::Hidden)) {
        window->Hide();
    }
    if (HasStyle(control.style, Style::Disabled)) {
        window->Disable();
    }
}

void WxBackend::BuildControl(Node* dialog, const ControlTemplate& control) {
    static_assert(std::size(kControlMakers) == static_cast<std::size_t>(ControlKind::Progress) + 1,
                  "one maker per control kind");
    Node* node = tree_.Add();
    node->kind = control.kind;
    node->id = control.id;
    node->style = control.style;
    node->items = ItemList(HasStyle(control.style, Style::Sort));
    node->parent = dialog;
    dialog->children.push_back(node);
    const PixelRect px = MapDialogUnits(
        AsHandle(dialog), PixelRect{control.place.x, control.place.y, control.place.x + control.place.width,
                                    control.place.y + control.place.height});
    const NewControl c{dialog->window, wxRect(px.left, px.top, px.right - px.left, px.bottom - px.top), node->handle,
                       control};
    node->window = (this->*kControlMakers[static_cast<std::size_t>(control.kind)])(c);
    ForgetWindowOnDestroy(node);
    FillFromTemplate(node, control);
    PlaceControl(node->window, control, c.mapped);
}

// Ctrl+Tab and Ctrl+Page Down select the next tab of the window's tab
// control, Ctrl+Shift+Tab and Ctrl+Page Up the previous one, wherever the
// focus is, with the notifications a click gives. When the focus was on the
// page just hidden or on the tabs, it is on the tabs after.
bool WxBackend::SwitchTabByKey(Node* dialog, const wxKeyEvent& event) {
    if (!event.ControlDown() || event.AltDown()) {
        return false;
    }
    int step = 0;
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            step = event.ShiftDown() ? -1 : 1;
            break;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            step = 1;
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            step = -1;
            break;
        default:
            return false;
    }
    for (Node* child : dialog->children) {
        auto* strip =
            child->kind == ControlKind::Tab && !child->isDialog ? dynamic_cast<TabStrip*>(child->window) : nullptr;
        if (strip == nullptr || !strip->IsShown() || !strip->IsEnabled()) {
            continue;
        }
        // The focus on a page may be on the one now hidden: it goes to the tabs.
        bool focusOnPages = false;
        for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
            focusOnPages = focusOnPages || w == strip;
        }
        strip->UserStep(step);
        if (focusOnPages) {
            GrabFocus(strip->TabList());
        }
        return true;
    }
    return false;
}

void WxBackend::BindDialogEvents(Node* dialog) {
    const std::uintptr_t handle = dialog->handle;
    wxWindow* window = dialog->window;
    if (!dialog->parent) {
        // The title bar's close button: the program decides (a dialog then
        // cancels); the toolkit must not end the dialog by itself.
        window->Bind(wxEVT_CLOSE_WINDOW, [this, handle](wxCloseEvent& event) {
            if (event.CanVeto()) {
                event.Veto();
            }
            if (Node* n = LiveId(handle)) {
                Event close;
                close.kind = EventKind::Close;
                Deliver(n, close);
            }
        });
        window->Bind(wxEVT_ICONIZE, [this, handle](wxIconizeEvent& event) {
            if (Node* n = LiveId(handle)) {
                n->minimized = event.IsIconized();
            }
            event.Skip();
        });
        // Escape cancels as in a Windows dialog; F1 and the context menu
        // (right button, or the menu key) open the window menu the program
        // added to, where its About box is: GTK windows have no system menu
        // of their own that programs may add to.
        window->Bind(wxEVT_CHAR_HOOK, [this, handle](wxKeyEvent& event) {
            Node* n = LiveId(handle);
            if (n != nullptr && event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
                Event cancel;
                cancel.kind = EventKind::Command;
                cancel.controlId = 2;  // IDCANCEL
                cancel.code = kButtonClicked;
                Deliver(n, cancel);
                return;
            }
            if (n != nullptr && event.GetKeyCode() == WXK_F1 && !n->systemMenu.empty()) {
                ShowSystemMenu(n);
                return;
            }
            if (n != nullptr && SwitchTabByKey(n, event)) {
                return;
            }
            event.Skip();
        });
        window->Bind(wxEVT_CONTEXT_MENU, [this, handle](wxContextMenuEvent& event) {
            Node* n = LiveId(handle);
            if (n != nullptr && !n->systemMenu.empty()) {
                ShowSystemMenu(n);
            } else {
                event.Skip();
            }
        });
    }
    window->Bind(wxEVT_PAINT, [this, handle](wxPaintEvent& event) {
        Node* n = LiveId(handle);
        if (n == nullptr || n->sink == nullptr) {
            event.Skip();
            return;
        }
        currentPaintEvent_ = &event;
        Event paint;
        paint.kind = EventKind::Paint;
        Deliver(n, paint);
        if (currentPaintEvent_ != nullptr) {
            // Nothing painted: the toolkit paints as usual.
            event.Skip();
        }
        currentPaintEvent_ = nullptr;
    });
}

}  // namespace wx
}  // namespace dlgkit
