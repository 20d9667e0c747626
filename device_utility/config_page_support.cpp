/*
 * Turns codes into texts, fills combo boxes in a fixed order and estimates label widths, keeping
 * no state between calls.
 */
#include "config_page_support.h"

const char* CodeText(std::int32_t code, std::initializer_list<const char*> texts)
{
    // With three texts, code 2 gives the last one; 3 and -1 give the fallback.
    if (code < 0 || static_cast<std::size_t>(code) >= texts.size()) {
        return kUndefinedText;
    }
    return texts.begin()[code];
}

void FillComboBox(CComboBox& combo, std::initializer_list<const char*> items, int selection)
{
    combo.ResetContent();
    int position = 0;
    for (const char* item : items) {
        combo.InsertString(position++, item);
    }
    combo.SetCurSel(selection);
}

void FillNumberComboBox(CComboBox& combo, int first, int last, int selection)
{
    combo.ResetContent();
    for (int number = first; number <= last; ++number) {
        CString text;
        text.Format("%d", number);
        // Positions count from 0 whatever `first` is: for 3..255, number 10 lands at position 7,
        // and `selection` is such a position, not a number.
        combo.InsertString(number - first, text);
    }
    combo.SetCurSel(selection);
}

int EstimatedTextWidth(const char* text)
{
    int halfUnits = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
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
    // Only 'w' adds an odd count, so halves round up: "w" has 11 half units and gives 6.
    return (halfUnits + 1) / 2;
}
