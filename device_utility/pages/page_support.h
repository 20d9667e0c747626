// What the pages share: the texts shown for reported codes, combo box
// filling, list view columns and the frame and control styles of a page's
// layout.
#pragma once

#include "dialog_kit/dialog_kit.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

// ---- texts of reported values ----------------------------------------------

// Shown for a value outside a table of listed codes.
constexpr const char* kUndefinedText = "Undefined";
// Shown in a box whose library call did not succeed.
constexpr const char* kReadFailureText = "?";

// texts[code] for a code listed in `texts` (0, 1, 2, ...), "Undefined" otherwise.
const char* CodeText(std::int32_t code, std::initializer_list<const char*> texts);

// A switch or reader state: "Disable", "Enable", "Undefined" for the rest.
const char* SwitchStateText(std::int32_t state);

// ---- combo boxes ---------------------------------------------------------------

// Empties a combo box, inserts `items` at positions 0, 1, 2, ... (explicit
// positions, so that a sorted combo keeps this order) and selects `selection`.
void FillComboBox(CComboBox& combo, std::initializer_list<const char*> items, int selection);
void FillComboBox(CComboBox& combo, const std::vector<CString>& items, int selection);

// Likewise with the numbers first..last, each written with `format`.
void FillNumberComboBox(CComboBox& combo, int first, int last, int selection, const char* format = "%d");

// Likewise with the texts of a table of choices (anything with a `text`
// member, UTF-8 or UTF-16), in table order.
inline CString ItemText(const char* text) {
    return CString(text);
}
inline CString ItemText(const char16_t* text) {
    return CString::FromUtf16(text);
}
template <typename Choices>
void FillChoiceComboBox(CComboBox& combo, const Choices& choices, int selection) {
    std::vector<CString> items;
    for (const auto& choice : choices) {
        items.push_back(ItemText(choice.text));
    }
    FillComboBox(combo, items, selection);
}

// ---- list views ----------------------------------------------------------------

struct ListColumn {
    const char* heading;
    int width;
};

// Empties a report list view and gives it these left-aligned columns.
void SetUpListColumns(CListCtrl& list, std::initializer_list<ListColumn> columns);

// ---- page layouts --------------------------------------------------------------

// A page's dialog template: a child dialog filling the main window's tab
// area, in the 8-point dialog font.
dlgkit::DialogTemplate PageTemplate(int templateId, std::vector<dlgkit::ControlTemplate> controls);

// Control styles the page layouts share.
constexpr dlgkit::Style kReadOnlyBoxStyle =
    dlgkit::Style::ReadOnly | dlgkit::Style::AutoHScroll | dlgkit::Style::Border;
constexpr dlgkit::Style kEditBoxStyle = dlgkit::Style::AutoHScroll | dlgkit::Style::Border | dlgkit::Style::TabStop;
// Editable drop-down; the pages insert items at explicit positions, so the
// sort style never reorders them.
constexpr dlgkit::Style kComboBoxStyle =
    dlgkit::Style::DropDown | dlgkit::Style::Sort | dlgkit::Style::VScroll | dlgkit::Style::TabStop;
constexpr dlgkit::Style kListViewStyle =
    dlgkit::Style::ReportView | dlgkit::Style::AlignLeft | dlgkit::Style::Border | dlgkit::Style::TabStop;

// Names for screen readers: a setting's read-only box is named by its
// label, the control that takes the value to set by the label and "to set".
inline dlgkit::ControlTemplate ToSet(dlgkit::ControlTemplate control) {
    return dlgkit::WithNameDetail(std::move(control), "to set");
}

// Estimated width of `text` in the 8-point dialog font, in dialog units:
// wide capitals, narrow punctuation, everything else in between.
int EstimatedTextWidth(const char* text);

// A static text label ending just left of a control at (x, y) in dialog
// units, right-aligned so that it hugs its control whatever its font. It
// reaches left for its text plus a margin (fonts differ between systems),
// but not beyond `leftLimit`.
inline dlgkit::ControlTemplate LabelLeftOf(const char* text, int controlX, int controlY, int leftLimit = 4) {
    const int wanted = EstimatedTextWidth(text) + 12;
    const int right = controlX - 2;
    const int left = right - wanted < leftLimit ? leftLimit : right - wanted;
    return {
        dlgkit::ControlKind::Label, IDC_STATIC, text, {left, controlY + 3, right - left, 8}, dlgkit::Style::RightText};
}
