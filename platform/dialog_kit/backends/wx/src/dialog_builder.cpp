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
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/dataview.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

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
    Node* node = NewNode();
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
    const std::uintptr_t handle = node->handle;
    window->Bind(wxEVT_DESTROY, [this, handle, window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window) {
            if (Node* n = LiveId(handle)) {
                n->window = nullptr;
            }
        }
        event.Skip();
    });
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

void WxBackend::BuildControl(Node* dialog, const ControlTemplate& control) {
    Node* node = NewNode();
    node->kind = control.kind;
    node->id = control.id;
    node->style = control.style;
    node->items = ItemList(HasStyle(control.style, Style::Sort));
    node->parent = dialog;
    dialog->children.push_back(node);
    const std::uintptr_t handle = node->handle;
    wxWindow* parent = dialog->window;
    const PixelRect px = MapDialogUnits(
        AsHandle(dialog), PixelRect{control.place.x, control.place.y, control.place.x + control.place.width,
                                    control.place.y + control.place.height});
    const wxRect mapped(px.left, px.top, px.right - px.left, px.bottom - px.top);
    const wxString text = ToWx(control.text);
    const Style style = control.style;
    wxWindow* window = nullptr;
    switch (control.kind) {
        case ControlKind::Label:
            window =
                new wxStaticText(parent, wxID_ANY, text, mapped.GetPosition(), mapped.GetSize(), LabelFlags(style));
            break;
        case ControlKind::Icon: {
            const int size = SystemMetric(Metric::IconWidth);
            window = new wxStaticBitmap(parent, wxID_ANY, IconBitmap(std::atoi(control.text.c_str()), size),
                                        mapped.GetPosition(), wxSize(size, size));
            break;
        }
        case ControlKind::GroupBox:
            window = new wxStaticBox(parent, wxID_ANY, text, mapped.GetPosition(), mapped.GetSize());
            break;
        case ControlKind::Button: {
            auto* button = new wxButton(parent, wxID_ANY, text, mapped.GetPosition(), mapped.GetSize());
            if (HasStyle(style, Style::DefaultButton)) {
                button->SetDefault();
            }
            button->Bind(wxEVT_BUTTON, [this, handle](wxCommandEvent&) { DeliverCommand(handle, kButtonClicked); });
            window = button;
            break;
        }
        case ControlKind::Edit: {
            auto* edit =
                new wxTextCtrl(parent, wxID_ANY, wxString(), mapped.GetPosition(), mapped.GetSize(), EditFlags(style));
            edit->Bind(wxEVT_TEXT, [this, handle](wxCommandEvent&) {
                if (!Quiet()) {
                    DeliverCommand(handle, kEditChange);
                }
            });
            window = edit;
            break;
        }
        case ControlKind::ComboBox:
            if (HasStyle(style, Style::DropDownList)) {
                auto* choice = new wxChoice(parent, wxID_ANY, mapped.GetPosition(), wxSize(mapped.width, -1));
                choice->Bind(wxEVT_CHOICE, [this, handle](wxCommandEvent&) {
                    if (!Quiet()) {
                        DeliverCommand(handle, kSelectionChange);
                    }
                });
                window = choice;
            } else {
                auto* combo = new wxComboBox(parent, wxID_ANY, wxString(), mapped.GetPosition(),
                                             wxSize(mapped.width, -1), 0, nullptr, wxCB_DROPDOWN);
                combo->Bind(wxEVT_COMBOBOX, [this, handle](wxCommandEvent&) {
                    if (!Quiet()) {
                        DeliverCommand(handle, kSelectionChange);
                    }
                });
                combo->Bind(wxEVT_TEXT, [this, handle](wxCommandEvent&) {
                    if (!Quiet()) {
                        DeliverCommand(handle, kComboEditChange);
                    }
                });
                KeepComboFieldOnlyInFocusChain(combo);
                window = combo;
            }
            break;
        case ControlKind::ListBox: {
            auto* list = new wxListBox(parent, wxID_ANY, mapped.GetPosition(), mapped.GetSize(), 0, nullptr,
                                       wxLB_SINGLE | (HasStyle(style, Style::HScroll) ? wxLB_HSCROLL : 0));
            CompactListRows(list, !HasStyle(style, Style::HScroll));
            if (!HasStyle(style, Style::NoNotify)) {
                list->Bind(wxEVT_LISTBOX, [this, handle](wxCommandEvent&) {
                    if (!Quiet()) {
                        DeliverCommand(handle, kSelectionChange);
                    }
                });
            }
            window = list;
            break;
        }
        case ControlKind::ListView:
            // GTK's own list (a tree view): the accessibility bus reads its
            // rows, cells and column headings.
            window = new wxDataViewListCtrl(
                parent, wxID_ANY, mapped.GetPosition(), mapped.GetSize(),
                (HasStyle(style, Style::SingleSelection) ? wxDV_SINGLE : wxDV_MULTIPLE) | wxBORDER_THEME);
            break;
        case ControlKind::Tab:
            window = new TabStrip(
                parent, mapped,
                [this, handle](int) {
                    const EventResult result = DeliverFromControl(handle, EventKind::Notify, kTabChanging);
                    return !(result.handled && result.value != 0);
                },
                [this, handle](int) { DeliverNotify(handle, kTabChange); });
            break;
        case ControlKind::IpAddress:
            window = new IpAddressField(parent, mapped);
            break;
        case ControlKind::Progress:
            window = new wxGauge(parent, wxID_ANY, 100, mapped.GetPosition(), mapped.GetSize(),
                                 wxGA_HORIZONTAL | wxGA_SMOOTH);
            break;
    }
    node->window = window;
    window->Bind(wxEVT_DESTROY, [this, handle, window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window) {
            if (Node* n = LiveId(handle)) {
                n->window = nullptr;
            }
        }
        event.Skip();
    });
    {
        QuietScope quiet(this);
        if (control.kind == ControlKind::Edit) {
            SetText(AsHandle(node), control.text);
        }
        for (const std::string& item : control.items) {
            ItemAdd(AsHandle(node), item);
        }
    }
    wxRect place = PlaceByKind(control.kind, style, mapped, window->GetBestSize());
    if (auto* list = dynamic_cast<wxListBox*>(window)) {
        // Measured on a line of text put in for the purpose.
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
    if (HasStyle(style, Style::Hidden)) {
        window->Hide();
    }
    if (HasStyle(style, Style::Disabled)) {
        window->Disable();
    }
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
