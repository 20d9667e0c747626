// The tab control: GTK's own notebook as the row of tabs, so that keyboard
// and screen-reader users get a real tab list (it takes the focus, the arrow
// keys and Ctrl+Page Up/Down switch, the accessibility bus sees a page tab
// list whose tabs carry their captions and the selected state). The
// notebook's own pages stay empty; the program's pages are further children
// of this window, drawn over the notebook's display area, which the program
// places and shows itself as with a Win32 tab control (a notebook would own
// its pages and hide the ones not selected, fighting the program's own
// ShowWindow calls).
#pragma once

#include <wx/panel.h>

#include <functional>
#include <vector>

class wxNotebook;
class wxBookCtrlEvent;

namespace dlgkit {
namespace wx {

class TabStrip : public wxPanel {
public:
    // `changing(index)` returns false to keep the current tab; `changed`
    // follows an accepted change by the user (click or key).
    TabStrip(wxWindow* parent, const wxRect& rect, std::function<bool(int)> changing, std::function<void(int)> changed);

    int Insert(int index, const wxString& text);
    int Count() const;
    int Selection() const;
    int Select(int index);  // previous selection; no notification
    // Selects as a click on the tab or a key does, with the notifications;
    // false when there is no such tab or the program kept the current one.
    bool UserSelect(int index);
    // Moves the selection by `step` tabs, wrapping around (Ctrl+Tab,
    // Ctrl+Page Down: +1; Ctrl+Shift+Tab, Ctrl+Page Up: -1).
    bool UserStep(int step);
    bool ItemRect(int index, wxRect* rect) const;
    wxSize SetItemSize(const wxSize& size);  // previous size of the first item
    // The display area inside the frame below the row of tabs.
    wxRect DisplayArea(const wxRect& window) const;
    int RowHeight() const;
    std::vector<wxString> Texts() const;
    wxWindow* TabList() const;

private:
    void OnChanging(wxBookCtrlEvent& event);
    void OnChanged(wxBookCtrlEvent& event);
    int NaturalItemHeight() const;
    int ItemWidth(int index) const;
    void ApplyItemSize();

    wxNotebook* book_ = nullptr;
    int programChanges_ = 0;  // inserts and selections by the program raise no notification
    wxSize itemSize_;         // 0: natural
    std::function<bool(int)> changing_;
    std::function<void(int)> changed_;
};

}  // namespace wx
}  // namespace dlgkit
