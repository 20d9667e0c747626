// The wx backend: operations on any window.
#include "dialog_kit/text_encoding.h"
#include "gtk_integration.h"
#include "icon_bitmap.h"
#include "wx_backend_impl.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/textctrl.h>

namespace dlgkit {

// A paint session: the paint DC of the window being painted.
struct NativePaint {
    // Built on the window itself, so it can only be made while that window's paint event is being
    // handled, as wxPaintDC requires.
    wxPaintDC dc;
    explicit NativePaint(wxWindow* window) : dc(window) {}
};

namespace wx {

namespace {

// Edits keep the kit's "\r\n" line ends; GTK shows "\n". A single-line
// field shows the text on one line.
wxString Displayed(const std::string& text, bool multiLine) {
    // Every '\r' is dropped, and '\n' too for a single-line field: "a\r\nb" becomes "a\nb" in a
    // multi-line edit and "ab" in a single-line one. Text() relies on this being repeatable,
    // because it compares the field with the same conversion.
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n' && !multiLine) {
            continue;
        }
        shown += c;
    }
    return ToWx(shown);
}

// Turns the '\n' line ends of a multi-line control back into the kit's form, so "a\nb" gives
// "a\r\nb". The input must not contain '\r' already, or it would be doubled.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

}  // namespace

void WxBackend::SetText(NativeHandle window, const std::string& utf8) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return;
    }
    const std::string text = SanitizeUtf8(utf8);
    QuietScope quiet(this);
    if (node->isDialog) {
        node->window->SetLabel(ToWx(text));
        return;
    }
    switch (node->kind) {
        case ControlKind::Edit:
            // Keeps the text as the program gave it, since Displayed() drops characters that the
            // widget cannot give back. Text() returns this copy while the field still shows it.
            node->programText = text;
            // ChangeValue, unlike SetValue, sends no text event, so a change by the program is not
            // reported as typing.
            static_cast<wxTextCtrl*>(node->window)
                ->ChangeValue(Displayed(text, HasStyle(node->style, Style::MultiLine)));
            break;
        case ControlKind::ComboBox:
            if (auto* combo = dynamic_cast<wxComboBox*>(node->window)) {
                combo->ChangeValue(ToWx(text));
            }
            break;
        case ControlKind::Label:
        case ControlKind::GroupBox:
        case ControlKind::Button:
            node->window->SetLabel(ToWx(text));
            // A button that now says "Stop Send" is read as "Stop Send".
            if (node->accessibleName.followsCaption) {
                SetAccessibleName(node->window, NameFromCaption(node->accessibleName, text));
            }
            break;
        default:
            node->window->SetLabel(ToWx(text));
            break;
    }
    // Reached for controls only; a dialog has returned after setting its title.
    RefreshTextColour(node);
}

std::string WxBackend::Text(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return std::string();
    }
    if (node->isDialog) {
        return FromWx(node->window->GetLabel());
    }
    switch (node->kind) {
        case ControlKind::Edit: {
            const bool multiLine = HasStyle(node->style, Style::MultiLine);
            const wxString shown = static_cast<wxTextCtrl*>(node->window)->GetValue();
            // Unedited content returns exactly what SetText() stored. A single-line field given
            // "a\r\nb" shows "ab", yet the program reads back "a\r\nb". Once the user makes it
            // "abc", the comparison fails and the shown text is returned instead.
            if (shown == Displayed(node->programText, multiLine)) {
                return node->programText;
            }
            return multiLine ? WithCrLf(FromWx(shown)) : FromWx(shown);
        }
        case ControlKind::ComboBox:
            if (auto* combo = dynamic_cast<wxComboBox*>(node->window)) {
                return FromWx(combo->GetValue());
            }
            return FromWx(node->window->GetLabel());
        default:
            return FromWx(node->window->GetLabel());
    }
}

// Returns whether the window was shown before the command, not whether the command worked; false
// also for a window that is gone. It looks at the window's own flag, while IsShown() takes the
// parents into account.
bool WxBackend::ShowState(NativeHandle window, ShowCommand command) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return false;
    }
    wxWindow* w = node->window;
    const bool wasVisible = w->IsShown();
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    switch (command) {
        case ShowCommand::Hide:
            w->Hide();
            break;
        case ShowCommand::Show:
            w->Show();
            break;
        case ShowCommand::Minimize:
            w->Show();
            if (top != nullptr) {
                top->Iconize(true);
                // The state is recorded here because IsMinimized() answers from this flag and does
                // not ask the window. Code that iconizes or restores a window must keep the two in
                // step.
                node->minimized = true;
            }
            break;
        case ShowCommand::Restore:
            w->Show();
            if (top != nullptr) {
                top->Iconize(false);
                top->Restore();
                node->minimized = false;
            }
            break;
    }
    return wasVisible;
}

bool WxBackend::IsShown(NativeHandle window) {
    // A window counts as shown only if it and each of its ancestors are shown, so a control in a
    // hidden dialog gives false.
    for (Node* node = Live(window); node != nullptr; node = node->parent) {
        if (node->window == nullptr || !node->window->IsShown()) {
            return false;
        }
    }
    // The loop also falls through when the handle was not live and no step ran; this second lookup
    // turns that case into false.
    return Live(window) != nullptr;
}

bool WxBackend::IsMinimized(NativeHandle window) {
    Node* node = Live(window);
    return node != nullptr && node->minimized;
}

// Returns true when the window was disabled before the call, the convention of Windows'
// EnableWindow.
bool WxBackend::SetEnabled(NativeHandle window, bool enabled) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return false;
    }
    const bool wasDisabled = !node->window->IsThisEnabled();
    node->window->Enable(enabled);
    return wasDisabled;
}

bool WxBackend::IsEnabled(NativeHandle window) {
    Node* node = Live(window);
    // A window with modal children reports itself disabled even though its own enabled flag is
    // still set. IsThisEnabled() leaves the parents' state out of the answer.
    return node != nullptr && node->window != nullptr && node->window->IsThisEnabled() && node->modalChildren == 0;
}

void WxBackend::Move(NativeHandle window, const PixelRect& rect, bool) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return;
    }
    node->movedByProgram = true;
    // Right and bottom lie just outside the rectangle, so left 10 and right 110 give a width of
    // 100. For a child window the position is relative to its parent.
    const wxRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (node->isDialog && node->parent == nullptr) {
        // A top-level window's rectangle includes the frame the window
        // manager adds; the client area keeps the size the layout gave.
        node->window->SetPosition(r.GetPosition());
        return;
    }
    node->window->SetSize(r);
}

PixelRect WxBackend::WindowRect(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return PixelRect{};
    }
    const wxRect r = node->window->GetScreenRect();
    // Screen coordinates, with right and bottom exclusive: x 100 and width 50 give right 150. For
    // a child this is not the coordinate system Move() takes.
    return PixelRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

PixelRect WxBackend::ClientRect(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return PixelRect{};
    }
    const wxSize s = node->window->GetClientSize();
    return PixelRect{0, 0, s.x, s.y};
}

// The screen position of the client area's top left corner; adding it to a point within
// ClientRect() gives screen coordinates.
PixelPoint WxBackend::ClientOrigin(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return PixelPoint{};
    }
    const wxPoint p = node->window->ClientToScreen(wxPoint(0, 0));
    return PixelPoint{p.x, p.y};
}

// A repaint asks the program for its text colours again, as Windows does
// while it draws.
void WxBackend::Invalidate(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr || node->window == nullptr) {
        return;
    }
    if (node->isDialog) {
        RefreshTextColours(node);
    } else {
        RefreshTextColour(node);
    }
    // Refreshing the colours runs program code, so the window pointer is tested again before use.
    if (node->window != nullptr) {
        node->window->Refresh();
    }
}

void WxBackend::UpdateNow(NativeHandle window) {
    Invalidate(window);
    // The handle is looked up afresh because Invalidate() may have run program code. Update() then
    // paints the invalidated area at once instead of waiting for the event loop.
    if (Node* node = Live(window); node != nullptr && node->window != nullptr) {
        node->window->Update();
    }
}

void WxBackend::SetIcon(NativeHandle window, int iconId, bool big) {
    Node* node = Live(window);
    // Only top-level windows carry icons; for a control the cast gives null and the call does
    // nothing.
    auto* top = node ? dynamic_cast<wxTopLevelWindow*>(node->window) : nullptr;
    if (top == nullptr) {
        return;
    }
    // `big` only decides whether the id is remembered in the node. Either call replaces the
    // window's whole icon set, so the last id given is the one shown.
    if (big) {
        node->bigIcon = iconId;
    }
    wxIconBundle icons;
    // Several sizes are supplied so that the desktop can pick one for each place it shows the
    // icon.
    for (int size : {16, 32, 48}) {
        wxIcon icon;
        icon.CopyFromBitmap(IconBitmap(iconId, size));
        icons.AddIcon(icon);
    }
    top->SetIcons(icons);
}

void WxBackend::AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                                     const std::string& text) {
    Node* node = Live(window);
    if (node == nullptr) {
        return;
    }
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') {
            shown += '&';  // wx marks mnemonics with '&' as well
        } else {
            shown += text[i];
        }
    }
    node->systemMenu.push_back(SystemMenuItem{separator, commandId, shown});
}

void WxBackend::DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t) {
    Node* node = Live(window);
    auto* top = node ? dynamic_cast<wxTopLevelWindow*>(node->window) : nullptr;
    if (top == nullptr) {
        return;
    }
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0xF023 is handled as 0xF020.
    switch (command & 0xFFF0) {
        case 0xF020:  // SC_MINIMIZE
            top->Iconize(true);
            node->minimized = true;
            break;
        case 0xF120:  // SC_RESTORE
            top->Iconize(false);
            node->minimized = false;
            break;
        default:
            break;
    }
}

// ---- painting ----------------------------------------------------------------------------

PaintHandle WxBackend::BeginPaint(NativeHandle window) {
    Node* node = Live(window);
    // Without a paint event in progress there is nothing to paint on, and the caller gets null.
    // Clearing the event below means a second BeginPaint() for the same event gets null as well.
    if (node == nullptr || node->window == nullptr || currentPaintEvent_ == nullptr) {
        return nullptr;
    }
    currentPaintEvent_ = nullptr;  // the program paints
    // The caller owns the session and must hand it to EndPaint(), which deletes it and so ends the
    // paint DC. Null is accepted there.
    return new NativePaint(node->window);
}

void WxBackend::EndPaint(NativeHandle, PaintHandle paint) {
    delete paint;
}

void WxBackend::DefaultPaint(NativeHandle) {}

void WxBackend::EraseIconBackground(NativeHandle window, PaintHandle paint) {
    Node* node = Live(window);
    if (paint == nullptr || node == nullptr || node->window == nullptr) {
        return;
    }
    // Clear() fills with the DC's background brush, so the brush has to be set first.
    paint->dc.SetBackground(wxBrush(node->window->GetBackgroundColour()));
    paint->dc.Clear();
}

void WxBackend::DrawIcon(PaintHandle paint, int x, int y, int iconId) {
    if (paint != nullptr) {
        // The last argument draws the bitmap with its transparency, leaving the background visible
        // around the icon.
        paint->dc.DrawBitmap(IconBitmap(iconId, SystemMetric(Metric::IconWidth)), x, y, true);
    }
}

// Gives 32 for whichever metric is asked, so DrawIcon() requests 32-pixel bitmaps.
int WxBackend::SystemMetric(Metric) {
    return 32;
}

}  // namespace wx
}  // namespace dlgkit
