// A read routine as data: one library call that delivers up to four 32-bit
// out values, and the boxes that show them. Every such routine has one shape
// (call; on 1 each box shows its value as text, otherwise each box shows the
// failure text), so the pages list their reads in tables of these and run
// them with ShowValueRead.
#pragma once

#include "dialog_kit/dialog_kit.h"
#include "page_support.h"

#include <cstdint>
#include <vector>

// Most library getters deliver one to four out values.
constexpr int kMaxReadValues = 4;

struct ValueBox {
    int boxId;
    int valueIndex;                       // the out value the box shows
    CString (*text)(std::int32_t value);  // how the box shows it
};

struct ValueRead {
    // The library call, handed zeroed out values in the order of the call's
    // arguments; its result is 1 on success.
    std::int32_t (*call)(std::int32_t* values);
    std::vector<ValueBox> boxes;  // none: the value is read but not shown
    const char* failureText = kReadFailureText;
};

// Runs `read` and shows its outcome in `page`'s boxes; out values are looked
// at only after success.
void ShowValueRead(CWnd& page, const ValueRead& read);
