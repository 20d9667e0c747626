// The shared page helpers; see page_support.h.
#include "page_support.h"

#include <utility>

const char* CodeText(std::int32_t code, std::initializer_list<const char*> texts) {
    // With two texts, codes 0 and 1 select one while -1 and 2 give kUndefinedText; an empty list
    // gives it for every code.
    if (code < 0 || static_cast<std::size_t>(code) >= texts.size()) {
        return kUndefinedText;
    }
    // An initializer_list has no operator[], so the index goes through its begin pointer.
    return texts.begin()[code];
}

const char* SwitchStateText(std::int32_t state) {
    return CodeText(state, {"Disable", "Enable"});
}

void FillComboBox(CComboBox& combo, std::initializer_list<const char*> items, int selection) {
    combo.ResetContent();
    int position = 0;
    for (const char* item : items) {
        combo.InsertString(position++, item);
    }
    combo.SetCurSel(selection);
}

void FillComboBox(CComboBox& combo, const std::vector<CString>& items, int selection) {
    combo.ResetContent();
    int position = 0;
    for (const CString& item : items) {
        combo.InsertString(position++, item);
    }
    combo.SetCurSel(selection);
}

// `format` must take exactly one int. If `first` is greater than `last`, the combo is left empty.
void FillNumberComboBox(CComboBox& combo, int first, int last, int selection, const char* format) {
    combo.ResetContent();
    for (int number = first; number <= last; ++number) {
        CString text;
        text.Format(format, number);
        // Positions count from 0 whatever `first` is: in 5..8, the number 7 goes to position 2.
        // `selection` is such a position too, not one of the numbers.
        combo.InsertString(number - first, text);
    }
    combo.SetCurSel(selection);
}

// Every column is inserted before any width is set, as the pages always did.
void SetUpListColumns(CListCtrl& list, std::initializer_list<ListColumn> columns) {
    // This removes rows, not columns, so the list is expected to have no columns yet.
    list.DeleteAllItems();
    int column = 0;
    for (const ListColumn& c : columns) {
        list.InsertColumn(column++, c.heading, LVCFMT_LEFT);
    }
    column = 0;
    for (const ListColumn& c : columns) {
        list.SetColumnWidth(column++, c.width);
    }
}

dlgkit::DialogTemplate PageTemplate(int templateId, std::vector<dlgkit::ControlTemplate> controls) {
    return {templateId, "", 466, 235, dlgkit::DialogStyle::Child, "MS Shell Dlg", 8, std::move(controls)};
}

// Sums in half units so that the 5.5 units of a 'w' stay an integer, and rounds up at the end:
// "Two" is 10 + 11 + 8 = 29 halves, which gives 15. Bytes of a multi-byte character count 8 each.
int EstimatedTextWidth(const char* text) {
    int halfUnits = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        // 'W' and 'M' must be tested before the A to Z range, which would otherwise take them at
        // 10.
        if (c == 'W') {
            halfUnits += 14;
        } else if (c == 'M' || c == 'm') {
            halfUnits += 12;
        } else if (c == 'w') {
            halfUnits += 11;
        } else if (c >= 'A' && c <= 'Z') {
            halfUnits += 10;
        } else if (c == 'i' || c == 'l' || c == 'j' || c == ' ' || c == ':' || c == '.') {
            halfUnits += 4;
        } else if (c == 'f' || c == 't' || c == 'r' || c == '-' || c == '(' || c == ')' || c == '/') {
            halfUnits += 6;
        } else {
            halfUnits += 8;
        }
    }
    return (halfUnits + 1) / 2;
}
