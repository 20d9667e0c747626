// The headless backend: control operations (edit, combo and list box, list
// view, tab, IP address, progress bar), with the edge cases of the Windows
// controls. A null or destroyed control gives the neutral value.
#include "headless_backend.h"

#include <algorithm>

namespace dlgkit {
namespace headless {
namespace {

// Row height that TabRowHeight falls back on until TabSetItemSize has stored a positive cy. The
// constants here are fixed pixel values, so tab rectangles come out the same on every run.
constexpr int kTabItemHeight = 20;  // default tab height
constexpr int kTabMargin = 2;
constexpr int kCharWidth = 6;  // average character width of the dialog font

// Lines of an edit's text, separated by "\r\n".
std::vector<std::string> SplitLines(const std::string& text) {
    // The result has at least one entry: empty text gives one empty line, and text that ends in
    // "\r\n" gives an empty last line. "a\r\nb\r\n" becomes "a", "b" and "". A lone "\n" does not
    // split.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both characters of the separator. When the text ends there, start equals the
        // text's size, which substr accepts and answers with an empty string.
        start = end + 2;
    }
}

// Keeps the selection on the same tab when a tab is inserted.
void ShiftOnInsert(int& selection, int index) {
    // An insert at the selected index itself pushes the selected tab to the right, hence <= and
    // not <. With selection 1, an insert at 1 gives 2, while an insert at 2 leaves 1. A negative
    // selection means none and stays as it is.
    if (selection >= 0 && index <= selection) {
        ++selection;
    }
}

}  // namespace

// ---- edit -------------------------------------------------------------------------------

void HeadlessBackend::EditSetSelection(NativeHandle edit, int start, int end) {
    Node* node = Live(edit);
    if (node == nullptr) {
        return;
    }
    const int length = static_cast<int>(node->text.size());
    if (start < 0) {
        // -1 removes the selection and leaves the caret where it was.
        node->selStart = node->selEnd;
        return;
    }
    // A negative end means the end of the text. For "hello", (2, -1) selects 2 to 5. Positions
    // count the char elements of node->text, which holds UTF-8.
    if (end < 0 || end > length) {
        end = length;
    }
    start = std::min(start, length);
    // Stored in ascending order whatever order the caller used, so (4, 1) becomes 1 to 4. In
    // "hello", (9, 3) is first cut to (5, 3) and then stored as 3 to 5.
    node->selStart = std::min(start, end);
    node->selEnd = std::max(start, end);
}

PixelPoint HeadlessBackend::EditSelection(NativeHandle edit) {
    Node* node = Live(edit);
    // The point serves as a pair here: its first value is the selection's start and its second the
    // end. Equal values are a bare caret.
    return node ? PixelPoint{node->selStart, node->selEnd} : PixelPoint{};
}

void HeadlessBackend::EditReplaceSelection(NativeHandle edit, const std::string& text) {
    Node* node = Live(edit);
    if (node == nullptr) {
        return;
    }
    const int length = static_cast<int>(node->text.size());
    // The stored positions are clamped to the present text, because std::string::replace throws
    // when the start lies past the end. The lower bound for end is start, so the length passed
    // below cannot be negative.
    const int start = std::clamp(node->selStart, 0, length);
    const int end = std::clamp(node->selEnd, start, length);
    node->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    // Leaves an empty selection just behind the inserted text. In "hello" with 1 to 3 selected,
    // inserting "XY" gives "hXYlo" and a caret at 3.
    node->selStart = node->selEnd = start + static_cast<int>(text.size());
}

int HeadlessBackend::EditLineCount(NativeHandle edit) {
    Node* node = Live(edit);
    return node ? static_cast<int>(SplitLines(node->text).size()) : 0;
}

std::string HeadlessBackend::EditLine(NativeHandle edit, int line) {
    Node* node = Live(edit);
    if (node == nullptr || line < 0) {
        return std::string();
    }
    const auto lines = SplitLines(node->text);
    // Lines are counted from 0, and an index past the last line gives an empty string, which a
    // caller cannot tell from an empty line. EditLineCount splits the text the same way, so it
    // gives the bound.
    return line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : std::string();
}

void HeadlessBackend::EditSetReadOnly(NativeHandle edit, bool readOnly) {
    if (Node* node = Live(edit)) {
        node->readOnly = readOnly;
    }
}

void HeadlessBackend::EditSetLimit(NativeHandle edit, int maxChars) {
    if (Node* node = Live(edit)) {
        node->limit = std::max(0, maxChars);
    }
}

// ---- combo box and list box ---------------------------------------------------------

ItemList* HeadlessBackend::ItemsOf(NativeHandle control) const {
    // The item methods reach their list through here, so a live control of another kind gets the
    // same neutral value as a destroyed one. The pointer refers into the node, which keeps
    // ownership.
    Node* node = Live(control);
    const bool hasItems =
        node != nullptr && (node->kind == ControlKind::ComboBox || node->kind == ControlKind::ListBox);
    return hasItems ? &node->items : nullptr;
}

int HeadlessBackend::ItemAdd(NativeHandle control, const std::string& text) {
    ItemList* items = ItemsOf(control);
    return items ? items->Add(text) : -1;
}

int HeadlessBackend::ItemInsert(NativeHandle control, int index, const std::string& text) {
    ItemList* items = ItemsOf(control);
    return items ? items->Insert(index, text) : -1;
}

int HeadlessBackend::ItemDelete(NativeHandle control, int index) {
    ItemList* items = ItemsOf(control);
    if (items == nullptr) {
        return -1;
    }
    const int left = items->Delete(index);
    // Needs no null check: ItemsOf has just found this control live.
    Node* node = Live(control);
    // Keeps the first visible index inside the shortened list. With four items left, a topIndex of
    // 4 becomes 3; with none left the inner max turns -1 into 0.
    node->topIndex = std::min(node->topIndex, std::max(0, items->Count() - 1));
    return left;
}

void HeadlessBackend::ItemReset(NativeHandle control) {
    if (ItemList* items = ItemsOf(control)) {
        items->Reset();
        Node* node = Live(control);
        node->topIndex = 0;
        // A combo box's text is its edit field, which would otherwise go on showing an item that
        // is gone. A list box's text is left alone.
        if (node->kind == ControlKind::ComboBox) {
            node->text.clear();
        }
    }
}

int HeadlessBackend::ItemCount(NativeHandle control) {
    ItemList* items = ItemsOf(control);
    return items ? items->Count() : -1;
}

bool HeadlessBackend::ItemText(NativeHandle control, int index, std::string* text) {
    ItemList* items = ItemsOf(control);
    return items != nullptr && items->Text(index, text);
}

int HeadlessBackend::ItemSelection(NativeHandle control) {
    ItemList* items = ItemsOf(control);
    return items ? items->Selection() : -1;
}

int HeadlessBackend::ItemSelect(NativeHandle control, int index) {
    ItemList* items = ItemsOf(control);
    if (items == nullptr) {
        return -1;
    }
    const int selected = items->Select(index);
    Node* node = Live(control);
    if (node->kind == ControlKind::ComboBox) {
        // The edit field shows the selected item, or nothing.
        node->text.clear();
        // The text was cleared first, so the field stays empty if Text writes nothing for this
        // index. It uses the result of Select, not the caller's index, so field and selection
        // agree.
        items->Text(selected, &node->text);
    }
    return selected;
}

int HeadlessBackend::ItemFindExact(NativeHandle control, int startAfter, const std::string& text) {
    ItemList* items = ItemsOf(control);
    return items ? items->FindExact(startAfter, text) : -1;
}

int HeadlessBackend::ListBoxTopIndex(NativeHandle list) {
    Node* node = Live(list);
    return (node != nullptr && node->kind == ControlKind::ListBox) ? node->topIndex : -1;
}

// ---- list view --------------------------------------------------------------------------

int HeadlessBackend::ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format,
                                        int width) {
    Node* node = Live(list);
    if (node == nullptr || column < 0) {
        return -1;
    }
    // A position past the end appends. The cut also keeps begin() + column a valid iterator, and
    // the caller learns the real position from the return value.
    column = std::min(column, static_cast<int>(node->columns.size()));
    node->columns.insert(node->columns.begin() + column, ColumnInfo{SanitizeUtf8(heading), format, std::max(0, width)});
    for (auto& row : node->rows) {
        // Cells at and after the new column move right with their headings. A row may have fewer
        // cells than there are columns: a row of two cells gets a new one at column 1, but stays
        // as it is for column 2, since ReportItemText reads a missing cell as empty.
        if (column < static_cast<int>(row.size())) {
            row.insert(row.begin() + column, std::string());
        }
    }
    return column;
}

bool HeadlessBackend::ReportSetColumnWidth(NativeHandle list, int column, int width) {
    Node* node = Live(list);
    if (node == nullptr || column < 0 || column >= static_cast<int>(node->columns.size())) {
        return false;
    }
    node->columns[static_cast<std::size_t>(column)].width = std::max(0, width);
    return true;
}

int HeadlessBackend::ReportColumnWidth(NativeHandle list, int column) {
    Node* node = Live(list);
    if (node == nullptr || column < 0 || column >= static_cast<int>(node->columns.size())) {
        return 0;
    }
    return node->columns[static_cast<std::size_t>(column)].width;
}

int HeadlessBackend::ReportColumnCount(NativeHandle list) {
    Node* node = Live(list);
    return node ? static_cast<int>(node->columns.size()) : 0;
}

int HeadlessBackend::ReportInsertItem(NativeHandle list, int index, const std::string& text) {
    Node* node = Live(list);
    if (node == nullptr || index < 0) {
        return -1;
    }
    index = std::min(index, static_cast<int>(node->rows.size()));
    // One cell exists even when the list has no columns yet, so row[0] below is valid. The cells
    // for the other columns start empty.
    std::vector<std::string> row(std::max<std::size_t>(1, node->columns.size()));
    row[0] = SanitizeUtf8(text);
    node->rows.insert(node->rows.begin() + index, std::move(row));
    return index;
}

bool HeadlessBackend::ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text) {
    Node* node = Live(list);
    // Sub-item 0 is accepted even without columns, matching the one cell that ReportInsertItem
    // creates. Beyond that a sub-item needs its column to exist.
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size()) || subItem < 0 ||
        subItem >= static_cast<int>(std::max<std::size_t>(1, node->columns.size()))) {
        return false;
    }
    auto& row = node->rows[static_cast<std::size_t>(item)];
    // Columns added at the end after this row was inserted have no cell in it yet. The row grows
    // up to the wanted cell, and cells skipped on the way are empty.
    if (subItem >= static_cast<int>(row.size())) {
        row.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row[static_cast<std::size_t>(subItem)] = SanitizeUtf8(text);
    return true;
}

std::string HeadlessBackend::ReportItemText(NativeHandle list, int item, int subItem) {
    Node* node = Live(list);
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size()) || subItem < 0) {
        return std::string();
    }
    const auto& row = node->rows[static_cast<std::size_t>(item)];
    // Only the row's own cells are checked, not the columns, so an index without a cell reads as
    // empty text and is no error.
    return subItem < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(subItem)] : std::string();
}

bool HeadlessBackend::ReportDeleteItem(NativeHandle list, int item) {
    Node* node = Live(list);
    if (node == nullptr || item < 0 || item >= static_cast<int>(node->rows.size())) {
        return false;
    }
    // The rows below move up by one, so an index a caller kept for a later row then names its
    // neighbour. To delete several rows by index, go from the highest down.
    node->rows.erase(node->rows.begin() + item);
    return true;
}

bool HeadlessBackend::ReportDeleteAll(NativeHandle list) {
    Node* node = Live(list);
    if (node == nullptr) {
        return false;
    }
    // Drops the rows only; columns and their widths stay for the next fill. An already empty list
    // also returns true.
    node->rows.clear();
    return true;
}

int HeadlessBackend::ReportItemCount(NativeHandle list) {
    Node* node = Live(list);
    return node ? static_cast<int>(node->rows.size()) : 0;
}

// ---- tab control -------------------------------------------------------------------------

int HeadlessBackend::TabRowHeight(const Node* tab) const {
    return (tab != nullptr && tab->tabItemSize.cy > 0) ? tab->tabItemSize.cy : kTabItemHeight;
}

int HeadlessBackend::TabInsert(NativeHandle tab, int index, const std::string& text) {
    Node* node = Live(tab);
    if (node == nullptr || index < 0) {
        return -1;
    }
    index = std::min(index, static_cast<int>(node->tabs.size()));
    node->tabs.insert(node->tabs.begin() + index, SanitizeUtf8(text));
    if (node->tabSelection < 0) {
        node->tabSelection = 0;  // the first tab inserted becomes the selected one
    } else {
        // The selected tab keeps its text but may get a new index, so callers should ask
        // TabSelection again after an insert.
        ShiftOnInsert(node->tabSelection, index);
    }
    return index;
}

int HeadlessBackend::TabCount(NativeHandle tab) {
    Node* node = Live(tab);
    return node ? static_cast<int>(node->tabs.size()) : 0;
}

int HeadlessBackend::TabSelection(NativeHandle tab) {
    Node* node = Live(tab);
    return node ? node->tabSelection : -1;
}

int HeadlessBackend::TabSelect(NativeHandle tab, int index) {
    Node* node = Live(tab);
    if (node == nullptr || index < 0 || index >= static_cast<int>(node->tabs.size())) {
        return -1;
    }
    // An index out of range leaves the selection unchanged. Only the stored index changes on
    // success: no event is delivered from here.
    const int previous = node->tabSelection;
    node->tabSelection = index;
    return previous;
}

bool HeadlessBackend::TabItemRect(NativeHandle tab, int index, PixelRect* rect) {
    Node* node = Live(tab);
    if (node == nullptr || rect == nullptr || index < 0 || index >= static_cast<int>(node->tabs.size())) {
        return false;
    }
    // The size given by TabSetItemSize sets the width only with the fixed-width style and a
    // positive cx; otherwise each tab is as wide as its text needs. The height follows cy in both
    // cases.
    const bool fixed = HasStyle(node->style, Style::FixedWidthTabs) && node->tabItemSize.cx > 0;
    int left = kTabMargin;
    PixelRect r;
    // Each tab starts where the one before it ends, so the widths are added up from the first tab.
    // With default sizes "One" is 3 * 6 + 12 = 30 wide and spans 2 to 32, and "Three" is 42 wide
    // and spans 32 to 74. Both run from 2 to 22 vertically.
    for (int i = 0; i <= index; ++i) {
        const int textWidth = static_cast<int>(node->tabs[static_cast<std::size_t>(i)].size()) * kCharWidth + 12;
        const int width = fixed ? node->tabItemSize.cx : textWidth;
        r = PixelRect{left, kTabMargin, left + width, kTabMargin + TabRowHeight(node)};
        left += width;
    }
    *rect = r;
    return true;
}

PixelSize HeadlessBackend::TabSetItemSize(NativeHandle tab, PixelSize size) {
    Node* node = Live(tab);
    if (node == nullptr) {
        return PixelSize{};
    }
    PixelRect first{};
    // Measured before the new size is stored, because TabItemRect and TabRowHeight both read
    // tabItemSize. A single tab "One" with no size set gives 30 by 20; without tabs the stored
    // width and the row height are returned.
    const PixelSize previous = TabItemRect(tab, 0, &first)
                                   ? PixelSize{first.right - first.left, first.bottom - first.top}
                                   : PixelSize{node->tabItemSize.cx, TabRowHeight(node)};
    node->tabItemSize = size;
    return previous;
}

void HeadlessBackend::TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect) {
    Node* node = Live(tab);
    if (node == nullptr || rect == nullptr) {
        return;
    }
    // Display area: inside a 4-pixel border, below the row of tabs.
    const int top = kTabMargin + TabRowHeight(node) + 2;
    // One set of offsets serves both directions, so the two calls undo each other while the row
    // height stays the same. With the default height top is 2 + 20 + 2 = 24: the window {0, 0,
    // 200, 100} gives the display area {4, 24, 196, 96}, and larger turns it back.
    const int sign = larger ? -1 : 1;
    rect->left += sign * 4;
    rect->top += sign * top;
    rect->right -= sign * 4;
    rect->bottom -= sign * 4;
}

// ---- IP address control -----------------------------------------------------------------

void HeadlessBackend::IpSetAddress(NativeHandle ip, std::uint32_t address) {
    if (Node* node = Live(ip)) {
        for (int i = 0; i < 4; ++i) {
            // Field 0 takes the highest byte: 0xC0A80001 is stored as 192, 168, 0, 1. IpAddress
            // uses the same shifts to put the fields together again.
            node->ipFields[static_cast<std::size_t>(i)] = static_cast<int>((address >> (24 - 8 * i)) & 0xFF);
            node->ipBlank[static_cast<std::size_t>(i)] = false;
        }
    }
}

int HeadlessBackend::IpAddress(NativeHandle ip, std::uint32_t* address) {
    Node* node = Live(ip);
    // Cleared before the control is checked, so the caller gets 0 and not a stale value when the
    // control is gone. The pointer itself may be null if only the count is wanted.
    if (address != nullptr) {
        *address = 0;
    }
    if (node == nullptr) {
        return 0;
    }
    int filled = 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!node->ipBlank[k]) {
            ++filled;
            value |= static_cast<std::uint32_t>(node->ipFields[k] & 0xFF) << (24 - 8 * i);
        }
    }
    if (address != nullptr) {
        *address = value;
    }
    return filled;
}

void HeadlessBackend::IpClear(NativeHandle ip) {
    if (Node* node = Live(ip)) {
        node->ipFields.fill(0);
        node->ipBlank.fill(true);
    }
}

bool HeadlessBackend::IpIsBlank(NativeHandle ip) {
    Node* node = Live(ip);
    // One filled field is enough to make this false, even if it holds 0. A missing control counts
    // as blank.
    return node == nullptr || std::all_of(node->ipBlank.begin(), node->ipBlank.end(), [](bool blank) { return blank; });
}

// ---- progress bar -----------------------------------------------------------------------

void HeadlessBackend::ProgressSetRange(NativeHandle bar, int lower, int upper) {
    if (Node* node = Live(bar)) {
        node->lower = lower;
        node->upper = upper;
        // std::clamp needs its low bound first, and lower may be greater than upper here, so the
        // bounds are ordered for the call while the range is stored as given. This move of the
        // position is not added to posHistory.
        node->pos = std::clamp(node->pos, std::min(lower, upper), std::max(lower, upper));
    }
}

PixelPoint HeadlessBackend::ProgressRange(NativeHandle bar) {
    Node* node = Live(bar);
    return node ? PixelPoint{node->lower, node->upper} : PixelPoint{};
}

int HeadlessBackend::ProgressSetPos(NativeHandle bar, int pos) {
    Node* node = Live(bar);
    if (node == nullptr) {
        return 0;
    }
    const int previous = node->pos;
    node->pos = std::clamp(pos, std::min(node->lower, node->upper), std::max(node->lower, node->upper));
    // Records the clamped position with the virtual time, also when the position did not change.
    // Clock() locks mutex_, so this method must not be called with that mutex held.
    node->posHistory.emplace_back(Clock(), node->pos);
    return previous;
}

int HeadlessBackend::ProgressPos(NativeHandle bar) {
    Node* node = Live(bar);
    return node ? node->pos : 0;
}

}  // namespace headless
}  // namespace dlgkit
