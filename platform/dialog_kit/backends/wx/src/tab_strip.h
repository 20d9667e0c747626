// The tab control: a row of tabs over a framed display area. The pages are
// child windows of this one that the program places and shows itself, as with
// a Win32 tab control, so the strip only draws tabs and reports clicks.
// (wxNotebook owns its pages and hides the ones not selected, which would
// fight the program's own ShowWindow calls.)
#pragma once

#include <wx/panel.h>

#include <functional>
#include <vector>

namespace dlgkit {
namespace wx {

class TabStrip : public wxPanel {
public:
    // `changing(index)` returns false to keep the current tab; `changed`
    // follows an accepted click.
    TabStrip(wxWindow* parent, const wxRect& rect, std::function<bool(int)> changing, std::function<void(int)> changed);

    int Insert(int index, const wxString& text);
    void DeleteAll();
    int Count() const { return static_cast<int>(texts_.size()); }
    int Selection() const { return selection_; }
    int Select(int index);  // previous selection; no notification
    bool ItemRect(int index, wxRect* rect) const;
    wxSize SetItemSize(const wxSize& size);  // previous size of the first item
    // The display area inside the frame below the row of tabs.
    wxRect DisplayArea(const wxRect& window) const;
    int RowHeight() const;
    const std::vector<wxString>& Texts() const { return texts_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    int NaturalItemHeight() const;

    std::vector<wxString> texts_;
    int selection_ = -1;
    wxSize itemSize_;  // 0: natural
    std::function<bool(int)> changing_;
    std::function<void(int)> changed_;
};

}  // namespace wx
}  // namespace dlgkit
