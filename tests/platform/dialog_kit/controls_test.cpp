// The controls: what program code does to them and what the user does, read
// back through the headless driver.
#include "kit_fixture.h"

#include <string>
#include <vector>

namespace kit_test {
namespace {

using Strings = std::vector<std::string>;

// Follows one combo box through three states: as start-up left it, after a pick from the list, and
// after typing. Each time the driver's view is compared with the status text that the kReadCombo
// button produces, so the user's side and the program's side must agree.
TEST_F(KitTest, ComboKeepsExplicitPositionsAndReadsTypedTextAsNoSelection) {
    StartApp();
    auto main = Main();
    // Inserted at explicit positions despite the Sort style.
    EXPECT_EQ(main.Items(kCombo), (Strings{"Charlie", "Alpha", "Bravo"}));
    EXPECT_EQ(main.Selection(kCombo), 1);
    EXPECT_EQ(main.Text(kCombo), "Alpha");

    EXPECT_TRUE(main.PickItem(kCombo, 2));
    EXPECT_EQ(main.Text(kCombo), "Bravo");
    main.Click(kReadCombo);
    EXPECT_EQ(main.Text(kStatus), "Selection 2");

    // Typed text selects no item, even when it spells one.
    EXPECT_TRUE(main.TypeText(kCombo, "Bravo"));
    EXPECT_EQ(main.Text(kCombo), "Bravo");
    main.Click(kReadCombo);
    EXPECT_EQ(main.Text(kStatus), "Selection -1");

    // Valid indexes are 0 to 2. The typing above already left the selection at -1, so this shows
    // that a refused pick selects nothing.
    EXPECT_FALSE(main.PickItem(kCombo, 3));  // no such item
    EXPECT_EQ(main.Selection(kCombo), -1);
}

TEST_F(KitTest, ComboOperationsFollowTheWindowsRules) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        CComboBox& combo = dlg.m_combo;
        EXPECT_EQ(combo.SetCurSel(7), CB_ERR);  // out of range clears the selection
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);
        CString text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, "");
        // Puts the selection on "Charlie" at 0, so that there is something to shift: inserting
        // "Zulu" before it moves the selection to 1, and deleting "Zulu" moves it back to 0.
        EXPECT_EQ(combo.SetCurSel(0), 0);
        // The selection stays on its item when items come and go before it.
        EXPECT_EQ(combo.InsertString(0, "Zulu"), 0);
        EXPECT_EQ(combo.GetCurSel(), 1);
        // DeleteString returns the number of items left: four with "Zulu", three without.
        EXPECT_EQ(combo.DeleteString(0), 3);
        EXPECT_EQ(combo.GetCurSel(), 0);
        EXPECT_EQ(combo.InsertString(9, "Beyond"), CB_ERR);
        // A start of -1 searches from the first item. The whole text has to match, but case does
        // not count.
        EXPECT_EQ(combo.FindStringExact(-1, "bravo"), 2);
        combo.GetLBText(2, text);
        EXPECT_EQ(text, "Bravo");
        EXPECT_EQ(combo.GetLBTextLen(5), CB_ERR);
        combo.ResetContent();
        EXPECT_EQ(combo.GetCount(), 0);
        EXPECT_EQ(combo.GetCurSel(), CB_ERR);

        // AddString keeps a sorted combo sorted, ignoring case.
        dlg.m_sorted.AddString("delta");
        dlg.m_sorted.AddString("Alpha");
        dlg.m_sorted.AddString("charlie");
        // The list holds "Alpha", "charlie" and "delta" by now, so "Bravo" belongs at index 1.
        // AddString returns that place, not the end of the list.
        EXPECT_EQ(dlg.m_sorted.AddString("Bravo"), 1);
    });
    EXPECT_EQ(Main().Items(kSorted), (Strings{"Alpha", "Bravo", "charlie", "delta"}));
    // A drop-down list has no edit field to type into.
    EXPECT_FALSE(Main().TypeText(kSorted, "x"));
}

TEST_F(KitTest, ListBoxAsARollingLog) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        for (int i = 1; i <= 5; ++i) {
            CString line;
            line.Format("line %d", i);
            dlg.AddLine(line);
        }
    });
    // Of five added lines the last three remain in the order they were added, so lines are dropped
    // from the front.
    EXPECT_EQ(Main().Items(kLog), (Strings{"line 3", "line 4", "line 5"}));
    OnMain([](CTestMainDlg& dlg) {
        auto* log = static_cast<CListBox*>(dlg.GetDlgItem(kLog));
        CString text;
        log->GetText(0, text);
        EXPECT_EQ(text, "line 3");
        EXPECT_EQ(log->GetCurSel(), LB_ERR);  // nothing selects itself
        EXPECT_EQ(log->GetTopIndex(), 0);     // nor scrolls by itself
        EXPECT_EQ(log->DeleteString(10), LB_ERR);
        log->ResetContent();
        EXPECT_EQ(log->GetCount(), 0);
    });
}

TEST_F(KitTest, ListBoxSelectionFollowsItsItemAndClearsOutOfRange) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        auto* log = static_cast<CListBox*>(dlg.GetDlgItem(kLog));
        log->AddString("b");
        log->AddString("c");
        // With "b" and "c" in the list, index 1 is "c". Inserting "a" in front moves "c" to 2, and
        // the selection has to move with it.
        EXPECT_EQ(log->SetCurSel(1), 1);
        EXPECT_EQ(log->InsertString(0, "a"), 0);
        EXPECT_EQ(log->GetCurSel(), 2);
        EXPECT_EQ(log->GetTextLen(2), 1);
        char buffer[4] = {'x', 'x', 'x', 'x'};
        // The result is the length without the terminator, so 1 for "a". The buffer starts full of
        // 'x', which makes the string comparison pass only if the call wrote the terminator
        // itself.
        EXPECT_EQ(log->GetText(0, buffer), 1);
        EXPECT_STREQ(buffer, "a");
        EXPECT_EQ(log->GetText(3, buffer), LB_ERR);
        EXPECT_EQ(log->GetTextLen(-1), LB_ERR);
        // Index 3 is one past the last of three items. The call fails and also drops the selection
        // that was on 2; LB_ERR from GetCurSel then means that nothing is selected.
        EXPECT_EQ(log->SetCurSel(3), LB_ERR);
        EXPECT_EQ(log->GetCurSel(), LB_ERR);
        // A list box keeps no edit field: its window text is untouched.
        CString text;
        log->GetWindowText(text);
        EXPECT_EQ(text, "");
    });
    EXPECT_EQ(Main().Items(kLog), (Strings{"a", "b", "c"}));
    EXPECT_EQ(Main().Selection(kLog), -1);
    EXPECT_TRUE(Main().PickItem(kLog, 1));
    EXPECT_EQ(Main().Selection(kLog), 1);
    EXPECT_EQ(Main().Text(kLog), "");
}

TEST_F(KitTest, ComboSelectStringAndResetClearTheEditField) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        CComboBox& combo = dlg.m_combo;
        EXPECT_EQ(combo.SelectString(-1, "BRAVO"), 2);
        CString text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, "Bravo");
        EXPECT_EQ(combo.SelectString(-1, "Delta"), CB_ERR);  // no match leaves the selection
        EXPECT_EQ(combo.GetCurSel(), 2);
        // The edit field still holds "Bravo" from the successful search, so the empty text below
        // can only come from the reset.
        combo.ResetContent();
        combo.GetWindowText(text);
        EXPECT_EQ(text, "");
    });
}

TEST_F(KitTest, ListControlRowsAndColumns) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        CListCtrl& table = dlg.m_table;
        for (int i = 0; i < 3; ++i) {
            CString num;
            num.Format("%d", i);
            // Inserting at the current count appends, so the returned row equals the loop counter.
            const int row = table.InsertItem(table.GetItemCount(), num);
            EXPECT_EQ(row, i);
            // Row 1 gets an empty name, so that reading the rows back must yield an empty cell for
            // it and not a shorter row.
            table.SetItemText(row, 1, i == 1 ? "" : "name");
        }
        // Rows 0 to 2 and columns 0 and 1 exist. Writing outside them is refused with FALSE, while
        // reading outside them, as with column 5 below, gives an empty text.
        EXPECT_FALSE(table.SetItemText(9, 1, "no row"));
        EXPECT_FALSE(table.SetItemText(0, 2, "no column"));
        EXPECT_EQ(table.GetItemText(2, 0), "2");
        EXPECT_EQ(table.GetItemText(2, 5), "");
        EXPECT_EQ(table.GetColumnCount(), 2);
        EXPECT_EQ(table.GetColumnWidth(1), 110);
        // Index 3 equals the row count and therefore appends. Deleting it works once; the second
        // attempt finds only rows 0 to 2 and fails, which leaves the three rows compared below.
        EXPECT_EQ(table.InsertItem(3, "gone"), 3);
        EXPECT_TRUE(table.DeleteItem(3));
        EXPECT_FALSE(table.DeleteItem(3));
    });
    auto main = Main();
    const auto columns = main.Columns(kTable);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].heading, "Num");
    EXPECT_EQ(columns[0].width, 40);
    EXPECT_EQ(columns[1].heading, "Name");
    EXPECT_EQ(columns[1].format, LVCFMT_LEFT);
    const std::vector<Strings> rows{{"0", "name"}, {"1", ""}, {"2", "name"}};
    EXPECT_EQ(main.Rows(kTable), rows);

    OnMain([](CTestMainDlg& dlg) {
        EXPECT_TRUE(dlg.m_table.DeleteAllItems());
        dlg.m_table.UpdateWindow();  // repainted at once, as a page does before a long read
        dlg.m_page.UpdateWindow();
    });
    // UpdateWindow ran once on each of the two windows. A count of exactly 1 for the table also
    // shows that the inserts, text changes and deletions before it did not repaint at once.
    EXPECT_EQ(main.UpdateCount(kTable), 1);
    EXPECT_EQ(h.Dialog(kPageId).UpdateCount(), 1);
    EXPECT_TRUE(main.Rows(kTable).empty());
    EXPECT_EQ(main.Columns(kTable).size(), 2u);  // columns stay
}

TEST_F(KitTest, InvalidateAndMoveWithRepaintAskForALaterRepaint) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        dlg.m_status.Invalidate();
        CRect place;
        // GetWindowRect yields screen coordinates but MoveWindow takes the parent's client
        // coordinates, hence the conversion through the dialog. The control is moved to where it
        // already is, so the two moves differ only in their repaint flag.
        dlg.m_status.GetWindowRect(&place);
        dlg.ScreenToClient(&place);
        dlg.m_status.MoveWindow(&place, FALSE);
        dlg.m_status.MoveWindow(&place, TRUE);
    });
    // Invalidate counts once and the move with TRUE counts once; the move with FALSE adds nothing.
    EXPECT_EQ(Main().InvalidateCount(kStatus), 2);
    EXPECT_EQ(Main().UpdateCount(kStatus), 0);  // nothing was repainted at once
}

TEST_F(KitTest, SelectingATabNotifiesTheDialogWithTheNewSelection) {
    StartApp();
    auto main = Main();
    EXPECT_EQ(main.TabTexts(kTab), (Strings{"One", "Two", "Three"}));
    EXPECT_EQ(main.Selection(kTab), 0);
    EXPECT_FALSE(h.Dialog(kPageId).IsShown());

    EXPECT_TRUE(main.SelectTab(kTab, 1));
    EXPECT_TRUE(h.Dialog(kPageId).IsShown());
    EXPECT_TRUE(main.SelectTab(kTab, 2));
    EXPECT_FALSE(main.SelectTab(kTab, 3));  // no such tab
    std::vector<int> changes;
    OnMain([&](CTestMainDlg& dlg) {
        changes = dlg.tabChanges;
        // Selecting from program code sends no notification.
        EXPECT_EQ(dlg.m_tab.SetCurSel(0), 2);
    });
    // The refused pick of tab 3 left no entry here.
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    // The copy in `changes` was taken before SetCurSel ran and cannot show an entry added by it,
    // so the dialog's own list is counted again.
    OnMain([&](CTestMainDlg& dlg) { EXPECT_EQ(dlg.tabChanges.size(), 2u); });
}

TEST_F(KitTest, PageLivesInTheTabsDisplayAreaAndHidesItsControls) {
    StartApp();
    auto main = Main();
    auto page = h.Dialog(kPageId);
    // Its controls are hidden with it, though their own flags are set.
    EXPECT_TRUE(page.IsShown(kPageEdit));
    EXPECT_FALSE(page.IsVisible(kPageEdit));
    EXPECT_FALSE(page.Click(kPageButton));

    // Showing the page is enough to make its controls visible and clickable; their own flags stay
    // as they were.
    main.SelectTab(kTab, 1);
    EXPECT_TRUE(page.IsVisible(kPageEdit));
    EXPECT_TRUE(page.Click(kPageButton));
    EXPECT_EQ(page.Text(kPageEdit), "page clicked");
    // IDs repeat between dialogs without mixing: the page's edit is its own.
    EXPECT_EQ(page.Text(kPageEdit), "page clicked");
    EXPECT_FALSE(main.HasControl(kPageEdit));

    OnMain([](CTestMainDlg& dlg) {
        CRect tab;
        // The page's screen rectangle is converted to the tab control's client coordinates so that
        // both can be compared. The page keeps a one-pixel margin at the left, right and bottom
        // and starts 41 pixels down, below the row of tabs.
        dlg.m_tab.GetClientRect(&tab);
        CRect inTab;
        dlg.m_page.GetWindowRect(&inTab);
        dlg.m_tab.ScreenToClient(&inTab);
        EXPECT_EQ(inTab, CRect(1, 41, tab.right - 1, tab.bottom - 1));
        EXPECT_EQ(dlg.m_page.GetParent(), &dlg.m_tab);

        CRect item;
        EXPECT_TRUE(dlg.m_tab.GetItemRect(0, &item));
        // SetItemSize returns the size in force before the call, which must match the rectangle
        // just measured. The item read back afterwards has to be 20 pixels taller.
        const CSize old = dlg.m_tab.SetItemSize(CSize(item.Width(), item.Height() + 20));
        EXPECT_EQ(old, CSize(item.Width(), item.Height()));
        CRect taller;
        dlg.m_tab.GetItemRect(0, &taller);
        EXPECT_EQ(taller.Height(), item.Height() + 20);
        EXPECT_FALSE(dlg.m_tab.GetItemRect(5, &item));

        CRect area(0, 0, 300, 200);
        // FALSE turns a window rectangle into the display area inside it and TRUE does the
        // reverse, so applying both must give back the starting rectangle.
        dlg.m_tab.AdjustRect(FALSE, &area);
        CRect back = area;
        dlg.m_tab.AdjustRect(TRUE, &back);
        EXPECT_EQ(back, CRect(0, 0, 300, 200));
        // A rectangle's bottom is exclusive, so bottom - 1 is the last pixel row of the taller
        // tab. The display area has to start below that row.
        EXPECT_GT(area.top, taller.bottom - 1);
    });
}

TEST_F(KitTest, IpAddressFieldsAndBlanks) {
    StartApp();
    auto main = Main();
    auto fields = main.IpAddress(kAddress);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fields.field[i], 0);
        EXPECT_FALSE(fields.blank[i]);  // SetAddress(0) fills all four
    }
    // The third field is left empty and the fourth is above the range of a byte. The reads below
    // expect the first to stay blank and the second to be cut to 255.
    EXPECT_TRUE(main.TypeIpAddress(kAddress, "192.168..300"));
    OnMain([](CTestMainDlg& dlg) {
        // Starting at 1 makes sure that the 0 read for the blank field was written by the call.
        BYTE a = 1, b = 1, c = 1, d = 1;
        EXPECT_EQ(dlg.m_address.GetAddress(a, b, c, d), 3);  // one field blank
        EXPECT_EQ(a, 192);
        EXPECT_EQ(b, 168);
        EXPECT_EQ(c, 0);
        EXPECT_EQ(d, 255);
        dlg.m_address.SetAddress(10, 0, 0, 1);
        DWORD address = 0;
        EXPECT_EQ(dlg.m_address.GetAddress(address), 4);
        EXPECT_EQ(address, 0x0A000001u);
        dlg.m_address.ClearAddress();
        EXPECT_TRUE(dlg.m_address.IsBlank());
        // A blank address reads as 0, just like 0.0.0.0. Only the returned count, 0 here, or
        // IsBlank tells the two apart.
        EXPECT_EQ(dlg.m_address.GetAddress(address), 0);
        EXPECT_EQ(address, 0u);
    });
}

TEST_F(KitTest, ProgressPositionIsClampedToItsRange) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        // SetPos returns the position before the call, so each result checks the call before it: 0
        // at the start, then 37. The 150 is clamped to 100, the top of the range.
        EXPECT_EQ(dlg.m_progress.SetPos(37), 0);
        EXPECT_EQ(dlg.m_progress.SetPos(150), 37);
        EXPECT_EQ(dlg.m_progress.GetPos(), 100);
        dlg.m_progress.SetPos(-5);
        EXPECT_EQ(dlg.m_progress.GetPos(), 0);
        dlg.m_progress.SetPos(93);
    });
    EXPECT_EQ(Main().ProgressPos(kProgress), 93);
    EXPECT_EQ(Main().ProgressRange(kProgress), std::make_pair(0, 100));
}

TEST_F(KitTest, EditTextSelectionAndLines) {
    StartApp();
    auto main = Main();
    EXPECT_TRUE(main.IsReadOnly(kStatus));
    EXPECT_FALSE(main.TypeText(kStatus, "typed"));  // read-only
    OnMain([](CTestMainDlg& dlg) {
        CEdit& edit = dlg.m_status;
        edit.SetWindowText("first\r\nsecond");
        EXPECT_EQ(edit.GetLineCount(), 2);
        char line[16] = {};
        // Line indexes start at 0, so 1 is "second", of which three characters are copied. The
        // array is zero-filled beforehand, so the comparison below finds a terminator whether or
        // not the call writes one.
        EXPECT_EQ(edit.GetLine(1, line, 3), 3);
        EXPECT_STREQ(line, "sec");
        int start = -1;
        int end = -1;
        // The end is exclusive: 2 to 4 covers the "rs" of "first".
        edit.SetSel(2, 4);
        edit.GetSel(start, end);
        EXPECT_EQ(start, 2);
        EXPECT_EQ(end, 4);
        edit.SetSel(-1, -1);  // no selection: the caret stays at its end
        edit.GetSel(start, end);
        EXPECT_EQ(start, 4);
        EXPECT_EQ(end, 4);
        // 0 to -1 selects the whole text, so ReplaceSel replaces everything instead of inserting
        // at the caret.
        edit.SetSel(0, -1);
        edit.ReplaceSel("all new");
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, "all new");
        // Bytes copied into a small buffer, with the terminator.
        char small[4] = {'x', 'x', 'x', 'x'};
        // The size includes the terminator. Four bytes hold three characters of "all new"; the
        // single byte in the next call holds none, so that call returns 0 and leaves an empty
        // string.
        EXPECT_EQ(edit.GetWindowText(small, 4), 3);
        EXPECT_STREQ(small, "all");
        EXPECT_EQ(dlg.GetDlgItemText(kStatus, small, 1), 0);
        EXPECT_STREQ(small, "");
    });
    OnMain([](CTestMainDlg& dlg) {
        // Read-only has to come off first, or TypeText would refuse as it did above. The limit
        // then cuts the typed text to four characters, and TypeText still reports success.
        dlg.m_status.SetReadOnly(FALSE);
        dlg.m_status.SetLimitText(4);
    });
    EXPECT_TRUE(main.TypeText(kStatus, "123456"));
    EXPECT_EQ(main.Text(kStatus), "1234");
}

TEST_F(KitTest, WideTextsAreShownAsUtf8) {
    StartApp();
    OnMain([](CTestMainDlg& dlg) {
        dlg.m_combo.ResetContent();
        // The degree sign is one UTF-16 unit but two bytes, C2 B0, in UTF-8, so three units come
        // back as four bytes. The text goes in through a converted CString here and as a UTF-16
        // literal in the next call.
        dlg.m_combo.InsertString(0, CString::FromUtf16(u"30\u00B0"));
        dlg.m_status.SetWindowText(u"-5\u00B0C");
        // The UTF-16 text read back is what was set.
        CString text;
        dlg.m_status.GetWindowText(text);
        EXPECT_EQ(text.ToUtf16(), std::u16string(u"-5\u00B0C"));
    });
    EXPECT_EQ(Main().Items(kCombo), (Strings{"30\xC2\xB0"}));
    // The literal is split because a hex escape takes in every hex digit that follows it: in
    // "\xB0C" the C would become part of the number.
    EXPECT_EQ(Main().Text(kStatus),
              "-5\xC2\xB0"
              "C");
}

TEST_F(KitTest, DetachedControlObjectsDoNothing) {
    // These objects are bound to no window, and no application is started. Each call has to return
    // its failure value or an empty result instead of reaching for a handle.
    CComboBox combo;
    CListCtrl list;
    CProgressCtrl progress;
    EXPECT_EQ(combo.AddString("x"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(list.InsertItem(0, "x"), -1);
    EXPECT_EQ(progress.GetPos(), 0);
    // Filled beforehand to show that GetWindowText empties the string rather than leaving it
    // alone.
    CString text("unchanged");
    combo.GetWindowText(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(combo.SetTimer(1, 10), 0u);
    EXPECT_FALSE(combo.IsWindowVisible());
}

}  // namespace
}  // namespace kit_test
