// The CAN utility's receive log as the program itself reads it, for tests
// on the headless backend.
#pragma once

#include "dialog_kit/dialog_kit.h"
#include "resource.h"

#include <string>
#include <vector>

namespace can_utility_test {

// The receive log's lines, oldest first. Call it on the UI thread (inside a
// PumpUntil condition), where the log cannot change while it is read.
inline std::vector<std::string> LogOnUiThread() {
    std::vector<std::string> lines;
    CWnd* main = AfxGetMainWnd();
    if (main == nullptr) {
        return lines;
    }
    auto* log = static_cast<CListBox*>(main->GetDlgItem(IDC_LIST_RECEIVE_LOG));
    for (int i = 0; log != nullptr && i < log->GetCount(); ++i) {
        CString text;
        log->GetText(i, text);
        lines.push_back(text.str());
    }
    return lines;
}

}  // namespace can_utility_test
