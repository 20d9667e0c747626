// The one routine of the table-driven reads; see value_read.h.
#include "value_read.h"

void ShowValueRead(CWnd& page, const ValueRead& read) {
    std::int32_t values[kMaxReadValues] = {};
    const bool ok = read.call(values) == 1;
    for (const ValueBox& box : read.boxes) {
        page.SetDlgItemText(box.boxId, ok ? box.text(values[box.valueIndex]) : CString(read.failureText));
    }
}
