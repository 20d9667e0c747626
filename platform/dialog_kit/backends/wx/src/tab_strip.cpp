#include "tab_strip.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace dlgkit {
namespace wx {

namespace {
// Sides and bottom of the display area's frame.
constexpr int kFrame = 2;
// Space either side of a tab's text.
constexpr int kTextPadding = 8;
// Space above and below a tab's text: two lines of the frame and one of air.
constexpr int kTextVerticalPadding = 2;
}  // namespace

TabStrip::TabStrip(wxWindow* parent, const wxRect& rect, std::function<bool(int)> changing,
                   std::function<void(int)> changed)
    : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE),
      changing_(std::move(changing)),
      changed_(std::move(changed)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TabStrip::OnLeftDown, this);
}

int TabStrip::Insert(int index, const wxString& text) {
    if (index < 0) {
        return -1;
    }
    index = std::min(index, Count());
    texts_.insert(texts_.begin() + index, text);
    if (selection_ < 0) {
        selection_ = 0;
    } else if (index <= selection_) {
        ++selection_;
    }
    Refresh();
    return index;
}

void TabStrip::DeleteAll() {
    texts_.clear();
    selection_ = -1;
    Refresh();
}

int TabStrip::Select(int index) {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    const int previous = selection_;
    selection_ = index;
    Refresh();
    return previous;
}

// The tab's text height plus a little air; the rows start at the top edge so
// that a program that makes the tabs taller still finds its pages below them.
int TabStrip::NaturalItemHeight() const {
    return GetCharHeight() + 2 * kTextVerticalPadding;
}

int TabStrip::RowHeight() const {
    return itemSize_.y > 0 ? itemSize_.y : NaturalItemHeight();
}

bool TabStrip::ItemRect(int index, wxRect* rect) const {
    if (index < 0 || index >= Count() || rect == nullptr) {
        return false;
    }
    int left = 0;
    for (int i = 0; i <= index; ++i) {
        const int natural = GetTextExtent(texts_[static_cast<std::size_t>(i)]).x + 2 * kTextPadding;
        const int width = itemSize_.x > 0 ? std::max(itemSize_.x, natural) : natural;
        *rect = wxRect(left, 0, width, RowHeight());
        left += width;
    }
    return true;
}

wxSize TabStrip::SetItemSize(const wxSize& size) {
    wxRect first;
    const wxSize previous = ItemRect(0, &first) ? first.GetSize() : wxSize(itemSize_.x, RowHeight());
    itemSize_ = size;
    Refresh();
    return previous;
}

wxRect TabStrip::DisplayArea(const wxRect& window) const {
    return wxRect(window.x + kFrame, window.y + RowHeight() + kFrame, window.width - 2 * kFrame,
                  window.height - RowHeight() - 2 * kFrame);
}

void TabStrip::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : face));
    dc.Clear();
    const wxSize size = GetClientSize();
    const int row = RowHeight();
    dc.SetPen(wxPen(shadow));
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, row - 1, size.x, size.y - row + 1);
    dc.SetFont(GetFont());
    for (int i = 0; i < Count(); ++i) {
        wxRect r;
        ItemRect(i, &r);
        const bool selected = i == selection_;
        if (!selected) {
            r.y += 2;
            r.height -= 2;
        }
        dc.SetBrush(wxBrush(selected ? face : window.ChangeLightness(95)));
        dc.DrawRoundedRectangle(r.x, r.y, r.width, r.height + 3, 3);
        if (selected) {
            // The selected tab opens into the display area.
            dc.SetPen(wxPen(face));
            dc.DrawLine(r.x + 1, row - 1, r.x + r.width - 1, row - 1);
            dc.SetPen(wxPen(shadow));
        }
        dc.SetTextForeground(text);
        const wxString& label = texts_[static_cast<std::size_t>(i)];
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2);
    }
}

void TabStrip::OnLeftDown(wxMouseEvent& event) {
    for (int i = 0; i < Count(); ++i) {
        wxRect r;
        if (ItemRect(i, &r) && r.Contains(event.GetPosition())) {
            if (i != selection_ && changing_(i)) {
                selection_ = i;
                Refresh();
                changed_(i);
            }
            return;
        }
    }
    event.Skip();
}

}  // namespace wx
}  // namespace dlgkit
