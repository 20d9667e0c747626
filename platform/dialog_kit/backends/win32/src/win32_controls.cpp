// The Win32 backend: control operations, each the control message of the
// same meaning (W messages; the kit's texts are UTF-8). A null or destroyed
// control gives the neutral value.
#include "dialog_kit/text_encoding.h"
#include "win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace dlgkit {
namespace win32 {
namespace {

// Reads and drives the standard and common controls of a dialog through window messages. A method
// first resolves its handle with LiveWindow, directly or through ItemControlOf, and gives a
// neutral value when that yields null. Texts go in as UTF-8 and are converted to UTF-16 for the
// control, and back on the way out; edit positions are translated between the two encodings too.
// Combo and list boxes share one set of methods, which take their message numbers from a table
// chosen by KindOf. No control state is cached here: counts and texts are asked of the window
// again at each call.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window, message, wParam, lParam);
}

// Hands out a pointer into the string, not a copy, so the string must outlive the message. A
// temporary written inside the Send call is enough: it lives until the full expression ends, and
// SendMessageW returns after the control has handled the message.
LPARAM TextParam(const std::wstring& text) {
    return reinterpret_cast<LPARAM>(text.c_str());
}

// An index result: the index, or -1 for every error code (CB_ERR, CB_ERRSPACE).
int IndexResult(LRESULT result) {
    return result < 0 ? -1 : static_cast<int>(result);
}

// Positions in an edit are counted in UTF-16 units by the control and in
// UTF-8 bytes by the kit.
int BytesToUnits(const std::wstring& text, int bytes) {
    // Converts the whole text, cuts it at the byte position and counts the UTF-16 units of the
    // part kept. For "aéb" (4 bytes, as é takes two) position 3 keeps "aé" and gives 2. A negative
    // position counts as 0, one past the end as the full length.
    const std::string utf8 = WideToUtf8(text.c_str());
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(0, bytes)), utf8.size());
    return static_cast<int>(Utf8ToWide(utf8.substr(0, count)).size());
}

// The reverse of BytesToUnits with the same clamping: in "aéb" unit position 2 keeps "aé" and
// gives 3 bytes.
int UnitsToBytes(const std::wstring& text, int units) {
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(0, units)), text.size());
    return static_cast<int>(WideToUtf8(text.substr(0, count).c_str()).size());
}

std::wstring WideText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
    const int copied = GetWindowTextW(window, &text[0], length + 1);
    // GetWindowTextLengthW may report more than the text holds, so the length only sizes the
    // buffer and the copied count decides. This also drops the terminator from the string.
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return text;
}

// Item text of a combo or list box (the *_GETLBTEXTLEN / *_GETLBTEXT pair).
bool ReadItemText(HWND window, UINT lengthMessage, UINT textMessage, int index, std::string* text) {
    const LRESULT length = Send(window, lengthMessage, static_cast<WPARAM>(index));
    // Catches a negative index as well as the control's error code for an index past the last
    // item. The length must be known to be nonnegative before it sizes the buffer.
    if (index < 0 || length < 0) {
        return false;
    }
    // The control is told no buffer size and writes a terminator after the text, so the extra unit
    // is required.
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = Send(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&buffer[0]));
    if (copied < 0) {
        return false;
    }
    buffer.resize(static_cast<std::size_t>(std::min(copied, length)));
    // A null target turns the call into a test of whether the item can be read.
    if (text != nullptr) {
        *text = WideToUtf8(buffer.c_str());
    }
    return true;
}

}  // namespace

// ---- edit --------------------------------------------------------------------------------

void Win32Backend::EditSetSelection(NativeHandle edit, int start, int end) {
    HWND w = LiveWindow(edit);
    if (w == nullptr) {
        return;
    }
    if (start < 0) {
        Send(w, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // removes the selection, keeps the caret
        return;
    }
    const std::wstring text = WideText(w);
    const int from = BytesToUnits(text, start);
    // To EM_SETSEL an end of -1 means the end of the text, so start 0 with a negative end selects
    // everything. It bypasses BytesToUnits, which would clamp it to 0.
    const int to = end < 0 ? -1 : BytesToUnits(text, end);
    Send(w, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

// Returns a pair rather than a place on screen: the start of the selection first, its end second,
// both in UTF-8 bytes. Without a selection the two are equal.
PixelPoint Win32Backend::EditSelection(NativeHandle edit) {
    HWND w = LiveWindow(edit);
    if (w == nullptr) {
        return PixelPoint{};
    }
    DWORD start = 0;
    DWORD end = 0;
    // The positions are taken through the two DWORDs because the message's own result packs them
    // into 16 bits each and cannot express a position above 65535.
    Send(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = WideText(w);
    return PixelPoint{UnitsToBytes(text, static_cast<int>(start)), UnitsToBytes(text, static_cast<int>(end))};
}

// Inserts at the caret when nothing is selected. FALSE means the user cannot undo the replacement.
void Win32Backend::EditReplaceSelection(NativeHandle edit, const std::string& text) {
    if (HWND w = LiveWindow(edit)) {
        const std::wstring wide = Utf8ToWide(text);
        Send(w, EM_REPLACESEL, FALSE, TextParam(wide));
    }
}

// An edit without text still counts one line, so 0 tells that the control is not live.
int Win32Backend::EditLineCount(NativeHandle edit) {
    HWND w = LiveWindow(edit);
    return w != nullptr ? static_cast<int>(Send(w, EM_GETLINECOUNT)) : 0;
}

// Lines are numbered from 0 and come back without their line break. An empty line, a line out of
// range and a dead control give the same empty string.
std::string Win32Backend::EditLine(NativeHandle edit, int line) {
    HWND w = LiveWindow(edit);
    if (w == nullptr || line < 0 || line >= static_cast<int>(Send(w, EM_GETLINECOUNT))) {
        return std::string();
    }
    const LRESULT first = Send(w, EM_LINEINDEX, static_cast<WPARAM>(line));
    if (first < 0) {
        return std::string();
    }
    const LRESULT length = Send(w, EM_LINELENGTH, static_cast<WPARAM>(first));
    if (length <= 0) {
        return std::string();
    }
    // EM_GETLINE takes the buffer size in its first WORD and adds no terminator.
    std::wstring buffer(static_cast<std::size_t>(std::max<LRESULT>(length, 1)) + 1, L'\0');
    buffer[0] = static_cast<wchar_t>(std::min<LRESULT>(length, 0xFFFF));
    const LRESULT copied = Send(w, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&buffer[0]));
    // Cutting to the copied count also removes the size word stored in the first unit if the
    // control copied nothing; otherwise it would be returned as a character.
    buffer.resize(static_cast<std::size_t>(std::max<LRESULT>(0, std::min(copied, length))));
    return WideToUtf8(buffer.c_str());
}

void Win32Backend::EditSetReadOnly(NativeHandle edit, bool readOnly) {
    if (HWND w = LiveWindow(edit)) {
        Send(w, EM_SETREADONLY, readOnly ? TRUE : FALSE);
    }
}

// The limit counts UTF-16 units, unlike the byte positions of the selection calls. Zero, and so a
// negative value too, selects the control's largest limit instead of forbidding input. The limit
// applies to what the user enters, not to text set by the program.
void Win32Backend::EditSetLimit(NativeHandle edit, int maxChars) {
    if (HWND w = LiveWindow(edit)) {
        Send(w, EM_SETLIMITTEXT, static_cast<WPARAM>(std::max(0, maxChars)));
    }
}

// ---- combo box and list box -----------------------------------------------------------

namespace {

// The messages of one item-list control class; the two classes have the same
// operations under different message numbers.
struct ItemMessages {
    UINT add;
    UINT insert;
    UINT remove;
    UINT reset;
    UINT count;
    // Asks for the selected index; the next member sets it.
    UINT selection;
    UINT select;
    // Gives the length without the terminator; ReadItemText sends it first to size the buffer for
    // the text message.
    UINT textLength;
    UINT text;
    UINT findExact;
};

// Both tables are filled by position, so their order must follow the members of ItemMessages. As
// the members share one type, two swapped entries would compile and send the wrong message.
constexpr ItemMessages kComboMessages{CB_ADDSTRING, CB_INSERTSTRING,   CB_DELETESTRING, CB_RESETCONTENT,
                                      CB_GETCOUNT,  CB_GETCURSEL,      CB_SETCURSEL,    CB_GETLBTEXTLEN,
                                      CB_GETLBTEXT, CB_FINDSTRINGEXACT};
constexpr ItemMessages kListBoxMessages{LB_ADDSTRING, LB_INSERTSTRING,   LB_DELETESTRING, LB_RESETCONTENT,
                                        LB_GETCOUNT,  LB_GETCURSEL,      LB_SETCURSEL,    LB_GETTEXTLEN,
                                        LB_GETTEXT,   LB_FINDSTRINGEXACT};

// A live combo or list box and its messages; window null for anything else.
struct ItemControl {
    // Callers test this before they use messages, which is null as well for other kinds of
    // control.
    HWND window = nullptr;
    const ItemMessages* messages = nullptr;
};

// Choosing by kind matters because message numbers below the common range belong to a class: a CB_
// number sent to a list box would not mean the same operation. A dead handle is reported as Label
// by KindOf and so ends in the default case.
ItemControl ItemControlOf(Win32Backend& backend, NativeHandle control) {
    switch (backend.KindOf(control)) {
        case ControlKind::ComboBox:
            return ItemControl{LiveWindow(control), &kComboMessages};
        case ControlKind::ListBox:
            return ItemControl{LiveWindow(control), &kListBoxMessages};
        default:
            return ItemControl{};
    }
}

}  // namespace

// Returns the index where the item landed. In a control with a sorting style that is its sorted
// place, otherwise the end.
int Win32Backend::ItemAdd(NativeHandle control, const std::string& text) {
    const ItemControl c = ItemControlOf(*this, control);
    return c.window ? IndexResult(Send(c.window, c.messages->add, 0, TextParam(Utf8ToWide(text)))) : -1;
}

int Win32Backend::ItemInsert(NativeHandle control, int index, const std::string& text) {
    const ItemControl c = ItemControlOf(*this, control);
    // Index -1 is let through because the insert messages take it as "append at the end". Unlike
    // ItemAdd, an insert does not sort, even in a control with a sorting style.
    if (c.window == nullptr || index < -1) {
        return -1;
    }
    return IndexResult(Send(c.window, c.messages->insert, static_cast<WPARAM>(index), TextParam(Utf8ToWide(text))));
}

// A successful result is the number of items left, not the index deleted: removing one of three
// items gives 2.
int Win32Backend::ItemDelete(NativeHandle control, int index) {
    const ItemControl c = ItemControlOf(*this, control);
    if (c.window == nullptr || index < 0) {
        return -1;
    }
    return IndexResult(Send(c.window, c.messages->remove, static_cast<WPARAM>(index)));
}

void Win32Backend::ItemReset(NativeHandle control) {
    const ItemControl c = ItemControlOf(*this, control);
    if (c.window != nullptr) {
        Send(c.window, c.messages->reset);
    }
}

int Win32Backend::ItemCount(NativeHandle control) {
    const ItemControl c = ItemControlOf(*this, control);
    return c.window ? IndexResult(Send(c.window, c.messages->count)) : -1;
}

// The target string is written only on success; on false it keeps its old content.
bool Win32Backend::ItemText(NativeHandle control, int index, std::string* text) {
    const ItemControl c = ItemControlOf(*this, control);
    return c.window != nullptr && ReadItemText(c.window, c.messages->textLength, c.messages->text, index, text);
}

int Win32Backend::ItemSelection(NativeHandle control) {
    const ItemControl c = ItemControlOf(*this, control);
    return c.window ? IndexResult(Send(c.window, c.messages->selection)) : -1;
}

int Win32Backend::ItemSelect(NativeHandle control, int index) {
    const ItemControl c = ItemControlOf(*this, control);
    if (c.window == nullptr) {
        return -1;
    }
    // With a failed count of -1, index >= count holds for index 0 and up, so the failure takes the
    // clearing branch too.
    const int count = IndexResult(Send(c.window, c.messages->count));
    if (index < 0 || index >= count) {
        // No item: the selection (and a combo's edit field) is cleared.
        Send(c.window, c.messages->select, static_cast<WPARAM>(-1));
        // The control answers a clearing request with its error code even when it worked, so that
        // result is not looked at.
        return -1;
    }
    return IndexResult(Send(c.window, c.messages->select, static_cast<WPARAM>(index)));
}

// The search begins after startAfter, wraps round to the top and ignores case; -1 searches from
// the first item. The whole item must match, not just its beginning.
int Win32Backend::ItemFindExact(NativeHandle control, int startAfter, const std::string& text) {
    const ItemControl c = ItemControlOf(*this, control);
    if (c.window == nullptr) {
        return -1;
    }
    return IndexResult(
        Send(c.window, c.messages->findExact, static_cast<WPARAM>(startAfter), TextParam(Utf8ToWide(text))));
}

int Win32Backend::ListBoxTopIndex(NativeHandle list) {
    const ItemControl c = ItemControlOf(*this, list);
    // Comparing the table's address tells a list box from a combo box, which ItemControlOf accepts
    // as well and which gets -1 here.
    return (c.window != nullptr && c.messages == &kListBoxMessages) ? IndexResult(Send(c.window, LB_GETTOPINDEX)) : -1;
}

// ---- list view ----------------------------------------------------------------------------

int Win32Backend::ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format, int width) {
    HWND w = LiveWindow(list);
    if (w == nullptr || column < 0) {
        return -1;
    }
    // A local copy that can be written to, because pszText is not a const pointer. It must stay
    // alive until the message returns; the other list view and tab calls follow the same pattern.
    std::wstring text = Utf8ToWide(heading);
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_TEXT;
    info.fmt = format;
    info.pszText = &text[0];
    // The width is marked valid only when one is given; with a negative width the control uses its
    // own default.
    if (width >= 0) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    return IndexResult(Send(w, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

bool Win32Backend::ReportSetColumnWidth(NativeHandle list, int column, int width) {
    HWND w = LiveWindow(list);
    if (w == nullptr || column < 0 || column >= ReportColumnCount(list)) {
        return false;
    }
    // A negative width becomes 0, so the control's special negative values for automatic sizing
    // are not available through this call.
    return Send(w, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(std::max(0, width), 0)) != FALSE;
}

int Win32Backend::ReportColumnWidth(NativeHandle list, int column) {
    HWND w = LiveWindow(list);
    if (w == nullptr || column < 0 || column >= ReportColumnCount(list)) {
        return 0;
    }
    return static_cast<int>(Send(w, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

// The list view has no count message for columns, so its header control is asked. A list without a
// header gives 0, which makes the column width calls refuse each index.
int Win32Backend::ReportColumnCount(NativeHandle list) {
    HWND w = LiveWindow(list);
    HWND header = w != nullptr ? reinterpret_cast<HWND>(Send(w, LVM_GETHEADER)) : nullptr;
    return header != nullptr ? std::max(0, static_cast<int>(Send(header, HDM_GETITEMCOUNT))) : 0;
}

int Win32Backend::ReportInsertItem(NativeHandle list, int index, const std::string& text) {
    HWND w = LiveWindow(list);
    if (w == nullptr || index < 0) {
        return -1;
    }
    std::wstring wide = Utf8ToWide(text);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // An index past the end appends: with 3 items, index 100 becomes 3. The returned index is the
    // control's and may differ in a sorted list.
    item.iItem = std::min(index, ReportItemCount(list));
    item.pszText = &wide[0];
    return IndexResult(Send(w, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

bool Win32Backend::ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text) {
    HWND w = LiveWindow(list);
    // Column 0 is the item's own text and exists even in a list without columns, hence the lower
    // bound of 1 on the column count.
    if (w == nullptr || item < 0 || item >= ReportItemCount(list) || subItem < 0 ||
        subItem >= std::max(1, ReportColumnCount(list))) {
        return false;
    }
    std::wstring wide = Utf8ToWide(text);
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = &wide[0];
    return Send(w, LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)) != FALSE;
}

std::string Win32Backend::ReportItemText(NativeHandle list, int item, int subItem) {
    HWND w = LiveWindow(list);
    if (w == nullptr || item < 0 || item >= ReportItemCount(list) || subItem < 0) {
        return std::string();
    }
    // The control copies at most the buffer; grow it until the text fits.
    for (std::size_t size = 256; size <= (1u << 20); size *= 4) {
        std::wstring buffer(size, L'\0');
        LVITEMW info{};
        info.iSubItem = subItem;
        info.pszText = &buffer[0];
        info.cchTextMax = static_cast<int>(size);
        const LRESULT copied = Send(w, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info));
        // A result of size - 1 may be a complete or a truncated text, so it counts as truncated.
        // With 256 units, 254 copied is accepted while 255 leads to another read with 1024.
        if (copied < static_cast<LRESULT>(size) - 1) {
            buffer.resize(static_cast<std::size_t>(std::max<LRESULT>(0, copied)));
            return WideToUtf8(buffer.c_str());
        }
    }
    return std::string();
}

bool Win32Backend::ReportDeleteItem(NativeHandle list, int item) {
    HWND w = LiveWindow(list);
    if (w == nullptr || item < 0) {
        return false;
    }
    return Send(w, LVM_DELETEITEM, static_cast<WPARAM>(item)) != FALSE;
}

bool Win32Backend::ReportDeleteAll(NativeHandle list) {
    HWND w = LiveWindow(list);
    return w != nullptr && Send(w, LVM_DELETEALLITEMS) != FALSE;
}

int Win32Backend::ReportItemCount(NativeHandle list) {
    HWND w = LiveWindow(list);
    return w != nullptr ? std::max(0, static_cast<int>(Send(w, LVM_GETITEMCOUNT))) : 0;
}

// ---- tab control -----------------------------------------------------------------------------

int Win32Backend::TabInsert(NativeHandle tab, int index, const std::string& text) {
    HWND w = LiveWindow(tab);
    if (w == nullptr || index < 0) {
        return -1;
    }
    // Must be asked before the insertion, after which the count is no longer 0.
    const bool first = TabCount(tab) == 0;
    std::wstring wide = Utf8ToWide(text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = &wide[0];
    const int at = IndexResult(Send(w, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    // The first tab of an empty control is the selected one.
    if (at >= 0 && first && Send(w, TCM_GETCURSEL) < 0) {
        Send(w, TCM_SETCURSEL, 0);
    }
    return at;
}

int Win32Backend::TabCount(NativeHandle tab) {
    HWND w = LiveWindow(tab);
    return w != nullptr ? std::max(0, static_cast<int>(Send(w, TCM_GETITEMCOUNT))) : 0;
}

int Win32Backend::TabSelection(NativeHandle tab) {
    HWND w = LiveWindow(tab);
    return w != nullptr ? IndexResult(Send(w, TCM_GETCURSEL)) : -1;
}

// On success the result is the tab selected before, not the new one, so -1 can also mean that no
// tab was selected. The control sends no selection notification for this change.
int Win32Backend::TabSelect(NativeHandle tab, int index) {
    HWND w = LiveWindow(tab);
    if (w == nullptr || index < 0 || index >= TabCount(tab)) {
        return -1;
    }
    return IndexResult(Send(w, TCM_SETCURSEL, static_cast<WPARAM>(index)));
}

bool Win32Backend::TabItemRect(NativeHandle tab, int index, PixelRect* rect) {
    HWND w = LiveWindow(tab);
    if (w == nullptr || rect == nullptr || index < 0 || index >= TabCount(tab)) {
        return false;
    }
    RECT r{};
    if (Send(w, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) == FALSE) {
        return false;
    }
    *rect = PixelRect{r.left, r.top, r.right, r.bottom};
    return true;
}

// Returns the previous size, which the control packs as width in the low word and height in the
// high word.
PixelSize Win32Backend::TabSetItemSize(NativeHandle tab, PixelSize size) {
    HWND w = LiveWindow(tab);
    if (w == nullptr) {
        return PixelSize{};
    }
    const LRESULT previous =
        Send(w, TCM_SETITEMSIZE, 0, MAKELPARAM(std::max(0, size.cx) & 0xFFFF, std::max(0, size.cy) & 0xFFFF));
    return PixelSize{static_cast<int>(LOWORD(previous)), static_cast<int>(HIWORD(previous))};
}

// With larger set, the rectangle is taken as a display area and grown to the window that would
// hold it, tabs included; otherwise a window rectangle is shrunk to its display area. It is
// changed in place.
void Win32Backend::TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect) {
    HWND w = LiveWindow(tab);
    if (w == nullptr || rect == nullptr) {
        return;
    }
    RECT r{rect->left, rect->top, rect->right, rect->bottom};
    Send(w, TCM_ADJUSTRECT, larger ? TRUE : FALSE, reinterpret_cast<LPARAM>(&r));
    *rect = PixelRect{r.left, r.top, r.right, r.bottom};
}

// ---- IP address control -----------------------------------------------------------------------

void Win32Backend::IpSetAddress(NativeHandle ip, std::uint32_t address) {
    if (HWND w = LiveWindow(ip)) {
        Send(w, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
    }
}

int Win32Backend::IpAddress(NativeHandle ip, std::uint32_t* address) {
    if (address != nullptr) {
        *address = 0;
    }
    HWND w = LiveWindow(ip);
    if (w == nullptr) {
        return 0;
    }
    DWORD value = 0;
    const int filled = static_cast<int>(Send(w, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value)));
    if (address != nullptr) {
        *address = value;
    }
    return std::max(0, filled);
}

void Win32Backend::IpClear(NativeHandle ip) {
    if (HWND w = LiveWindow(ip)) {
        Send(w, IPM_CLEARADDRESS);
    }
}

// A control that is not live counts as blank.
bool Win32Backend::IpIsBlank(NativeHandle ip) {
    HWND w = LiveWindow(ip);
    return w == nullptr || Send(w, IPM_ISBLANK) != FALSE;
}

// ---- progress bar -----------------------------------------------------------------------------

void Win32Backend::ProgressSetRange(NativeHandle bar, int lower, int upper) {
    if (HWND w = LiveWindow(bar)) {
        Send(w, PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
    }
}

// Returns the lower limit in the first member and the upper in the second. The message fills both
// into PBRANGE; its own result carries just one of them.
PixelPoint Win32Backend::ProgressRange(NativeHandle bar) {
    HWND w = LiveWindow(bar);
    if (w == nullptr) {
        return PixelPoint{};
    }
    PBRANGE range{};
    Send(w, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    return PixelPoint{range.iLow, range.iHigh};
}

// Returns the position before the change, not the new one.
int Win32Backend::ProgressSetPos(NativeHandle bar, int pos) {
    HWND w = LiveWindow(bar);
    return w != nullptr ? static_cast<int>(Send(w, PBM_SETPOS, static_cast<WPARAM>(pos))) : 0;
}

int Win32Backend::ProgressPos(NativeHandle bar) {
    HWND w = LiveWindow(bar);
    return w != nullptr ? static_cast<int>(Send(w, PBM_GETPOS)) : 0;
}

}  // namespace win32
}  // namespace dlgkit
