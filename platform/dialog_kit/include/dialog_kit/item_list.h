// The item list of a combo box or list box, with the rules Windows gives its
// controls: explicit positions are kept, Add sorts (ignoring ASCII case) only
// in a sorted control, the selection stays on its item while others come and
// go, out-of-range indexes fail with -1, and exact search ignores case and
// wraps around.
//
// For backends whose toolkit keeps no item list of its own with these rules
// (the headless backend keeps its items here; a toolkit widget can mirror
// one and apply the same index to itself). Texts are stored as shown:
// invalid UTF-8 bytes become U+FFFD.
//
// This header is safe to include next to <windows.h> and toolkit headers.
#pragma once

#include <string>
#include <vector>

namespace dlgkit {

class ItemList {
public:
    explicit ItemList(bool sorted = false) : sorted_(sorted) {}

    // Where Add puts `text`: its sorted place, or the end.
    int AddPosition(const std::string& text) const;
    // Adds at AddPosition; returns the index.
    int Add(const std::string& text);
    // Inserts at `index` (-1: at the end), never sorted; returns the index, or
    // -1 when index is beyond the end.
    int Insert(int index, const std::string& text);
    // Removes item `index`; returns the number of items left, or -1.
    int Delete(int index);
    // Removes every item and the selection.
    void Reset();

    int Count() const { return static_cast<int>(items_.size()); }
    // False when there is no item `index`; `text` may be null.
    bool Text(int index, std::string* text) const;
    const std::vector<std::string>& Items() const { return items_; }

    int Selection() const { return selection_; }  // -1: none
    // Selects item `index`; -1 or an index out of range clears the selection
    // and returns -1.
    int Select(int index);

    // The first item after `startAfter` (wrapping round to the start; -1 or an
    // index out of range searches from the first) equal to `text` ignoring
    // ASCII case; -1 if none.
    int FindExact(int startAfter, const std::string& text) const;

private:
    std::vector<std::string> items_;
    int selection_ = -1;
    bool sorted_ = false;
};

}  // namespace dlgkit
