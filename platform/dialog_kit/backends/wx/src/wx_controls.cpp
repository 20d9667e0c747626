// The wx backend: control operations, each with the Win32 control's edge
// cases (indexes out of range, selection after inserts and deletes, sorted
// inserts, blank IP fields, clamped progress positions).
#include "dialog_kit/text_encoding.h"
#include "ip_address_field.h"
#include "tab_strip.h"
#include "wx_backend_impl.h"

#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/dataview.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>

namespace dlgkit {
namespace wx {

namespace {

// Every control operation goes through a cast like this one, so a dead handle, a handle of another
// kind of control or a dialog's handle ends as null, and the caller returns its neutral result. A
// non-null answer also proves that the node is alive, which is why callers use the node afterwards
// without a second check.
template <typename T>
T* As(Node* node, ControlKind kind) {
    if (node == nullptr || node->window == nullptr || node->kind != kind || node->isDialog) {
        return nullptr;
    }
    // The kind alone does not prove the wx class; if the window is of another class, the cast
    // gives null and the caller treats it like a wrong handle.
    return dynamic_cast<T*>(node->window);
}

// The program counts selection offsets in bytes of its own text, whose line
// ends are "\r\n"; the field counts characters of what it shows, where the
// '\r' (and in a single-line field the line end too) is not there.
bool NotShown(char c, bool multiLine) {
    return c == '\r' || (c == '\n' && !multiLine);
}

// In UTF-8 the continuation bytes have the form 10xxxxxx; any other byte begins a character, so
// counting these bytes counts characters.
bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Counts the shown characters whose first byte lies before the offset. In "a\r\nb" offset 3 gives
// 2 in a multi-line field ('a' and the line end) and 1 in a single-line one. An offset in the
// middle of a multi-byte character counts that character as passed. Negative offsets count as 0,
// and those past the end stop at the end.
long ShownIndex(const std::string& text, int byteOffset, bool multiLine) {
    long chars = 0;
    const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, byteOffset)), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (StartsCharacter(text[i]) && !NotShown(text[i], multiLine)) {
            ++chars;
        }
    }
    return chars;
}

// The way back from ShownIndex: walks the program's text until the wanted number of shown
// characters has gone by. In a multi-line "a\r\nb", index 1 gives offset 1 and index 2 gives
// offset 3.
int ProgramOffset(const std::string& text, long shownIndex, bool multiLine) {
    long chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!StartsCharacter(text[i])) {
            continue;
        }
        // The test comes before the count, so a position in front of a line end is reported before
        // its '\r' and not between '\r' and '\n'.
        if (chars == shownIndex) {
            return static_cast<int>(i);
        }
        if (!NotShown(text[i], multiLine)) {
            ++chars;
        }
    }
    // An index at or past the last shown character means the end of the text.
    return static_cast<int>(text.size());
}

// Only the shown copy loses its line ends; the item list keeps the program's text, and the reads
// of item texts use that list.
wxString ShownItem(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c != '\r' && c != '\n') {
            shown += c;
        }
    }
    return ToWx(shown);
}

}  // namespace

// ---- edit -------------------------------------------------------------------------------

void WxBackend::EditSetSelection(NativeHandle edit, int start, int end) {
    auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit);
    if (field == nullptr) {
        return;
    }
    // A negative start removes the selection and leaves the caret where it is, whatever the end
    // says.
    if (start < 0) {
        const long caret = field->GetInsertionPoint();
        field->SetSelection(caret, caret);
        return;
    }
    // The offsets refer to the program's text, so the text must be read through Text(), line ends
    // included, and not from the field directly.
    const std::string text = Text(edit);
    const bool multiLine = HasStyle(Live(edit)->style, Style::MultiLine);
    const int length = static_cast<int>(text.size());
    // A negative end means the end of the text, so 0 and -1 select everything. It has to be
    // settled before the two ends are put in order below, or -1 would be taken for the smaller
    // one.
    if (end < 0 || end > length) {
        end = length;
    }
    start = std::min(start, length);
    // The program may give the ends in either order: 5 and 2 select the same range as 2 and 5.
    field->SetSelection(ShownIndex(text, std::min(start, end), multiLine),
                        ShownIndex(text, std::max(start, end), multiLine));
}

PixelPoint WxBackend::EditSelection(NativeHandle edit) {
    auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit);
    if (field == nullptr) {
        return PixelPoint{};
    }
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    const std::string text = Text(edit);
    const bool multiLine = HasStyle(Live(edit)->style, Style::MultiLine);
    return PixelPoint{ProgramOffset(text, from, multiLine), ProgramOffset(text, to, multiLine)};
}

// The new text takes the place of the selection, or goes in at the caret if nothing is selected.
// programText is not touched here; it counts only while the field still shows it.
void WxBackend::EditReplaceSelection(NativeHandle edit, const std::string& text) {
    auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit);
    if (field == nullptr) {
        return;
    }
    QuietScope quiet(this);
    field->WriteText(ToWx(SanitizeUtf8(text)));
}

int WxBackend::EditLineCount(NativeHandle edit) {
    auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit);
    // An empty edit still has one line; 0 is kept for a handle that is no live edit.
    return field ? std::max(1, field->GetNumberOfLines()) : 0;
}

std::string WxBackend::EditLine(NativeHandle edit, int line) {
    auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit);
    if (field == nullptr || line < 0 || line >= field->GetNumberOfLines()) {
        return std::string();
    }
    return FromWx(field->GetLineText(line));
}

void WxBackend::EditSetReadOnly(NativeHandle edit, bool readOnly) {
    Node* node = Live(edit);
    if (auto* field = As<wxTextCtrl>(node, ControlKind::Edit)) {
        field->SetEditable(!readOnly);
        // The style bit is kept in step with the field, so code that looks at the node's style
        // sees the present state and not the one from the template.
        node->style = readOnly ? (node->style | Style::ReadOnly)
                               : static_cast<Style>(static_cast<std::uint32_t>(node->style) &
                                                    ~static_cast<std::uint32_t>(Style::ReadOnly));
    }
}

void WxBackend::EditSetLimit(NativeHandle edit, int maxChars) {
    if (auto* field = As<wxTextCtrl>(Live(edit), ControlKind::Edit)) {
        // For a wx text field a maximum length of 0 means no limit, so 0 and negative values both
        // lift it.
        field->SetMaxLength(static_cast<unsigned long>(std::max(0, maxChars)));
    }
}

// ---- combo box and list box: the item list -----------------------------------------------

namespace {

// The toolkit's item container of a combo or list box, or null.
wxItemContainer* ItemsOf(Node* node) {
    if (node == nullptr || node->window == nullptr ||
        (node->kind != ControlKind::ComboBox && node->kind != ControlKind::ListBox)) {
        return nullptr;
    }
    // wxItemContainer is a second base of the list controls and not a wxWindow, so only a
    // dynamic_cast can get across from the window pointer.
    return dynamic_cast<wxItemContainer*>(node->window);
}

// The field of a combo box has text of its own beside the list, so it is emptied separately.
// ChangeValue raises no text event. On a list box the cast fails and nothing happens.
void ClearComboField(Node* node) {
    if (auto* box = dynamic_cast<wxComboBox*>(node->window)) {
        box->ChangeValue(wxString());
    }
}

}  // namespace

int WxBackend::ItemAdd(NativeHandle control, const std::string& text) {
    Node* node = Live(control);
    if (ItemsOf(node) == nullptr) {
        return -1;
    }
    // The item list picks the place from the cleaned text; ItemInsert does the rest, so an added
    // item follows the same path as an inserted one, held changes included.
    return ItemInsert(control, node->items.AddPosition(SanitizeUtf8(text)), text);
}

int WxBackend::ItemInsert(NativeHandle control, int index, const std::string& text) {
    Node* node = Live(control);
    wxItemContainer* items = ItemsOf(node);
    if (items == nullptr) {
        return -1;
    }
    // The item list goes first because it decides where the item lands or refuses it. From here on
    // `at` counts and not `index`, so both lists keep the same order.
    const int at = node->items.Insert(index, text);
    if (at < 0) {
        return -1;
    }
    if (HoldsItemChanges(node)) {
        node->itemsPending = true;
        return at;
    }
    // The text is read back from the item list, so the toolkit shows what was really stored.
    std::string stored;
    node->items.Text(at, &stored);
    QuietScope quiet(this);
    items->Insert(ShownItem(stored), static_cast<unsigned>(at));
    return at;
}

int WxBackend::ItemDelete(NativeHandle control, int index) {
    Node* node = Live(control);
    wxItemContainer* items = ItemsOf(node);
    if (items == nullptr) {
        return -1;
    }
    if (HoldsItemChanges(node)) {
        const int left = node->items.Delete(index);
        // A failed delete changes nothing and must not mark the list as pending, but it must not
        // drop a mark left by an earlier change either.
        node->itemsPending = node->itemsPending || left >= 0;
        return left;
    }
    // Read before the delete, because afterwards the toolkit may have lost it. With item 3
    // selected, deleting item 1 must leave 2 selected; deleting item 3 itself leaves nothing
    // selected.
    const int selected = items->GetSelection();
    const int left = node->items.Delete(index);
    if (left >= 0) {
        QuietScope quiet(this);
        // Reached only when the item list accepted the index, so the toolkit is not asked to
        // delete a row that does not exist.
        items->Delete(static_cast<unsigned>(index));
        // A selection after the deleted item moves up with it; GTK's list box
        // drops it instead.
        const int kept = selected == index ? wxNOT_FOUND : (selected > index ? selected - 1 : selected);
        if (items->GetSelection() != kept) {
            items->SetSelection(kept);
        }
    }
    return left;
}

void WxBackend::ItemReset(NativeHandle control) {
    Node* node = Live(control);
    wxItemContainer* items = ItemsOf(node);
    if (items == nullptr) {
        return;
    }
    QuietScope quiet(this);
    node->items.Reset();
    // Only list boxes hold changes back, so the early return skips no combo field that would need
    // clearing.
    if (HoldsItemChanges(node)) {
        node->itemsPending = true;
        return;
    }
    items->Clear();
    ClearComboField(node);
}

int WxBackend::ItemCount(NativeHandle control) {
    Node* node = Live(control);
    // Counts the program's items, which are up to date even while the toolkit's list lags behind,
    // so nothing has to be brought in line first.
    return ItemsOf(node) ? node->items.Count() : -1;
}

bool WxBackend::ItemText(NativeHandle control, int index, std::string* text) {
    Node* node = Live(control);
    return ItemsOf(node) != nullptr && node->items.Text(index, text);
}

// The selection is the toolkit's: typing into a combo's field unselects.
int WxBackend::ItemSelection(NativeHandle control) {
    Node* node = Live(control);
    wxItemContainer* items = ItemsOf(node);
    if (items == nullptr) {
        return -1;
    }
    // With redrawing off the toolkit may still show old rows, and its selection would be an index
    // into those.
    ShowPendingItems(node);
    return items->GetSelection();
}

int WxBackend::ItemSelect(NativeHandle control, int index) {
    Node* node = Live(control);
    wxItemContainer* items = ItemsOf(node);
    if (items == nullptr) {
        return -1;
    }
    // The toolkit's list must have all its rows before one is selected, or a freshly added index
    // might not exist there yet.
    ShowPendingItems(node);
    QuietScope quiet(this);
    // Any index out of range clears the selection and the combo field; -1 is the answer even when
    // the program asked for just that.
    if (index < 0 || index >= node->items.Count()) {
        node->items.Select(-1);
        items->SetSelection(wxNOT_FOUND);
        ClearComboField(node);
        return -1;
    }
    items->SetSelection(index);
    // While redrawing is off the item list carries the selection, so it must learn the new one;
    // otherwise the next ShowPendingItems would put the old one back.
    if (HoldsItemChanges(node)) {
        node->items.Select(index);
    }
    if (auto* list = dynamic_cast<wxListBox*>(node->window)) {
        list->EnsureVisible(index);  // as the Windows list box scrolls to its selection
    }
    return index;
}

int WxBackend::ItemFindExact(NativeHandle control, int startAfter, const std::string& text) {
    Node* node = Live(control);
    // Compares with the items as the program gave them, not with the shown rows that have lost
    // their line ends.
    return ItemsOf(node) ? node->items.FindExact(startAfter, text) : -1;
}

int WxBackend::ListBoxTopIndex(NativeHandle list) {
    Node* node = Live(list);
    auto* box = As<wxListBox>(node, ControlKind::ListBox);
    if (box == nullptr) {
        return -1;
    }
    // Rows still waiting could change which one is on top, so they are shown first.
    ShowPendingItems(node);
    // The toolkit may answer with a negative "not found", for example for an empty list; that
    // becomes 0, and -1 stays the sign of a wrong handle.
    return std::max(0, box->GetTopItem());
}

bool WxBackend::HoldsItemChanges(const Node* node) {
    return node != nullptr && node->redrawOff && node->kind == ControlKind::ListBox;
}

// The rows the list keeps change their text only where it differs, and rows
// come or go only at the end: a full log that took new lines rewrites its
// rows in place, so GTK redraws those rows and neither relays the list out
// nor measures rows it does not show. The selection follows its item, as
// it does when lines come one by one.
void WxBackend::ShowPendingItems(Node* node) {
    if (node == nullptr || !node->itemsPending) {
        return;
    }
    // Cleared first: from here the toolkit's list is brought in line, and a second call without
    // new changes returns at once.
    node->itemsPending = false;
    auto* list = dynamic_cast<wxListBox*>(node->window);
    if (list == nullptr) {
        return;
    }
    QuietScope quiet(this);
    const std::vector<std::string>& wanted = node->items.Items();
    const unsigned count = static_cast<unsigned>(wanted.size());
    const unsigned kept = std::min(list->GetCount(), count);
    // If the list shows A, B, C and the program now has B, C, D, the three rows are rewritten in
    // place and none is added or removed.
    for (unsigned i = 0; i < kept; ++i) {
        const wxString shown = ShownItem(wanted[i]);
        if (list->GetString(i) != shown) {
            list->SetString(i, shown);
        }
    }
    // Removing from the end leaves the indexes of the rows just rewritten as they are.
    while (list->GetCount() > count) {
        list->Delete(list->GetCount() - 1);
    }
    for (unsigned i = list->GetCount(); i < count; ++i) {
        list->Append(ShownItem(wanted[i]));
    }
    // Set last, when all rows exist. In the example above, a selected C moves from row 2 to row 1;
    // -1 clears the selection.
    const int selection = node->items.Selection();
    if (list->GetSelection() != selection) {
        list->SetSelection(selection);
    }
}

void WxBackend::SetRedraw(NativeHandle window, bool redraw) {
    Node* node = Live(window);
    // Asking for the state the list already has does nothing. This matters when redrawing is
    // turned off twice: the second call must not overwrite the selection kept by the item list
    // with the toolkit's older one.
    if (node == nullptr || node->kind != ControlKind::ListBox || node->redrawOff == !redraw) {
        return;
    }
    if (!redraw) {
        // The selection is the toolkit's; from here on the item list keeps it
        // while lines come and go.
        if (auto* list = dynamic_cast<wxListBox*>(node->window)) {
            node->items.Select(list->GetSelection());
        }
        node->redrawOff = true;
        return;
    }
    // The flag goes off before the waiting changes are shown, so later changes reach the toolkit
    // directly again.
    node->redrawOff = false;
    ShowPendingItems(node);
}

// ---- list view ----------------------------------------------------------------------------

namespace {
constexpr int kDefaultColumnWidth = 80;

// Column widths come in pixels of the Windows dialog font (base unit 6 at
// 8 points); on a wider font they grow in proportion, as the dialog does,
// so a column keeps room for the texts it was made for. Reads give the
// program's pixels back.
constexpr int kWindowsBaseUnitX = 6;

// Never below the Windows base unit, so a narrower dialog font does not shrink the columns.
int ColumnScale(const Node* list) {
    const Node* dialog = list != nullptr ? list->parent : nullptr;
    return dialog != nullptr ? std::max(kWindowsBaseUnitX, dialog->baseUnitX) : kWindowsBaseUnitX;
}

// Adding half the divisor rounds to the nearest pixel: width 80 at base unit 8 gives 643 / 6 =
// 107, and at base unit 6 it stays 80.
int ToShownWidth(int width, int scale) {
    return (width * scale + kWindowsBaseUnitX / 2) / kWindowsBaseUnitX;
}

}  // namespace

// The rows of a report list live in the toolkit's list store, one text per
// store column; store columns are added at the end, and each shown column
// names its store column, so a column inserted in front of others finds its
// texts by that name. A column added to a list that has rows gives every
// row an empty text for it (the store cannot grow its rows).
namespace {

wxDataViewColumn* ShownColumn(wxDataViewListCtrl* view, int column) {
    if (view == nullptr || column < 0 || column >= static_cast<int>(view->GetColumnCount())) {
        return nullptr;
    }
    return view->GetColumn(static_cast<unsigned>(column));
}

// Adds to the store alone, without a shown column. storeColumns must grow with it, since rows are
// read and built by that count.
void AddStoreColumn(wxDataViewListCtrl* view, Node* node) {
    view->GetStore()->AppendColumn("string");
    ++node->storeColumns;
}

// Every row's texts, in store columns, with `extra` empty texts added.
std::vector<wxVector<wxVariant>> RowValues(wxDataViewListCtrl* view, const Node* node, unsigned extra) {
    // This copy is taken before the rows are deleted and before the store grows: the old columns
    // are read by the present storeColumns, and `extra` makes each row fit the store as it will
    // be.
    std::vector<wxVector<wxVariant>> rows;
    const unsigned columns = node->storeColumns;
    for (int row = 0; row < view->GetItemCount(); ++row) {
        wxVector<wxVariant> values;
        for (unsigned c = 0; c < columns; ++c) {
            values.push_back(view->GetTextValue(static_cast<unsigned>(row), c));
        }
        for (unsigned e = 0; e < extra; ++e) {
            values.push_back(wxString());
        }
        rows.push_back(values);
    }
    return rows;
}

wxAlignment ColumnAlignment(int format) {
    return format == 1 ? wxALIGN_RIGHT : (format == 2 ? wxALIGN_CENTRE : wxALIGN_LEFT);
}

}  // namespace

// Takes all rows out, adds the column and puts the rows back. With two columns on store columns 0
// and 1, a new one inserted in front gets store column 2, so the shown order becomes 2, 0, 1 and
// the old texts stay under their headings.
int WxBackend::ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format, int width) {
    Node* node = Live(list);
    auto* view = As<wxDataViewListCtrl>(node, ControlKind::ListView);
    if (view == nullptr || column < 0) {
        return -1;
    }
    column = std::min(column, static_cast<int>(view->GetColumnCount()));
    // A list without columns that has items keeps their texts in store
    // column 0 already: its first column shows that one.
    const bool grows = view->GetColumnCount() > 0 || node->storeColumns == 0;
    const std::vector<wxVector<wxVariant>> rows = RowValues(view, node, grows ? 1 : 0);
    view->DeleteAllItems();
    // Must be read before AddStoreColumn raises the count: the old count is the index of the new
    // store column.
    const unsigned storeColumn = grows ? node->storeColumns : 0;
    if (grows) {
        AddStoreColumn(view, node);
    }
    const int shown = ToShownWidth(width < 0 ? kDefaultColumnWidth : width, ColumnScale(node));
    auto* added =
        new wxDataViewColumn(ToWx(SanitizeUtf8(heading)),
                             new wxDataViewTextRenderer("string", wxDATAVIEW_CELL_INERT, ColumnAlignment(format)),
                             storeColumn, shown, ColumnAlignment(format), wxDATAVIEW_COL_RESIZABLE);
    // The base class is named on purpose: the list control's own InsertColumn would add another
    // store column and upset the numbering.
    view->wxDataViewCtrl::InsertColumn(static_cast<unsigned>(column), added);
    for (const auto& row : rows) {
        view->AppendItem(row);
    }
    // Widths are kept by shown position, so the entry goes in at the same place as the column. It
    // is the program's width, not the scaled one.
    node->columnWidths.insert(node->columnWidths.begin() + column, width < 0 ? kDefaultColumnWidth : width);
    return column;
}

bool WxBackend::ReportSetColumnWidth(NativeHandle list, int column, int width) {
    Node* node = Live(list);
    wxDataViewColumn* shown = ShownColumn(As<wxDataViewListCtrl>(node, ControlKind::ListView), column);
    if (shown == nullptr) {
        return false;
    }
    width = std::max(0, width);
    shown->SetWidth(ToShownWidth(width, ColumnScale(node)));
    node->columnWidths[static_cast<std::size_t>(column)] = width;
    return true;
}

int WxBackend::ReportColumnWidth(NativeHandle list, int column) {
    Node* node = Live(list);
    if (ShownColumn(As<wxDataViewListCtrl>(node, ControlKind::ListView), column) == nullptr) {
        return 0;
    }
    return node->columnWidths[static_cast<std::size_t>(column)];
}

int WxBackend::ReportColumnCount(NativeHandle list) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    return view ? static_cast<int>(view->GetColumnCount()) : 0;
}

int WxBackend::ReportInsertItem(NativeHandle list, int index, const std::string& text) {
    Node* node = Live(list);
    auto* view = As<wxDataViewListCtrl>(node, ControlKind::ListView);
    if (view == nullptr || index < 0) {
        return -1;
    }
    // Items may arrive before any column; a store column is made to hold their texts, and the
    // first shown column takes it over later.
    if (node->storeColumns == 0) {
        AddStoreColumn(view, node);
    }
    index = std::min(index, view->GetItemCount());
    wxVector<wxVariant> values;
    // A row needs one value for each store column, shown or not.
    for (unsigned c = 0; c < node->storeColumns; ++c) {
        values.push_back(wxString());
    }
    // The item's own text is the first shown column's.
    wxDataViewColumn* first = ShownColumn(view, 0);
    // The first shown column need not be store column 0: with the shown order 2, 0, 1 the item's
    // text belongs in values[2].
    values[first != nullptr ? first->GetModelColumn() : 0] = ToWx(SanitizeUtf8(text));
    view->InsertItem(static_cast<unsigned>(index), values);
    return index;
}

bool WxBackend::ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    // The limit is at least 1, so sub-item 0 can be written even in a list without columns; its
    // text then goes to store column 0, where ReportInsertItem puts it.
    if (view == nullptr || item < 0 || item >= view->GetItemCount() || subItem < 0 ||
        subItem >= std::max(1, static_cast<int>(view->GetColumnCount()))) {
        return false;
    }
    wxDataViewColumn* shown = ShownColumn(view, subItem);
    view->SetTextValue(ToWx(SanitizeUtf8(text)), static_cast<unsigned>(item), shown ? shown->GetModelColumn() : 0);
    return true;
}

std::string WxBackend::ReportItemText(NativeHandle list, int item, int subItem) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    if (view == nullptr || item < 0 || item >= view->GetItemCount() || subItem < 0 ||
        subItem >= std::max(1, static_cast<int>(view->GetColumnCount()))) {
        return std::string();
    }
    wxDataViewColumn* shown = ShownColumn(view, subItem);
    // Follows the same mapping as ReportSetItemText, so a text is read from the store column it
    // was written to.
    return FromWx(view->GetTextValue(static_cast<unsigned>(item), shown ? shown->GetModelColumn() : 0));
}

bool WxBackend::ReportDeleteItem(NativeHandle list, int item) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    if (view == nullptr || item < 0 || item >= view->GetItemCount()) {
        return false;
    }
    view->DeleteItem(static_cast<unsigned>(item));
    return true;
}

bool WxBackend::ReportDeleteAll(NativeHandle list) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    if (view == nullptr) {
        return false;
    }
    // Only the rows go; the columns, their widths and storeColumns stay valid for the next items.
    view->DeleteAllItems();
    return true;
}

int WxBackend::ReportItemCount(NativeHandle list) {
    auto* view = As<wxDataViewListCtrl>(Live(list), ControlKind::ListView);
    return view ? view->GetItemCount() : 0;
}

// ---- tab control -------------------------------------------------------------------------

int WxBackend::TabInsert(NativeHandle tab, int index, const std::string& text) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    return strip ? strip->Insert(index, ToWx(SanitizeUtf8(text))) : -1;
}

int WxBackend::TabCount(NativeHandle tab) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    return strip ? strip->Count() : 0;
}

int WxBackend::TabSelection(NativeHandle tab) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    return strip ? strip->Selection() : -1;
}

int WxBackend::TabSelect(NativeHandle tab, int index) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    return strip ? strip->Select(index) : -1;
}

bool WxBackend::TabItemRect(NativeHandle tab, int index, PixelRect* rect) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    wxRect r;
    // On failure the caller's rectangle is left untouched. On success right and bottom lie just
    // past the tab: x 10 and width 50 give a right edge of 60.
    if (strip == nullptr || rect == nullptr || !strip->ItemRect(index, &r)) {
        return false;
    }
    *rect = PixelRect{r.x, r.y, r.x + r.width, r.y + r.height};
    return true;
}

PixelSize WxBackend::TabSetItemSize(NativeHandle tab, PixelSize size) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    if (strip == nullptr) {
        return PixelSize{};
    }
    const wxSize previous = strip->SetItemSize(wxSize(size.cx, size.cy));
    return PixelSize{previous.x, previous.y};
}

// Turns a window rectangle into its display area, or the other way round when `larger` is set, by
// moving each edge by the strip's margin on that side.
void WxBackend::TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect) {
    auto* strip = As<TabStrip>(Live(tab), ControlKind::Tab);
    if (strip == nullptr || rect == nullptr) {
        return;
    }
    // A sample window, used only to measure the four margins; the caller's rectangle may have any
    // size, even an empty one.
    const wxRect window(0, 0, 1000, 1000);
    const wxRect area = strip->DisplayArea(window);
    const int left = area.x;
    const int top = area.y;
    // GetRight is the last pixel inside the area, hence the extra 1. An area with x 4 and width
    // 992 ends at 995, which leaves a margin of 4.
    const int right = window.width - area.GetRight() - 1;
    const int bottom = window.height - area.GetBottom() - 1;
    // With margins of 4 left, 30 top, 4 right and 4 bottom, the rectangle 0, 0, 200, 100 shrinks
    // to 4, 30, 196, 96; with `larger` set it grows to -4, -30, 204, 104.
    const int sign = larger ? -1 : 1;
    rect->left += sign * left;
    rect->top += sign * top;
    rect->right -= sign * right;
    rect->bottom -= sign * bottom;
}

// ---- IP address control ---------------------------------------------------------------

void WxBackend::IpSetAddress(NativeHandle ip, std::uint32_t address) {
    if (auto* field = As<IpAddressField>(Live(ip), ControlKind::IpAddress)) {
        field->SetAddress(address);
    }
}

int WxBackend::IpAddress(NativeHandle ip, std::uint32_t* address) {
    auto* field = As<IpAddressField>(Live(ip), ControlKind::IpAddress);
    if (field == nullptr) {
        // The caller's variable gets a defined value even when the handle is no live IP field.
        if (address != nullptr) {
            *address = 0;
        }
        return 0;
    }
    return field->Address(address);
}

void WxBackend::IpClear(NativeHandle ip) {
    if (auto* field = As<IpAddressField>(Live(ip), ControlKind::IpAddress)) {
        field->Clear();
    }
}

bool WxBackend::IpIsBlank(NativeHandle ip) {
    auto* field = As<IpAddressField>(Live(ip), ControlKind::IpAddress);
    // A missing field counts as blank, in line with the 0 that IpAddress returns for it.
    return field == nullptr || field->IsBlank();
}

// ---- progress bar ----------------------------------------------------------------------

namespace {
// Maps the kit's range onto a gauge that starts at 0: with 50 to 150 and position 75 the gauge
// gets range 100 and value 25. The limits may come reversed, and the gauge's range is kept at 1 or
// more. Callers clamp the position first, so the value is not negative.
void ShowProgress(Node* node, wxGauge* gauge) {
    const int low = std::min(node->lower, node->upper);
    const int high = std::max(node->lower, node->upper);
    gauge->SetRange(std::max(1, high - low));
    gauge->SetValue(node->pos - low);
}
}  // namespace

void WxBackend::ProgressSetRange(NativeHandle bar, int lower, int upper) {
    Node* node = Live(bar);
    auto* gauge = As<wxGauge>(node, ControlKind::Progress);
    if (gauge == nullptr) {
        return;
    }
    node->lower = lower;
    node->upper = upper;
    // A narrower range pulls the position in with it: at 80, a new range of 0 to 50 leaves 50. The
    // limits themselves are kept as given, even reversed, and ProgressRange returns them so.
    node->pos = std::clamp(node->pos, std::min(lower, upper), std::max(lower, upper));
    ShowProgress(node, gauge);
}

PixelPoint WxBackend::ProgressRange(NativeHandle bar) {
    Node* node = Live(bar);
    return As<wxGauge>(node, ControlKind::Progress) ? PixelPoint{node->lower, node->upper} : PixelPoint{};
}

int WxBackend::ProgressSetPos(NativeHandle bar, int pos) {
    Node* node = Live(bar);
    auto* gauge = As<wxGauge>(node, ControlKind::Progress);
    if (gauge == nullptr) {
        return 0;
    }
    // Saved before the change, because the caller gets the old position back, not the clamped new
    // one.
    const int previous = node->pos;
    node->pos = std::clamp(pos, std::min(node->lower, node->upper), std::max(node->lower, node->upper));
    ShowProgress(node, gauge);
    return previous;
}

int WxBackend::ProgressPos(NativeHandle bar) {
    Node* node = Live(bar);
    return As<wxGauge>(node, ControlKind::Progress) ? node->pos : 0;
}

}  // namespace wx
}  // namespace dlgkit
