// The item list that backends without a native one keep for combo and list
// boxes: positions, sorting, the selection following its item, search.
#include "dialog_kit/item_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using dlgkit::ItemList;
using Strings = std::vector<std::string>;

// One row describes a whole scenario: build a list, add the initial items, set a selection, run
// one operation, then compare its return value and the state it leaves. Rows are filled in by
// position, so a new field must go into each row at the same place.
struct ItemCase {
    const char* name;
    bool sorted;
    Strings initial;  // added in order with Add
    // An index into the list as it stands after the adds, so for a sorted list it counts in sort
    // order; -1 means nothing is selected.
    int initialSelection;
    std::function<int(ItemList&)> operation;
    int result;     // what the operation returns
    Strings items;  // afterwards
    int selection;  // afterwards
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ItemCase. Failure messages then show the row's name rather than a dump of its bytes.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemListCases : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemListCases, OperationGivesResultItemsAndSelection) {
    const ItemCase& c = GetParam();
    ItemList list(c.sorted);
    // In a sorted list the initial items already move into place here: delta, Alpha, charlie
    // become Alpha, charlie, delta, which is why the later Add of Bravo returns 1.
    for (const std::string& item : c.initial) {
        list.Add(item);
    }
    // Selecting has to wait until the items are in, because an index out of range clears the
    // selection instead of being remembered.
    list.Select(c.initialSelection);
    // The operation must run before the state checks below, which read what it left behind.
    EXPECT_EQ(c.operation(list), c.result);
    EXPECT_EQ(list.Items(), c.items);
    EXPECT_EQ(list.Selection(), c.selection);
    EXPECT_EQ(list.Count(), static_cast<int>(c.items.size()));
}

// The selection belongs to an item, not to a position. With a, b and selection 1, inserting z at 1
// pushes b to 2 and the selection goes with it; with a, b, c and selection 2, deleting 0 brings c
// and the selection to 1. A failing Insert or Delete returns -1 and changes nothing, while a
// Select out of range also returns -1 but does clear the selection.
const ItemCase kItemCases[] = {
    {"AddAppendsToAnUnsortedList",
     false,
     {"b", "a"},
     -1,
     [](ItemList& l) { return l.Add("c"); },
     2,
     {"b", "a", "c"},
     -1},
    {"AddSortsIgnoringCase",
     true,
     {"delta", "Alpha", "charlie"},
     -1,
     [](ItemList& l) { return l.Add("Bravo"); },
     1,
     {"Alpha", "Bravo", "charlie", "delta"},
     -1},
    {"AddPutsAnEqualItemAfterItsTwin",
     true,
     {"a", "B"},
     -1,
     [](ItemList& l) { return l.Add("b"); },
     2,
     {"a", "B", "b"},
     -1},
    {"InsertKeepsItsPositionInASortedList",
     true,
     {"a", "b"},
     -1,
     [](ItemList& l) { return l.Insert(0, "z"); },
     0,
     {"z", "a", "b"},
     -1},
    {"InsertMinusOneAppends", false, {"a"}, -1, [](ItemList& l) { return l.Insert(-1, "b"); }, 1, {"a", "b"}, -1},
    {"InsertAtTheEndIsAllowed", false, {"a"}, -1, [](ItemList& l) { return l.Insert(1, "b"); }, 1, {"a", "b"}, -1},
    {"InsertBeyondTheEndFails", false, {"a"}, -1, [](ItemList& l) { return l.Insert(2, "b"); }, -1, {"a"}, -1},
    {"InsertBelowMinusOneFails", false, {"a"}, 0, [](ItemList& l) { return l.Insert(-2, "b"); }, -1, {"a"}, 0},
    {"InsertBeforeTheSelectionMovesItOn",
     false,
     {"a", "b"},
     1,
     [](ItemList& l) { return l.Insert(0, "z"); },
     0,
     {"z", "a", "b"},
     2},
    {"InsertAtTheSelectionMovesItOnWithItsItem",
     false,
     {"a", "b"},
     1,
     [](ItemList& l) { return l.Insert(1, "z"); },
     1,
     {"a", "z", "b"},
     2},
    {"InsertAfterTheSelectionLeavesIt",
     false,
     {"a", "b"},
     0,
     [](ItemList& l) { return l.Insert(1, "z"); },
     1,
     {"a", "z", "b"},
     0},
    {"DeleteReturnsTheItemsLeft",
     false,
     {"a", "b", "c"},
     -1,
     [](ItemList& l) { return l.Delete(1); },
     2,
     {"a", "c"},
     -1},
    {"DeleteBeforeTheSelectionMovesItBack",
     false,
     {"a", "b", "c"},
     2,
     [](ItemList& l) { return l.Delete(0); },
     2,
     {"b", "c"},
     1},
    {"DeleteOfTheSelectedItemClearsTheSelection",
     false,
     {"a", "b"},
     1,
     [](ItemList& l) { return l.Delete(1); },
     1,
     {"a"},
     -1},
    {"DeleteOutOfRangeFails", false, {"a"}, 0, [](ItemList& l) { return l.Delete(1); }, -1, {"a"}, 0},
    {"DeleteOfMinusOneFails", false, {"a"}, 0, [](ItemList& l) { return l.Delete(-1); }, -1, {"a"}, 0},
    {"SelectOutOfRangeClearsTheSelection",
     false,
     {"a", "b"},
     1,
     [](ItemList& l) { return l.Select(2); },
     -1,
     {"a", "b"},
     -1},
    {"SelectMinusOneClearsTheSelection", false, {"a"}, 0, [](ItemList& l) { return l.Select(-1); }, -1, {"a"}, -1},
    {"ResetRemovesItemsAndSelection",
     false,
     {"a", "b"},
     1,
     [](ItemList& l) {
         // Count is returned in place of anything from Reset, so the expected result 0 shows that
         // the list is empty.
         l.Reset();
         return l.Count();
     },
     0,
     {},
     -1},
    {"InvalidUtf8IsStoredAsShown", false, {}, -1, [](ItemList& l) { return l.Add("a\xFF"); }, 0, {"a\xEF\xBF\xBD"}, -1},
};

// The row's name becomes part of the test's name, so names must be unique within the table and
// hold only characters GoogleTest accepts there, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(ItemList, ItemListCases, ::testing::ValuesIn(kItemCases),
                         [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    int startAfter;
    const char* text;
    int found;
};
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

class ItemListFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ItemListFind, FindsTheFirstMatchAfterTheStartWrappingRound) {
    ItemList list;
    // The expected indexes rely on a default list keeping the order of adding. Sorted, ALPHA would
    // stand at 1 and the search after index 0 would no longer give 2.
    for (const char* item : {"Alpha", "beta", "ALPHA", "gamma"}) {
        list.Add(item);
    }
    EXPECT_EQ(list.FindExact(GetParam().startAfter, GetParam().text), GetParam().found);
}

// With Alpha, beta, ALPHA, gamma, a search for alpha after 2 passes gamma at 3, wraps and finds 0.
// A start of 9 is past the end and counts as starting from the first item.
const FindCase kFindCases[] = {
    {"FromTheStartIgnoringCase", -1, "alpha", 0},
    {"AfterAnIndex", 0, "alpha", 2},
    {"WrapsRoundToTheStart", 2, "alpha", 0},
    {"StartOutOfRangeSearchesFromTheFirst", 9, "GAMMA", 3},
    {"OnlyWholeItems", -1, "alp", -1},
    {"NoMatch", -1, "delta", -1},
};

INSTANTIATE_TEST_SUITE_P(ItemList, ItemListFind, ::testing::ValuesIn(kFindCases),
                         [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(ItemList, EmptyListFindsNothingAndHasNoText) {
    const ItemList list;
    EXPECT_EQ(list.FindExact(-1, ""), -1);
    // Preset so that the check below can tell an untouched output from one that was cleared.
    std::string text = "unchanged";
    EXPECT_FALSE(list.Text(0, &text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(list.Selection(), -1);
}

TEST(ItemList, TextReadsAnItemAndRefusesOtherIndexes) {
    ItemList list;
    list.Add("one");
    list.Add("two");
    std::string text;
    EXPECT_TRUE(list.Text(1, &text));
    EXPECT_EQ(text, "two");
    // A null output is allowed: the call then only tells whether the index holds an item.
    EXPECT_TRUE(list.Text(0, nullptr));
    EXPECT_FALSE(list.Text(2, &text));
    EXPECT_FALSE(list.Text(-1, &text));
    EXPECT_EQ(text, "two");
}

}  // namespace
