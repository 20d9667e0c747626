#include "config_page_support.h"

const char* CodeText(std::int32_t code, std::initializer_list<const char*> texts)
{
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
        combo.InsertString(number - first, text);
    }
    combo.SetCurSel(selection);
}
