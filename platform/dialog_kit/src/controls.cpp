/*
 * Implements the control classes as thin wrappers that pass their calls to the current backend
 * together with their native handle. Items, text, selections and positions live in the backend's
 * control; among the members used here only the progress bar's step is held in the object. Live is
 * the common gate: without a backend or a handle a setter does nothing and a getter gives its
 * class's fallback value. A control must therefore be attached to a native one, as DDX_Control
 * does, before calls have an effect. CreateControlObject picks the class that fits a template's
 * control kind.
 */
#include "dialog_kit/controls.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Gives the backend only when the handle is set too, so one null test in the caller covers both.
// It does not ask whether the native control still exists.
dlgkit::Backend* Live(dlgkit::NativeHandle native) {
    dlgkit::Backend* backend = dlgkit::GetBackend();
    return (backend != nullptr && native != nullptr) ? backend : nullptr;
}

std::string Str(LPCTSTR text) {
    return text ? std::string(text) : std::string();
}

// Text of item `index` of a combo or list box; none when there is no such item.
std::optional<std::string> ItemTextOf(dlgkit::NativeHandle native, int index) {
    auto* b = Live(native);
    std::string text;
    // nullopt keeps a missing item apart from an item whose text is empty.
    if (b == nullptr || !b->ItemText(native, index, &text)) {
        return std::nullopt;
    }
    return text;
}

// Copies an item's text and its terminator into `buffer`, which must hold
// them (as CB_GETLBTEXT and LB_GETTEXT do); returns the bytes of text or
// `error`.
int CopyItemText(dlgkit::NativeHandle native, int index, LPTSTR buffer, int error) {
    const std::optional<std::string> text = ItemTextOf(native, index);
    if (!text || buffer == nullptr) {
        return error;
    }
    // The extra byte is the terminator, which the returned length leaves out: "abc" writes 4 bytes
    // and returns 3.
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return static_cast<int>(text->size());
}

// The length leaves out the terminator, so a buffer for CopyItemText needs one byte more.
int ItemTextLength(dlgkit::NativeHandle native, int index, int error) {
    const std::optional<std::string> text = ItemTextOf(native, index);
    return text ? static_cast<int>(text->size()) : error;
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

std::unique_ptr<CWnd> CreateControlObject(dlgkit::ControlKind kind) {
    using dlgkit::ControlKind;
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Icon:
            return std::make_unique<CStatic>();
        // A group box shares the button class, as it does in Win32, where it is a button style.
        case ControlKind::GroupBox:
        case ControlKind::Button:
            return std::make_unique<CButton>();
        case ControlKind::Edit:
            return std::make_unique<CEdit>();
        case ControlKind::ComboBox:
            return std::make_unique<CComboBox>();
        case ControlKind::ListBox:
            return std::make_unique<CListBox>();
        case ControlKind::ListView:
            return std::make_unique<CListCtrl>();
        case ControlKind::Tab:
            return std::make_unique<CTabCtrl>();
        case ControlKind::IpAddress:
            return std::make_unique<CIPAddressCtrl>();
        case ControlKind::Progress:
            return std::make_unique<CProgressCtrl>();
    }
    // Reached for a value that none of the cases names; the caller still gets a usable window
    // object rather than null.
    return std::make_unique<CWnd>();
}

// ---- CEdit ---------------------------------------------------------------------

void CEdit::SetSel(int startChar, int endChar, BOOL) {
    if (auto* b = Live(native_)) {
        b->EditSetSelection(native_, startChar, endChar);
    }
}

void CEdit::GetSel(int& startChar, int& endChar) const {
    // Set first, so that the caller reads 0, 0 when there is no live control.
    startChar = endChar = 0;
    if (auto* b = Live(native_)) {
        // The point is just a pair of numbers here: x is the start of the selection and y its end.
        const dlgkit::PixelPoint sel = b->EditSelection(native_);
        startChar = sel.x;
        endChar = sel.y;
    }
}

void CEdit::ReplaceSel(LPCTSTR newText, BOOL) {
    if (auto* b = Live(native_)) {
        // Str turns a null text into an empty one, so the backend is given a string in either
        // case.
        b->EditReplaceSelection(native_, Str(newText));
    }
}

int CEdit::GetLineCount() const {
    auto* b = Live(native_);
    return b ? b->EditLineCount(native_) : 0;
}

int CEdit::GetLine(int index, LPTSTR buffer, int maxLength) const {
    auto* b = Live(native_);
    if (b == nullptr || buffer == nullptr || maxLength <= 0) {
        return 0;
    }
    const std::string line = b->EditLine(native_, index);
    // Cuts the line to the buffer and adds no terminator, so the caller must use the returned
    // count. A line of 10 bytes with maxLength 4 copies 4 and returns 4.
    const std::size_t count = std::min(line.size(), static_cast<std::size_t>(maxLength));
    std::memcpy(buffer, line.data(), count);
    return static_cast<int>(count);
}

CString CEdit::GetLineText(int index) const {
    auto* b = Live(native_);
    return b ? CString(b->EditLine(native_, index)) : CString();
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    auto* b = Live(native_);
    if (b == nullptr) {
        return FALSE;
    }
    // Any nonzero BOOL counts as true, not just TRUE.
    b->EditSetReadOnly(native_, readOnly != FALSE);
    // TRUE says that the request was passed on to a live control.
    return TRUE;
}

void CEdit::SetLimitText(UINT maxChars) {
    if (auto* b = Live(native_)) {
        b->EditSetLimit(native_, static_cast<int>(maxChars));
    }
}

// ---- CComboBox -------------------------------------------------------------------

int CComboBox::AddString(LPCTSTR text) {
    auto* b = Live(native_);
    // CB_ERR stands for a missing control; otherwise the backend's result is returned unchanged,
    // as in the other item methods.
    return b ? b->ItemAdd(native_, Str(text)) : CB_ERR;
}

int CComboBox::InsertString(int index, LPCTSTR text) {
    auto* b = Live(native_);
    return b ? b->ItemInsert(native_, index, Str(text)) : CB_ERR;
}

int CComboBox::DeleteString(UINT index) {
    auto* b = Live(native_);
    return b ? b->ItemDelete(native_, static_cast<int>(index)) : CB_ERR;
}

void CComboBox::ResetContent() {
    if (auto* b = Live(native_)) {
        b->ItemReset(native_);
    }
}

int CComboBox::GetCount() const {
    auto* b = Live(native_);
    // A missing control gives CB_ERR, not 0, so a caller that loops up to the count or subtracts
    // from it must allow for a negative value.
    return b ? b->ItemCount(native_) : CB_ERR;
}

int CComboBox::GetCurSel() const {
    auto* b = Live(native_);
    return b ? b->ItemSelection(native_) : CB_ERR;
}

int CComboBox::SetCurSel(int select) {
    auto* b = Live(native_);
    return b ? b->ItemSelect(native_, select) : CB_ERR;
}

int CComboBox::GetLBText(int index, LPTSTR buffer) const {
    return CopyItemText(native_, index, buffer, CB_ERR);
}

void CComboBox::GetLBText(int index, CString& text) const {
    // A missing item gives an empty string, just as an empty item does. GetLBTextLen tells them
    // apart, since it returns CB_ERR for the missing one.
    text = CString(ItemTextOf(native_, index).value_or(std::string()));
}

int CComboBox::GetLBTextLen(int index) const {
    return ItemTextLength(native_, index, CB_ERR);
}

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
    auto* b = Live(native_);
    return b ? b->ItemFindExact(native_, startAfter, Str(text)) : CB_ERR;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
    // Matches by the same rule as FindStringExact. When nothing is found the current selection is
    // left alone; otherwise the result is that of SetCurSel.
    const int found = FindStringExact(startAfter, text);
    return found == CB_ERR ? CB_ERR : SetCurSel(found);
}

// ---- CListBox --------------------------------------------------------------------

int CListBox::AddString(LPCTSTR text) {
    auto* b = Live(native_);
    // The list box uses the same backend item calls as the combo box and differs in its error
    // value, LB_ERR.
    return b ? b->ItemAdd(native_, Str(text)) : LB_ERR;
}

int CListBox::InsertString(int index, LPCTSTR text) {
    auto* b = Live(native_);
    return b ? b->ItemInsert(native_, index, Str(text)) : LB_ERR;
}

int CListBox::DeleteString(UINT index) {
    auto* b = Live(native_);
    return b ? b->ItemDelete(native_, static_cast<int>(index)) : LB_ERR;
}

void CListBox::ResetContent() {
    if (auto* b = Live(native_)) {
        b->ItemReset(native_);
    }
}

int CListBox::GetCount() const {
    auto* b = Live(native_);
    return b ? b->ItemCount(native_) : LB_ERR;
}

int CListBox::GetText(int index, LPTSTR buffer) const {
    // The buffer's size is not known here; the caller must have made room for GetTextLen plus the
    // terminator.
    return CopyItemText(native_, index, buffer, LB_ERR);
}

void CListBox::GetText(int index, CString& text) const {
    // As with the combo box, no error is reported: a missing item leaves the caller's string
    // empty.
    text = CString(ItemTextOf(native_, index).value_or(std::string()));
}

int CListBox::GetTextLen(int index) const {
    return ItemTextLength(native_, index, LB_ERR);
}

int CListBox::GetCurSel() const {
    auto* b = Live(native_);
    return b ? b->ItemSelection(native_) : LB_ERR;
}

int CListBox::SetCurSel(int select) {
    auto* b = Live(native_);
    return b ? b->ItemSelect(native_, select) : LB_ERR;
}

int CListBox::GetTopIndex() const {
    auto* b = Live(native_);
    return b ? b->ListBoxTopIndex(native_) : LB_ERR;
}

// ---- CListCtrl -------------------------------------------------------------------

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int) {
    auto* b = Live(native_);
    // The last parameter is accepted but not used. A missing control gives -1, which cannot be
    // mistaken for a column index.
    return b ? b->ReportInsertColumn(native_, column, Str(heading), format, width) : -1;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    auto* b = Live(native_);
    // The null test must come first, since && then skips the call when there is no live control.
    return (b && b->ReportSetColumnWidth(native_, column, width)) ? TRUE : FALSE;
}

int CListCtrl::GetColumnWidth(int column) const {
    auto* b = Live(native_);
    return b ? b->ReportColumnWidth(native_, column) : 0;
}

int CListCtrl::GetColumnCount() const {
    auto* b = Live(native_);
    return b ? b->ReportColumnCount(native_) : 0;
}

int CListCtrl::InsertItem(int item, LPCTSTR text) {
    auto* b = Live(native_);
    // The backend's return value is the one to use for later calls on the row, rather than the
    // position asked for.
    return b ? b->ReportInsertItem(native_, item, Str(text)) : -1;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
    auto* b = Live(native_);
    return (b && b->ReportSetItemText(native_, item, subItem, Str(text))) ? TRUE : FALSE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
    auto* b = Live(native_);
    return b ? CString(b->ReportItemText(native_, item, subItem)) : CString();
}

BOOL CListCtrl::DeleteItem(int item) {
    auto* b = Live(native_);
    return (b && b->ReportDeleteItem(native_, item)) ? TRUE : FALSE;
}

BOOL CListCtrl::DeleteAllItems() {
    auto* b = Live(native_);
    return (b && b->ReportDeleteAll(native_)) ? TRUE : FALSE;
}

int CListCtrl::GetItemCount() const {
    auto* b = Live(native_);
    // Counts fall back to 0 here, unlike the combo and list box, so a loop over the rows simply
    // does not run.
    return b ? b->ReportItemCount(native_) : 0;
}

// ---- CTabCtrl --------------------------------------------------------------------

LONG CTabCtrl::InsertItem(int item, LPCTSTR text) {
    auto* b = Live(native_);
    return b ? b->TabInsert(native_, item, Str(text)) : -1;
}

int CTabCtrl::GetItemCount() const {
    auto* b = Live(native_);
    return b ? b->TabCount(native_) : 0;
}

int CTabCtrl::GetCurSel() const {
    auto* b = Live(native_);
    // -1 rather than 0, because 0 is the index of the first tab.
    return b ? b->TabSelection(native_) : -1;
}

int CTabCtrl::SetCurSel(int item) {
    auto* b = Live(native_);
    return b ? b->TabSelect(native_, item) : -1;
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect) const {
    auto* b = Live(native_);
    dlgkit::PixelRect r;
    // The caller's rectangle is written only after the backend has succeeded; on FALSE it keeps
    // its old contents.
    if (b == nullptr || rect == nullptr || !b->TabItemRect(native_, item, &r)) {
        return FALSE;
    }
    *rect = RECT{r.left, r.top, r.right, r.bottom};
    return TRUE;
}

CSize CTabCtrl::SetItemSize(CSize size) {
    auto* b = Live(native_);
    if (b == nullptr) {
        return CSize();
    }
    // The backend hands back the size that was in force before, which lets a caller restore it
    // later.
    const dlgkit::PixelSize previous = b->TabSetItemSize(native_, dlgkit::PixelSize{size.cx, size.cy});
    return CSize(previous.cx, previous.cy);
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
    auto* b = Live(native_);
    if (b == nullptr || rect == nullptr) {
        return;
    }
    // The rectangle goes both in and out: a copy is adjusted in the backend's own type and then
    // written back over the caller's.
    dlgkit::PixelRect r{rect->left, rect->top, rect->right, rect->bottom};
    b->TabAdjustRect(native_, larger != FALSE, &r);
    *rect = RECT{r.left, r.top, r.right, r.bottom};
}

// ---- CIPAddressCtrl --------------------------------------------------------------

int CIPAddressCtrl::GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const {
    DWORD address = 0;
    const int filled = GetAddress(address);
    // The first field is the top byte: 0xC0A80001 splits into 192, 168, 0 and 1. Each cast keeps
    // the lowest 8 bits of the shifted value.
    field0 = static_cast<BYTE>(address >> 24);
    field1 = static_cast<BYTE>(address >> 16);
    field2 = static_cast<BYTE>(address >> 8);
    field3 = static_cast<BYTE>(address);
    return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& address) const {
    // Cleared first, so that without a live control the address is 0 and, through the overload
    // above, the four fields are too.
    address = 0;
    auto* b = Live(native_);
    if (b == nullptr) {
        return 0;
    }
    // The backend writes through a pointer to std::uint32_t, so a variable of that very type is
    // used and then converted to DWORD.
    std::uint32_t value = 0;
    const int filled = b->IpAddress(native_, &value);
    address = value;
    return filled;
}

void CIPAddressCtrl::SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3) {
    // The fields are widened before the shift. A BYTE would otherwise be promoted to int, and 192
    // << 24 does not fit in a 32-bit signed int.
    SetAddress((static_cast<DWORD>(field0) << 24) | (static_cast<DWORD>(field1) << 16) |
               (static_cast<DWORD>(field2) << 8) | field3);
}

void CIPAddressCtrl::SetAddress(DWORD address) {
    if (auto* b = Live(native_)) {
        b->IpSetAddress(native_, address);
    }
}

void CIPAddressCtrl::ClearAddress() {
    if (auto* b = Live(native_)) {
        b->IpClear(native_);
    }
}

BOOL CIPAddressCtrl::IsBlank() const {
    auto* b = Live(native_);
    // A control that is not there counts as blank, which agrees with GetAddress reporting 0 filled
    // fields.
    return (b == nullptr || b->IpIsBlank(native_)) ? TRUE : FALSE;
}

// ---- CProgressCtrl ---------------------------------------------------------------

void CProgressCtrl::SetRange(short lower, short upper) {
    SetRange32(lower, upper);
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* b = Live(native_)) {
        b->ProgressSetRange(native_, lower, upper);
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = upper = 0;
    if (auto* b = Live(native_)) {
        // Again a point used as a pair: x is the lower end and y the upper.
        const dlgkit::PixelPoint range = b->ProgressRange(native_);
        lower = range.x;
        upper = range.y;
    }
}

int CProgressCtrl::SetPos(int pos) {
    auto* b = Live(native_);
    return b ? b->ProgressSetPos(native_, pos) : 0;
}

int CProgressCtrl::GetPos() const {
    auto* b = Live(native_);
    return b ? b->ProgressPos(native_) : 0;
}

int CProgressCtrl::SetStep(int step) {
    // The step belongs to this object and not to the backend, so it can be set before the control
    // is attached.
    const int previous = step_;
    step_ = step;
    return previous;
}

int CProgressCtrl::StepIt() {
    // The bar wraps to its lower end when a step passes the upper end.
    int lower = 0;
    int upper = 0;
    GetRange(lower, upper);
    // Nothing is stored here: the position is read back from the backend for each step, so a
    // SetPos in between is taken into account.
    int next = GetPos() + step_;
    // With a range of 10 to 50, a position of 48 and a step of 5, next is 53 and becomes 10 + 3 =
    // 13. Landing exactly on 50 does not wrap, and there is no matching test for the lower end.
    if (next > upper) {
        next = lower + (next - upper);
    }
    return SetPos(next);
}
