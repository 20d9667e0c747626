// The dialog kit on the wx backend, under Xvfb: the kit's test application
// (the same dialogs the headless tests use) driven as a user would, each
// control kind's semantics checked through the kit's core.
#include "../test_dialogs.h"
#include "wx_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace kit_test;

using wxdriver::ExpectWholeLayout;

class WxKitTest : public ::testing::Test {
protected:
    CTestApp app;
    wxdriver::Session session;

    // Runs the test application with `configure` and the test's `script`.
    void RunApp(const std::function<void()>& script, std::function<void(CTestMainDlg&)> configure = {}) {
        // The configuration must be in place before the program starts. Session::Run then keeps
        // the program on this thread and runs the script on a second one, so a script reaches the
        // dialog through OnMain or a DialogView. It returns once both have ended, and a test may
        // check its results after it.
        app.configure = std::move(configure);
        session.Run([] { return AfxWinMain(); }, script);
    }

    wxdriver::DialogView Main() { return session.Dialog(kMainId); }

    void OnMain(const std::function<void(CTestMainDlg&)>& work) {
        // An ASSERT that fails in here leaves only the function it stands in: the inner one skips
        // the work, the outer one returns to the script, which goes on.
        ASSERT_TRUE(session.OnUi([&] {
            ASSERT_NE(app.dialog, nullptr);
            work(*app.dialog);
        }));
    }
};

TEST_F(WxKitTest, ComboInsertsAtPositionsAndSelectionFollowsItsItem) {
    RunApp([&] {
        auto main = Main();
        EXPECT_EQ(main.Items(kCombo), (std::vector<std::string>{"Charlie", "Alpha", "Bravo"}));
        EXPECT_EQ(main.Selection(kCombo), 1);
        EXPECT_EQ(main.Text(kCombo), "Alpha");
        OnMain([](CTestMainDlg& d) {
            EXPECT_EQ(d.m_combo.InsertString(0, "Delta"), 0);
            // Position -1 appends, so "Echo" lands at index 4 behind the four items then present.
            // Position 9 lies past the end and is refused, which leaves the list as it was.
            EXPECT_EQ(d.m_combo.InsertString(-1, "Echo"), 4);
            EXPECT_EQ(d.m_combo.InsertString(9, "Out of range"), CB_ERR);
        });
        EXPECT_EQ(main.Items(kCombo), (std::vector<std::string>{"Delta", "Charlie", "Alpha", "Bravo", "Echo"}));
        EXPECT_EQ(main.Selection(kCombo), 2) << "the selected item moved down one place";

        // Index 3 is "Bravo" in the new order; the program must read the same index back.
        ASSERT_TRUE(main.PickItem(kCombo, 3));
        ASSERT_TRUE(main.Click(kReadCombo));
        EXPECT_EQ(main.Text(kStatus), "Selection 3");
        ASSERT_TRUE(main.TypeText(kCombo, "typed"));
        ASSERT_TRUE(main.Click(kReadCombo));
        EXPECT_EQ(main.Text(kStatus), "Selection -1") << "typing leaves no item selected";
        EXPECT_EQ(main.Text(kCombo), "typed");

        OnMain([](CTestMainDlg& d) {
            // The list has five items, so 7 is out of range. The call fails and also takes away
            // the selection and the typed text.
            EXPECT_EQ(d.m_combo.SetCurSel(7), CB_ERR);
            EXPECT_EQ(d.m_combo.GetCurSel(), CB_ERR);
            // DeleteString returns the number of items left, 5 - 1 = 4.
            EXPECT_EQ(d.m_combo.DeleteString(0), 4);
            // After the deletion the list is Charlie, Alpha, Bravo, Echo. The search from -1
            // covers it from the top and ignores case, so "bravo" is found at index 2.
            EXPECT_EQ(d.m_combo.FindStringExact(-1, "bravo"), 2);
        });
        EXPECT_EQ(main.Text(kCombo), "") << "an index out of range clears the field";
    });
}

TEST_F(WxKitTest, SortedDropDownListKeepsItsOrderAndReportsPicks) {
    RunApp([&] {
        auto main = Main();
        OnMain([](CTestMainDlg& d) {
            // The texts are added out of order, so the expected order can come only from the
            // list's own sorting.
            d.m_sorted.AddString("pear");
            d.m_sorted.AddString("Apple");
            d.m_sorted.AddString("fig");
        });
        EXPECT_EQ(main.Items(kSorted), (std::vector<std::string>{"Apple", "fig", "pear"}));
        EXPECT_FALSE(main.TypeText(kSorted, "x")) << "a drop-down list has no edit field";
    });
}

TEST_F(WxKitTest, ListBoxKeepsLineEndsOfItsItems) {
    RunApp([&] {
        auto main = Main();
        OnMain([](CTestMainDlg& d) {
            for (const char* line : {"one\r\n", "two\r\n", "three\r\n", "four\r\n"}) {
                // AddLine keeps the list at three lines: the fourth one pushes "one" out at the
                // top.
                d.AddLine(line);
            }
        });
        EXPECT_EQ(main.Items(kLog), (std::vector<std::string>{"two\r\n", "three\r\n", "four\r\n"}));
    });
}

// With redrawing off, a batch of lines changes the items at once but the
// screen only when redrawing is back on; the list then shows exactly the
// items, and a selection stays on its line while older lines go.
TEST_F(WxKitTest, ListBoxShowsABatchTakenWithRedrawOffWhenRedrawIsBackOn) {
    RunApp([&] {
        auto main = Main();
        OnMain([](CTestMainDlg& d) {
            for (const char* line : {"one\r\n", "two\r\n", "three\r\n"}) {
                d.AddLine(line);
            }
            // The last line is selected because two deletions above it must later bring the
            // selection from 2 to 0.
            static_cast<CListBox*>(d.GetDlgItem(kLog))->SetCurSel(2);
        });
        // ShownRows reads the wx list box itself, where the rows carry no line ends, while Items
        // asks the backend, which keeps them. Comparing the two tells the screen from the stored
        // items.
        ASSERT_EQ(main.ShownRows(kLog), (std::vector<std::string>{"one", "two", "three"}));

        OnMain([](CTestMainDlg& d) {
            auto* log = static_cast<CListBox*>(d.GetDlgItem(kLog));
            log->SetRedraw(FALSE);
            d.AddLine("four\r\n");
            d.AddLine("five\r\n");
            // Two lines came in and the two oldest went out, so the count is still 3 and index 2
            // now holds "five".
            EXPECT_EQ(log->GetCount(), 3);
            CString text;
            log->GetText(2, text);
            EXPECT_EQ(std::string(text), "five\r\n") << "reads give the batch at once";
        });
        EXPECT_EQ(main.ShownRows(kLog), (std::vector<std::string>{"one", "two", "three"})) << "not shown yet";

        OnMain([](CTestMainDlg& d) { static_cast<CListBox*>(d.GetDlgItem(kLog))->SetRedraw(TRUE); });
        EXPECT_EQ(main.ShownRows(kLog), (std::vector<std::string>{"three", "four", "five"}));
        EXPECT_EQ(main.Items(kLog), (std::vector<std::string>{"three\r\n", "four\r\n", "five\r\n"}));
        EXPECT_EQ(main.Selection(kLog), 0) << "the selected line moved up with the two deleted above it";

        // Fewer lines than shown, and none: rows go from the end.
        OnMain([](CTestMainDlg& d) {
            auto* log = static_cast<CListBox*>(d.GetDlgItem(kLog));
            log->SetRedraw(FALSE);
            // The items move up after each deletion, so deleting index 0 twice removes "three" and
            // then "four".
            log->DeleteString(0);
            log->DeleteString(0);
            log->SetRedraw(TRUE);
        });
        EXPECT_EQ(main.ShownRows(kLog), (std::vector<std::string>{"five"}));
        EXPECT_EQ(main.Selection(kLog), -1) << "the selected line was deleted";
        OnMain([](CTestMainDlg& d) {
            auto* log = static_cast<CListBox*>(d.GetDlgItem(kLog));
            log->SetRedraw(FALSE);
            // Emptying the list while redrawing is off must take the last shown row away as well
            // once redrawing is back.
            log->ResetContent();
            log->SetRedraw(TRUE);
        });
        EXPECT_EQ(main.ShownRows(kLog), std::vector<std::string>{});
    });
}

TEST_F(WxKitTest, ReportViewHoldsColumnsAndCells) {
    RunApp([&] {
        auto main = Main();
        OnMain([](CTestMainDlg& d) {
            EXPECT_EQ(d.m_table.GetColumnCount(), 2);
            EXPECT_EQ(d.m_table.GetColumnWidth(0), 40);
            EXPECT_EQ(d.m_table.InsertItem(0, "1"), 0);
            // With one row present, position 5 becomes index 1.
            EXPECT_EQ(d.m_table.InsertItem(5, "2"), 1) << "past the end appends";
            EXPECT_TRUE(d.m_table.SetItemText(1, 1, "second"));
            // The table has rows 0 and 1 and columns 0 and 1, so 2 is the first index out of range
            // in either direction.
            EXPECT_FALSE(d.m_table.SetItemText(2, 1, "no such row"));
            EXPECT_FALSE(d.m_table.SetItemText(0, 2, "no such column"));
        });
        EXPECT_EQ(main.Rows(kTable), (std::vector<std::vector<std::string>>{{"1", ""}, {"2", "second"}}));
        OnMain([](CTestMainDlg& d) {
            // The second row moves up to index 0, and 3 is now past the end of a table with one
            // row.
            EXPECT_TRUE(d.m_table.DeleteItem(0));
            EXPECT_FALSE(d.m_table.DeleteItem(3));
        });
        EXPECT_EQ(main.Rows(kTable), (std::vector<std::vector<std::string>>{{"2", "second"}}));
    });
}

// The layout check reads every heading and cell of a report list against
// its column: each case changes the test table, and the check must name
// what the user would see cut (or nothing, when all fits).
struct ReportFitCase {
    const char* name;
    // Runs on the UI thread and changes the table from its starting state, empty and with its
    // usual column widths.
    std::function<void(CListCtrl&)> change;
    const char* fault;  // part of the one expected fault; null: none
};

TEST_F(WxKitTest, LayoutCheckFindsReportCellsThatDoNotFitTheirColumns) {
    // This text has to be wider than column 1, which is 110 pixels wide.
    const std::string tooLong = "a name far too long for a column of one hundred and ten";
    // InsertItem returns the index of the new row, which SetItemText then uses to fill column 1. A
    // case must cause exactly one fault, so each breaks one rule and keeps the others.
    const ReportFitCase cases[] = {
        {"texts that fit", [](CListCtrl& t) { t.SetItemText(t.InsertItem(0, "1"), 1, "short"); }, nullptr},
        {"cell wider than its column", [&](CListCtrl& t) { t.SetItemText(t.InsertItem(0, "1"), 1, tooLong.c_str()); },
         "row 0 \"a name far too long"},
        {"first column's cell", [](CListCtrl& t) { t.InsertItem(0, "1234567890123"); }, "column 0"},
        {"heading wider than its column", [](CListCtrl& t) { t.SetColumnWidth(0, 12); }, "heading \"Num\""},
        {"column past the list's edge",
         [&](CListCtrl& t) {
             // At 2000 pixels the column has room for the doubled text, so no cell fault is added.
             // The text itself still runs past the list's edge, and that is what gets reported; a
             // wide column with a short text would not be.
             t.SetColumnWidth(1, 2000);
             t.SetItemText(t.InsertItem(0, "1"), 1, (tooLong + ", " + tooLong).c_str());
         },
         "ends beyond the list"},
    };
    RunApp([&] {
        auto main = Main();
        // The table as the program builds it must be free of faults, or a fault found later could
        // not be put down to the case's change.
        ASSERT_TRUE(main.LayoutFaults().empty());
        for (const ReportFitCase& c : cases) {
            SCOPED_TRACE(c.name);
            OnMain([&](CTestMainDlg& d) { c.change(d.m_table); });
            const std::vector<std::string> faults = main.LayoutFaults();
            if (c.fault == nullptr) {
                // The message is evaluated only when the check fails, and then there is a first
                // fault to print.
                EXPECT_TRUE(faults.empty()) << faults.front();
            } else {
                // This check also fails on an empty list, so the message must not call front()
                // without looking.
                ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? "" : faults.front());
                // AddReportFaults starts each message with the list's control id, which shows that
                // the fault was found in this table.
                EXPECT_NE(faults[0].find("report list 1005"), std::string::npos) << faults[0];
                EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
            }
            // Rows and widths are put back so that the next case starts from the same table.
            OnMain([](CTestMainDlg& d) {
                d.m_table.DeleteAllItems();
                d.m_table.SetColumnWidth(0, 40);
                d.m_table.SetColumnWidth(1, 110);
            });
        }
    });
}

TEST_F(WxKitTest, ClickOnTabNotifiesAndShowsOnlyItsPage) {
    RunApp([&] {
        auto main = Main();
        EXPECT_EQ(main.TabTexts(kTab), (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(main.Selection(kTab), 0);
        // The page is a dialog of its own, found by its own template id. It belongs to the second
        // tab and so is hidden while the first is selected.
        auto page = session.Dialog(kPageId);
        EXPECT_FALSE(page.IsVisible(kPageEdit));
        ASSERT_TRUE(main.SelectTab(kTab, 1));
        EXPECT_EQ(main.Selection(kTab), 1);
        EXPECT_TRUE(page.IsVisible(kPageEdit));
        EXPECT_EQ(page.Text(kPageEdit), "page");
        ExpectWholeLayout(page);
        page.Screenshot("wx_selftest_page");
        ASSERT_TRUE(main.SelectTab(kTab, 2));
        EXPECT_FALSE(page.IsVisible(kPageEdit));
        OnMain([](CTestMainDlg& d) {
            // The program noted the new index at each of the two clicks.
            EXPECT_EQ(d.tabChanges, (std::vector<int>{1, 2}));
            // SetCurSel returns the tab that was selected before.
            EXPECT_EQ(d.m_tab.SetCurSel(0), 2);
            EXPECT_EQ(d.tabChanges.size(), 2u) << "SetCurSel sends no notification";
            CRect item;
            EXPECT_TRUE(d.m_tab.GetItemRect(1, &item));
            // The second tab starts to the right of the first, so its left edge cannot be 0.
            EXPECT_GT(item.left, 0);
            // The three tabs have the indexes 0 to 2.
            EXPECT_FALSE(d.m_tab.GetItemRect(3, &item));
        });
    });
}

TEST_F(WxKitTest, IpAddressReadsAndWritesAsOneNumber) {
    RunApp([&] {
        OnMain([](CTestMainDlg& d) {
            d.m_address.SetAddress(192, 168, 1, 20);
            BYTE a = 0, b = 0, c = 0, e = 0;
            // The result is the number of fields that are filled in: four here, none after
            // ClearAddress.
            EXPECT_EQ(d.m_address.GetAddress(a, b, c, e), 4);
            EXPECT_EQ(std::vector<int>({a, b, c, e}), (std::vector<int>{192, 168, 1, 20}));
            DWORD value = 0;
            EXPECT_EQ(d.m_address.GetAddress(value), 4);
            // The first field goes into the highest byte: 192 is C0, 168 is A8, 1 is 01 and 20 is
            // 14.
            EXPECT_EQ(value, 0xC0A80114u);
            d.m_address.ClearAddress();
            EXPECT_TRUE(d.m_address.IsBlank());
            EXPECT_EQ(d.m_address.GetAddress(value), 0);
            EXPECT_EQ(value, 0u);
        });
    });
}

TEST_F(WxKitTest, ProgressPositionStaysInItsRange) {
    RunApp([&] {
        OnMain([](CTestMainDlg& d) {
            d.m_progress.SetRange(10, 20);
            EXPECT_EQ(d.m_progress.SetPos(50), 10) << "the old position, raised to the new range";
            // 50 is cut to the upper end of the range, and -5 further down is raised to the lower
            // end. SetPos returns the position before the call, which is why the next one gives
            // 20.
            EXPECT_EQ(d.m_progress.GetPos(), 20);
            EXPECT_EQ(d.m_progress.SetPos(-5), 20);
            EXPECT_EQ(d.m_progress.GetPos(), 10);
        });
    });
}

TEST_F(WxKitTest, TimerTicksUntilKilled) {
    // Atomic because the handler counts on the UI thread while the script reads the count from its
    // own thread.
    std::atomic<int> ticks{0};
    RunApp(
        [&] {
            ASSERT_TRUE(session.WaitUntil([&] { return ticks >= 3; }));
            // These timers run on the real clock. At 20 ms a period, a timer that was still alive
            // would tick several times in this pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_EQ(ticks, 3) << "no tick after KillTimer";
        },
        [&](CTestMainDlg& d) {
            d.onInit = [](CTestMainDlg& dlg) { dlg.SetTimer(7, 20, nullptr); };
            d.onTimer = [&](CTestMainDlg& dlg, UINT_PTR id) {
                EXPECT_EQ(id, 7u);
                if (++ticks == 3) {
                    dlg.KillTimer(7);
                }
            };
        });
}

// A window thread that waits in OnDestroy for a worker blocked in a send to
// it must not deadlock: the send gives up and does not run its work.
TEST_F(WxKitTest, SendToClosingWindowGivesUpWithoutRunningIt) {
    std::atomic<bool> ran{false};
    // Starting at -1 tells a send that gave up, which stores 0, from one that never returned a
    // result.
    std::atomic<int> sendResult{-1};
    RunApp([&] { ASSERT_TRUE(Main().Close()); },
           [&](CTestMainDlg& d) {
               d.onDestroy = [&](CTestMainDlg& dlg) {
                   // The handle is read here, on the window thread, and the worker gets its own
                   // copy.
                   HWND window = dlg.m_hWnd;
                   std::thread worker(
                       [&, window] { sendResult = dlgkit::SendToWindowThread(window, [&] { ran = true; }) ? 1 : 0; });
                   // While this thread waits here it cannot run the worker's function, so the join
                   // returns only because the send gives up.
                   worker.join();
               };
           });
    EXPECT_EQ(sendResult, 0);
    EXPECT_FALSE(ran);
}

TEST_F(WxKitTest, PostFromWorkerRunsOnWindowThread) {
    std::atomic<bool> onUiThread{false};
    RunApp([&] {
        HWND window = nullptr;
        // The handle is read on the UI thread; afterwards the script's thread uses it to send.
        OnMain([&](CTestMainDlg& d) { window = d.m_hWnd; });
        const auto uiThread = std::this_thread::get_id();
        (void)uiThread;
        std::thread::id seen;
        // The send returns after its work has run, so the id can be read right after it.
        ASSERT_TRUE(dlgkit::SendToWindowThread(window, [&] { seen = std::this_thread::get_id(); }));
        EXPECT_NE(seen, std::this_thread::get_id()) << "the work ran on the window thread, not the caller's";
        // Reached only if no ASSERT has ended the script early, so the check after RunApp shows
        // that the script ran to its end.
        onUiThread = true;
    });
    EXPECT_TRUE(onUiThread);
}

TEST_F(WxKitTest, MessageBoxesCarryTheApplicationName) {
    RunApp([&] {
        ASSERT_TRUE(Main().Click(kBoxes));
        // The session's hook answers a box at once without showing it, so both are recorded by the
        // time Click returns.
        const auto boxes = session.MessageBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        std::string appName;
        // The name is read on the UI thread, as is other state of the program.
        session.OnUi([&] { appName = AfxGetAppName(); });
        EXPECT_FALSE(appName.empty());
        EXPECT_EQ(boxes[0].text, "From the window");
        EXPECT_EQ(boxes[0].caption, appName);
        EXPECT_EQ(boxes[1].caption, appName);
        EXPECT_EQ(boxes[1].style, static_cast<std::uint32_t>(MB_OK | MB_ICONWARNING));
    });
}

// Edit positions count bytes of UTF-8, as the ANSI edit messages count
// characters of their code page; the text keeps the program's line ends.
TEST_F(WxKitTest, EditSelectionCountsBytesAndKeepsLineEnds) {
    RunApp([&] {
        OnMain([](CTestMainDlg& d) {
            CEdit& edit = d.m_page.m_edit;
            edit.SetWindowText("T\xC3\xBCr");
            // An end of -1 selects up to the end of the text. The text has three letters but four
            // bytes, as the middle one takes two, so the selection is 0 to 4.
            edit.SetSel(0, -1);
            int start = -1;
            int end = -1;
            edit.GetSel(start, end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, 4);
            // Bytes 1 to 3 are exactly the two bytes of the middle letter. Replacing them must
            // give "Tor" with no stray byte left.
            edit.SetSel(1, 3);
            edit.ReplaceSel("o");
            CString text;
            edit.GetWindowText(text);
            EXPECT_EQ(text.str(), "Tor");
            d.m_status.SetWindowText("done.\r\n");
            d.m_status.GetWindowText(text);
            EXPECT_EQ(text.str(), "done.\r\n");
        });
    });
}

// A message box asked for on a worker thread is shown by the window thread;
// the worker gets the answer.
TEST_F(WxKitTest, MessageBoxFromWorkerIsShownByTheWindowThread) {
    RunApp([&] {
        int answer = 0;
        std::thread worker([&] { answer = AfxMessageBox("From a worker", MB_YESNO); });
        // The join blocks the script's thread and not the window thread, which stays free to
        // answer the box.
        worker.join();
        // The hook gives the answer of the first button, which is Yes for MB_YESNO.
        EXPECT_EQ(answer, IDYES);
        const auto boxes = session.MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "From a worker");
    });
}

TEST_F(WxKitTest, TextColourComesFromTheProgram) {
    RunApp([&] {
        auto main = Main();
        // TextColour puts red into the highest of its three bytes; in a COLORREF the same number
        // would be blue.
        EXPECT_EQ(main.TextColour(kNotice), 0xFF0000u) << "OnCtlColor paints the notice red";
        EXPECT_NE(main.TextColour(kStatus), 0xFF0000u);
    });
}

TEST_F(WxKitTest, DisabledAndHiddenControlsIgnoreTheUser) {
    RunApp([&] {
        auto main = Main();
        EXPECT_FALSE(main.IsEnabled(kDisabled));
        // Click gives false when the button cannot be reached, and sends no event.
        EXPECT_FALSE(main.Click(kDisabled));
        EXPECT_FALSE(main.IsVisible(kNotice));
        ASSERT_TRUE(main.Click(kCount));
        ASSERT_TRUE(main.Click(kCount));
        EXPECT_EQ(main.Text(kStatus), "Clicked 2");
    });
}

TEST_F(WxKitTest, AboutBoxOpensFromTheWindowMenuModally) {
    RunApp([&] {
        auto main = Main();
        EXPECT_EQ(main.WindowMenuTexts(), (std::vector<std::string>{"&About kit_test..."}));
        // Returns while the About box is still open: OnUi is released from inside the modal loop
        // that the command started.
        ASSERT_TRUE(main.ChooseWindowMenuItem(kAboutCommand));
        auto about = session.Dialog(kAboutId);
        ASSERT_TRUE(about.IsAlive());
        EXPECT_EQ(about.Caption(), "About kit_test");
        EXPECT_FALSE(main.Click(kCount)) << "the main window waits behind the modal About box";
        ExpectWholeLayout(about);
        about.Screenshot("wx_selftest_about");
        ASSERT_TRUE(about.Click(IDOK));
        // The box goes away only some time after the click, so the test waits before it expects
        // the main window to react again.
        EXPECT_TRUE(about.WaitGone());
        EXPECT_TRUE(main.Click(kCount));
    });
}

TEST_F(WxKitTest, ControlsCarryTheirLabelsAsAccessibleNames) {
    RunApp([&] {
        auto main = Main();
        EXPECT_EQ(main.AccessibleName(kCount), "Count");
        EXPECT_EQ(main.AccessibleName(kSend), "Send");
    });
}

TEST_F(WxKitTest, MainWindowLayoutHasNoOverlapAndNoCutText) {
    RunApp([&] {
        auto main = Main();
        ExpectWholeLayout(main);
        main.Screenshot("wx_selftest_main");
    });
}

}  // namespace
