/*
 * Holds the strings of a list along with one selected index, where -1 means none. Add asks
 * AddPosition for a place and hands it to Insert; Insert and Delete shift the selection so that it
 * stays on the same item. Stored text passes through SanitizeUtf8, while ordering and searching
 * ignore case for ASCII letters alone.
 */
#include "dialog_kit/item_list.h"

#include "dialog_kit/text_encoding.h"

#include <algorithm>

namespace dlgkit {
namespace {

int ToLowerAscii(int c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLowerAscii(static_cast<unsigned char>(x)) == ToLowerAscii(static_cast<unsigned char>(y));
           });
}

bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return ToLowerAscii(static_cast<unsigned char>(x)) < ToLowerAscii(static_cast<unsigned char>(y));
    });
}

}  // namespace

// A sorted list must already be in LessNoCase order for the binary search to hold; Insert with an
// explicit index does not check this.
int ItemList::AddPosition(const std::string& text) const {
    if (!sorted_) {
        return Count();
    }
    // After equal items, so items added in turn keep their order.
    const auto at = std::upper_bound(items_.begin(), items_.end(), text, LessNoCase);
    return static_cast<int>(at - items_.begin());
}

int ItemList::Add(const std::string& text) {
    return Insert(AddPosition(text), text);
}

int ItemList::Insert(int index, const std::string& text) {
    if (index < -1 || index > Count()) {
        return -1;
    }
    if (index == -1) {
        index = Count();
    }
    items_.insert(items_.begin() + index, SanitizeUtf8(text));
    // With item 2 selected, inserting at 1 or 2 moves the selection to 3, and inserting at 3
    // leaves it. A selection of -1 is below any valid index and stays.
    if (selection_ >= index) {
        ++selection_;
    }
    return index;
}

int ItemList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        return -1;
    }
    items_.erase(items_.begin() + index);
    if (selection_ == index) {
        selection_ = -1;
    } else if (selection_ > index) {
        --selection_;
    }
    return Count();
}

void ItemList::Reset() {
    items_.clear();
    selection_ = -1;
}

bool ItemList::Text(int index, std::string* text) const {
    if (index < 0 || index >= Count()) {
        return false;
    }
    if (text != nullptr) {
        *text = items_[static_cast<std::size_t>(index)];
    }
    return true;
}

int ItemList::Select(int index) {
    selection_ = (index >= 0 && index < Count()) ? index : -1;
    return selection_;
}

int ItemList::FindExact(int startAfter, const std::string& text) const {
    const int count = Count();
    // The search wraps and tries a valid startAfter last: with 4 items and startAfter 2 the order
    // is 3, 0, 1, 2. An empty list skips the loop, so the modulo never sees zero.
    const int first = (startAfter < -1 || startAfter >= count) ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (first + k) % count;
        if (EqualNoCase(items_[static_cast<std::size_t>(i)], text)) {
            return i;
        }
    }
    return -1;
}

}  // namespace dlgkit
