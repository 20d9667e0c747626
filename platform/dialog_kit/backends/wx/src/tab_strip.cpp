#include "tab_strip.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

#include <algorithm>

namespace dlgkit {
namespace wx {

namespace {
// Space either side of a tab's text and above and below it; the backend's
// style sheet gives the notebook's tabs exactly this padding and no border
// (gtk_integration.cpp), so the rectangles here are where GTK draws them.
constexpr int kTextPadding = 8;
constexpr int kTextVerticalPadding = 2;
// The frame of the display area.
constexpr int kFrame = 1;

struct ProgramChange {
    explicit ProgramChange(int* counter) : count(counter) { ++*count; }
    ~ProgramChange() { --*count; }
    int* count;
};
}  // namespace

TabStrip::TabStrip(wxWindow* parent, const wxRect& rect, std::function<bool(int)> changing,
                   std::function<void(int)> changed)
    : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE),
      changing_(std::move(changing)),
      changed_(std::move(changed)) {
    book_ = new wxNotebook(this, wxID_ANY, wxPoint(0, 0), rect.GetSize());
    book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &TabStrip::OnChanging, this);
    book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &TabStrip::OnChanged, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        book_->SetSize(GetClientSize());
        event.Skip();
    });
}

wxWindow* TabStrip::TabList() const {
    return book_;
}

int TabStrip::Count() const {
    return static_cast<int>(book_->GetPageCount());
}

int TabStrip::Selection() const {
    return book_->GetSelection();
}

std::vector<wxString> TabStrip::Texts() const {
    std::vector<wxString> texts;
    for (int i = 0; i < Count(); ++i) {
        texts.push_back(book_->GetPageText(static_cast<size_t>(i)));
    }
    return texts;
}

int TabStrip::Insert(int index, const wxString& text) {
    if (index < 0) {
        return -1;
    }
    index = std::min(index, Count());
    ProgramChange change(&programChanges_);
    // The notebook's page stays empty and never takes the focus: the
    // program's own page is drawn over it.
    auto* placeholder = new wxWindow(book_, wxID_ANY);
    placeholder->SetCanFocus(false);
    book_->InsertPage(static_cast<size_t>(index), placeholder, text, false);
    if (book_->GetSelection() < 0) {
        book_->ChangeSelection(0);
    }
    ApplyItemSize();
    return index;
}

int TabStrip::Select(int index) {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    ProgramChange change(&programChanges_);
    return book_->ChangeSelection(static_cast<size_t>(index));
}

bool TabStrip::UserSelect(int index) {
    if (index < 0 || index >= Count() || index == Selection()) {
        return false;
    }
    // Through the notebook, as a click does: the same notifications, in the
    // same order.
    book_->SetSelection(static_cast<size_t>(index));
    return Selection() == index;
}

bool TabStrip::UserStep(int step) {
    const int count = Count();
    if (count < 2) {
        return false;
    }
    const int from = std::max(0, Selection());
    return UserSelect(((from + step) % count + count) % count);
}

void TabStrip::OnChanging(wxBookCtrlEvent& event) {
    if (programChanges_ == 0 && !changing_(event.GetSelection())) {
        event.Veto();
    }
}

void TabStrip::OnChanged(wxBookCtrlEvent& event) {
    if (programChanges_ == 0) {
        changed_(event.GetSelection());
    }
}

// The tab's text height plus a little air; the rows start at the top edge so
// that a program that makes the tabs taller still finds its pages below them.
int TabStrip::NaturalItemHeight() const {
    return GetCharHeight() + 2 * kTextVerticalPadding;
}

int TabStrip::RowHeight() const {
    return std::max(itemSize_.y, NaturalItemHeight());
}

int TabStrip::ItemWidth(int index) const {
    const int natural = GetTextExtent(book_->GetPageText(static_cast<size_t>(index))).x + 2 * kTextPadding;
    return std::max(itemSize_.x, natural);
}

bool TabStrip::ItemRect(int index, wxRect* rect) const {
    if (index < 0 || index >= Count() || rect == nullptr) {
        return false;
    }
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += ItemWidth(i);
    }
    *rect = wxRect(left, 0, ItemWidth(index), RowHeight());
    return true;
}

// GTK sizes a tab by its label: each label asks for the item size less the
// tab's padding (GTK keeps the label's own size where that is larger).
void TabStrip::ApplyItemSize() {
    for (int i = 0; i < Count(); ++i) {
        wxWindow* page = book_->GetPage(static_cast<size_t>(i));
        GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(book_->GetHandle()), page->GetHandle());
        if (label == nullptr) {
            continue;
        }
        const int width = itemSize_.x > 0 ? itemSize_.x - 2 * kTextPadding : -1;
        const int height = itemSize_.y > 0 ? itemSize_.y - 2 * kTextVerticalPadding : -1;
        gtk_widget_set_size_request(label, width, height);
    }
}

wxSize TabStrip::SetItemSize(const wxSize& size) {
    wxRect first;
    const wxSize previous = ItemRect(0, &first) ? first.GetSize() : wxSize(itemSize_.x, RowHeight());
    itemSize_ = size;
    ApplyItemSize();
    return previous;
}

wxRect TabStrip::DisplayArea(const wxRect& window) const {
    return wxRect(window.x + kFrame, window.y + RowHeight() + kFrame, window.width - 2 * kFrame,
                  window.height - RowHeight() - 2 * kFrame);
}

}  // namespace wx
}  // namespace dlgkit
