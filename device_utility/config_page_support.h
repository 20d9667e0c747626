// Small pieces the Config 1 and Config 2 pages share: code-to-text tables,
// combo filling, and label placement in their layouts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "dialog_kit/dialog_kit.h"

// Text shown for a value outside a table of listed codes.
constexpr const char* kUndefinedText = "Undefined";

// texts[code] for a code listed in `texts` (0, 1, 2, ...), "Undefined" otherwise.
const char* CodeText(std::int32_t code, std::initializer_list<const char*> texts);

// Empties a combo box, inserts `items` at positions 0, 1, 2, ... (explicit
// positions, so that a sorted combo keeps this order) and selects `selection`.
void FillComboBox(CComboBox& combo, std::initializer_list<const char*> items, int selection);
// Likewise with the numbers first..last as plain decimal text.
void FillNumberComboBox(CComboBox& combo, int first, int last, int selection);

// Estimated width of `text` in the 8-point dialog font, in dialog units:
// wide capitals, narrow punctuation, everything else in between.
int EstimatedTextWidth(const char* text);

// A static text label ending just left of a control at (x, y) in dialog
// units, right-aligned so that it hugs its control whatever its font. It
// reaches left for its text plus a margin (fonts differ between systems),
// but not beyond `leftLimit`.
inline dlgkit::ControlTemplate LabelLeftOf(const char* text, int controlX, int controlY, int leftLimit = 4)
{
    const int wanted = EstimatedTextWidth(text) + 12;
    const int right = controlX - 2;
    const int left = right - wanted < leftLimit ? leftLimit : right - wanted;
    return {dlgkit::ControlKind::Label, IDC_STATIC, text, {left, controlY + 3, right - left, 8},
            dlgkit::Style::RightText};
}
