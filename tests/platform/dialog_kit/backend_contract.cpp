/*
 * Runs one set of parameterised tests against whichever dialog backend the parameter makes, so
 * that all of them show the same behaviour. For each test the fixture makes an environment,
 * borrows its backend and creates a child dialog from one shared template, with a sink that
 * records the events. The tests find the controls by id and work on them through the backend's
 * calls, checking results, events and what stays valid after destruction. The last test opens a
 * modal dialog of its own, whose sink posts tasks from a second thread.
 */
#include "backend_contract.h"

#include <thread>

namespace backend_contract {

using dlgkit::ControlKind;
using dlgkit::DialogStyle;
using dlgkit::Style;
using Strings = std::vector<std::string>;

namespace {
// For a backend that needs nothing around it: the environment owns it, and the reference handed
// out is good for as long as the environment lives.
class OwningEnvironment : public Environment {
public:
    explicit OwningEnvironment(std::unique_ptr<dlgkit::Backend> backend) : backend_(std::move(backend)) {}
    dlgkit::Backend& GetBackend() override { return *backend_; }

private:
    std::unique_ptr<dlgkit::Backend> backend_;
};
}  // namespace

BackendUnderTest OwnedBackend(std::string name, std::function<std::unique_ptr<dlgkit::Backend>()> make) {
    // Nothing is created yet. The factory is kept in the closure and called each time a test asks
    // for its environment, so no state passes from one test to the next.
    return BackendUnderTest{std::move(name), [make = std::move(make)]() -> std::unique_ptr<Environment> {
                                return std::make_unique<OwningEnvironment>(make());
                            }};
}

// Serves GoogleTest as a name generator for the parameterised suite. The names must be unique and
// hold only letters and digits, as they become part of the test names.
std::string NameOf(const ::testing::TestParamInfo<BackendUnderTest>& info) {
    return info.param.name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackendUnderTest. Without it a failure would print the parameter as raw bytes.
void PrintTo(const BackendUnderTest& backend, std::ostream* os) {
    *os << backend.name;
}

// Records every event, in order of arrival, and answers with a default result. The dialog handle
// is ignored, so one sink should serve one dialog.
dlgkit::EventResult RecordingSink::HandleEvent(dlgkit::NativeHandle, const dlgkit::Event& event) {
    kinds.push_back(event.kind);
    return dlgkit::EventResult();
}

const dlgkit::DialogTemplate& ContractDialog() {
    // Built on first use and shared by the tests, including the modal one. Several tests rest on
    // its details: the sorted combo's items are given out of order, and the dialog lacks the
    // Visible style.
    static const dlgkit::DialogTemplate dialog(
        901, "Backend contract", 300, 200, DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::ModalFrame,
        "MS Shell Dlg", 8,
        {
            {ControlKind::ComboBox, kCombo, "", {7, 7, 80, 80}, Style::DropDown | Style::VScroll},
            {ControlKind::ComboBox,
             kSortedCombo,
             "",
             {95, 7, 80, 80},
             Style::DropDownList | Style::Sort,
             {"pear", "Apple", "fig"}},
            {ControlKind::ListBox, kList, "", {7, 25, 80, 60}, Style::Border | Style::VScroll},
            {ControlKind::ListView, kReport, "", {95, 25, 150, 60}, Style::ReportView | Style::Border},
            {ControlKind::Tab, kTab, "", {7, 90, 150, 60}},
            {ControlKind::IpAddress, kAddress, "", {165, 90, 100, 14}},
            {ControlKind::Progress, kProgress, "", {165, 110, 100, 10}},
            {ControlKind::Edit, kEdit, "", {165, 125, 100, 40}, Style::MultiLine | Style::Border},
            {ControlKind::Label, kLabel, "Label", {7, 160, 60, 8}},
        });
    return dialog;
}

namespace {

// Both kinds with an item list, and what their window text does.
struct ItemControlCase {
    const char* name;
    int id;
    bool selectionShowsText;  // a combo's edit field shows the selected item
};

// The sorted combo is not listed, because ItemAdd would place its items by sort order and the
// fixed positions in the test would not hold.
const ItemControlCase kItemControls[] = {{"Combo", kCombo, true}, {"ListBox", kList, false}};

}  // namespace

// The environment comes first, since it provides the backend, and sink_ already receives events
// while the dialog is being created. The fatal assertion keeps the test body from running without
// a dialog.
void BackendContract::SetUp() {
    environment_ = GetParam().make();
    b = &environment_->GetBackend();
    dialog_ = b->CreateChildDialog(ContractDialog(), nullptr, &sink_);
    ASSERT_NE(dialog_, nullptr);
}

// Runs even when SetUp failed, hence the checks for null. A test that destroys the dialog itself
// sets dialog_ to null so that it is not destroyed twice.
void BackendContract::TearDown() {
    if (b != nullptr && dialog_ != nullptr) {
        b->DestroyWindowTree(dialog_);
    }
}

dlgkit::NativeHandle BackendContract::Control(int id) const {
    return b->ControlById(dialog_, id);
}

TEST_P(BackendContract, DialogGetsCreatedAndInitDialogFirst) {
    // Both events have arrived before CreateChildDialog returned. The check asks for at least two,
    // as others may follow them.
    ASSERT_GE(sink_.kinds.size(), 2u);
    EXPECT_EQ(sink_.kinds[0], dlgkit::EventKind::Created);
    EXPECT_EQ(sink_.kinds[1], dlgkit::EventKind::InitDialog);
    EXPECT_TRUE(b->IsDialog(dialog_));
    EXPECT_EQ(b->ControlIdOf(Control(kList)), kList);
    EXPECT_EQ(b->KindOf(Control(kReport)), ControlKind::ListView);
    EXPECT_EQ(b->ParentOf(Control(kTab)), dialog_);
    EXPECT_EQ(Control(4242), nullptr);
    EXPECT_EQ(b->Text(Control(kLabel)), "Label");
}

TEST_P(BackendContract, DestroyingSendsDestroyThenFinalDestroyAndLeavesNeutralHandles) {
    // The handles are fetched while the dialog lives, because ControlById finds nothing once it is
    // gone.
    const dlgkit::NativeHandle list = Control(kList);
    const dlgkit::NativeHandle report = Control(kReport);
    b->ItemAdd(list, "kept?");
    // Drops the events of creation, so that what is recorded from here on belongs to the
    // destruction.
    sink_.kinds.clear();
    b->DestroyWindowTree(dialog_);
    // Controls may still notify while they go, as Windows' own do (a list
    // view announces that its items are deleted, a combo that it loses the
    // focus); the dialog's own events are exactly these two, in this order.
    std::vector<dlgkit::EventKind> own;
    for (dlgkit::EventKind kind : sink_.kinds) {
        if (kind != dlgkit::EventKind::Command && kind != dlgkit::EventKind::Notify) {
            own.push_back(kind);
        }
    }
    EXPECT_EQ(own, (std::vector<dlgkit::EventKind>{dlgkit::EventKind::Destroy, dlgkit::EventKind::FinalDestroy}));
    ASSERT_FALSE(sink_.kinds.empty());
    EXPECT_EQ(sink_.kinds.back(), dlgkit::EventKind::FinalDestroy) << "nothing after the last event";
    EXPECT_FALSE(b->IsAlive(dialog_));
    EXPECT_FALSE(b->IsAlive(list));
    // A call on a destroyed handle must not crash but give the answer for "nothing there": -1,
    // false, an empty text or 0, depending on the call. ItemText even gets a null output pointer,
    // so it has to return before it writes.
    EXPECT_EQ(b->ItemCount(list), -1);
    EXPECT_EQ(b->ItemAdd(list, "x"), -1);
    EXPECT_FALSE(b->ItemText(list, 0, nullptr));
    EXPECT_EQ(b->Text(list), "");
    EXPECT_EQ(b->ReportItemCount(report), 0);
    EXPECT_EQ(b->ControlById(dialog_, kList), nullptr);
    // A null handle is answered in the same way as a dead one.
    EXPECT_EQ(b->ItemCount(nullptr), -1);
    EXPECT_EQ(b->TabSelection(nullptr), -1);
    EXPECT_EQ(b->ProgressPos(nullptr), 0);
    dialog_ = nullptr;
}

TEST_P(BackendContract, TemplateItemsOfASortedComboAreSorted) {
    const dlgkit::NativeHandle sorted = Control(kSortedCombo);
    ASSERT_EQ(b->ItemCount(sorted), 3);
    Strings items(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(b->ItemText(sorted, i, &items[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(items, (Strings{"Apple", "fig", "pear"}));
    // Filling the list from the template selects nothing.
    EXPECT_EQ(b->ItemSelection(sorted), -1);
    // Add sorts; Insert keeps the position it is given.
    EXPECT_EQ(b->ItemAdd(sorted, "banana"), 1);
    EXPECT_EQ(b->ItemInsert(sorted, 0, "zucchini"), 0);
    // The list is now zucchini, Apple, banana, fig, pear, so the match is at 2. Upper and lower
    // case are treated alike.
    EXPECT_EQ(b->ItemFindExact(sorted, -1, "BANANA"), 2);
}

TEST_P(BackendContract, ItemListsFollowTheWindowsRules) {
    for (const ItemControlCase& c : kItemControls) {
        SCOPED_TRACE(c.name);
        const dlgkit::NativeHandle list = Control(c.id);
        EXPECT_EQ(b->ItemAdd(list, "Charlie"), 0);  // unsorted: at the end
        // Position -1 means the end. The next insert at 1 then moves "Echo" to 2.
        EXPECT_EQ(b->ItemInsert(list, -1, "Echo"), 1);
        EXPECT_EQ(b->ItemInsert(list, 1, "delta"), 1);
        // With three items, 4 lies past the end. The item is refused and not appended, unlike a
        // row in a report.
        EXPECT_EQ(b->ItemInsert(list, 4, "beyond"), -1);
        EXPECT_EQ(b->ItemCount(list), 3);

        EXPECT_EQ(b->ItemSelect(list, 2), 2);
        EXPECT_EQ(b->Text(list), c.selectionShowsText ? "Echo" : "");
        EXPECT_EQ(b->ItemInsert(list, 0, "Alpha"), 0);  // the selection stays on "Echo"
        EXPECT_EQ(b->ItemSelection(list), 3);
        // Removes "Charlie" from Alpha, Charlie, delta, Echo. Three items remain, and the
        // selection moves from 3 to 2 because it follows "Echo".
        EXPECT_EQ(b->ItemDelete(list, 1), 3);  // items left
        EXPECT_EQ(b->ItemSelection(list), 2);
        EXPECT_EQ(b->ItemDelete(list, 3), -1);

        std::string text;
        EXPECT_TRUE(b->ItemText(list, 1, &text));
        EXPECT_EQ(text, "delta");
        EXPECT_FALSE(b->ItemText(list, 3, &text));
        EXPECT_EQ(b->ItemFindExact(list, -1, "DELTA"), 1);
        // The search starts after the given index: it looks at 2 first and then goes on from the
        // top, finding "Alpha" at 0.
        EXPECT_EQ(b->ItemFindExact(list, 1, "alpha"), 0);  // wraps round
        // The beginning of an item is not enough; the whole text has to match.
        EXPECT_EQ(b->ItemFindExact(list, -1, "del"), -1);

        EXPECT_EQ(b->ItemSelect(list, 7), -1);  // out of range clears
        EXPECT_EQ(b->ItemSelection(list), -1);
        EXPECT_EQ(b->Text(list), "");
        EXPECT_EQ(b->ItemSelect(list, 0), 0);
        EXPECT_EQ(b->ItemDelete(list, 0), 2);  // the selected item goes, and the selection with it
        EXPECT_EQ(b->ItemSelection(list), -1);

        // Selects an item again, so that the reset has a selection and a combo's text to clear.
        b->ItemSelect(list, 0);
        b->ItemReset(list);
        EXPECT_EQ(b->ItemCount(list), 0);
        EXPECT_EQ(b->ItemSelection(list), -1);
        EXPECT_EQ(b->Text(list), "");
    }
    EXPECT_EQ(b->ListBoxTopIndex(Control(kList)), 0);
    EXPECT_EQ(b->ItemCount(Control(kReport)), -1);  // not an item-list control
}

TEST_P(BackendContract, ReportRowsAndColumns) {
    const dlgkit::NativeHandle report = Control(kReport);
    EXPECT_EQ(b->ReportInsertColumn(report, 0, "Num", 0, 40), 0);
    EXPECT_EQ(b->ReportInsertColumn(report, 1, "Name", 0, 110), 1);
    EXPECT_EQ(b->ReportColumnCount(report), 2);
    EXPECT_EQ(b->ReportColumnWidth(report, 1), 110);
    EXPECT_TRUE(b->ReportSetColumnWidth(report, 1, 90));
    EXPECT_EQ(b->ReportColumnWidth(report, 1), 90);
    EXPECT_FALSE(b->ReportSetColumnWidth(report, 5, 90));

    EXPECT_EQ(b->ReportInsertItem(report, 0, "1"), 0);
    EXPECT_EQ(b->ReportInsertItem(report, 9, "2"), 1);  // beyond the end: appended
    EXPECT_TRUE(b->ReportSetItemText(report, 1, 1, "two"));
    // There are rows 0 and 1 and columns 0 and 1, so index 2 is just outside in both directions.
    // Setting a cell never adds a row or a column.
    EXPECT_FALSE(b->ReportSetItemText(report, 2, 1, "no row"));
    EXPECT_FALSE(b->ReportSetItemText(report, 0, 2, "no column"));
    EXPECT_EQ(b->ReportItemText(report, 1, 0), "2");
    EXPECT_EQ(b->ReportItemText(report, 1, 1), "two");
    EXPECT_EQ(b->ReportItemText(report, 0, 1), "");
    // Reading outside the table gives an empty text, the same as a cell that was never set.
    EXPECT_EQ(b->ReportItemText(report, 5, 0), "");

    EXPECT_TRUE(b->ReportDeleteItem(report, 0));
    // The remaining row has moved up to 0, so index 1 no longer exists. Its second cell moves with
    // it, as the next check shows.
    EXPECT_FALSE(b->ReportDeleteItem(report, 1));
    EXPECT_EQ(b->ReportItemText(report, 0, 1), "two");
    EXPECT_TRUE(b->ReportDeleteAll(report));
    EXPECT_EQ(b->ReportItemCount(report), 0);
    EXPECT_EQ(b->ReportColumnCount(report), 2);  // columns stay
}

TEST_P(BackendContract, TabSelectionAndGeometry) {
    const dlgkit::NativeHandle tab = Control(kTab);
    EXPECT_EQ(b->TabSelection(tab), -1);
    EXPECT_EQ(b->TabInsert(tab, 0, "One"), 0);
    EXPECT_EQ(b->TabSelection(tab), 0);  // the first tab is selected
    EXPECT_EQ(b->TabInsert(tab, 1, "Two"), 1);
    EXPECT_EQ(b->TabInsert(tab, 0, "Zero"), 0);
    EXPECT_EQ(b->TabCount(tab), 3);
    EXPECT_EQ(b->TabSelection(tab), 1);  // still "One"
    // TabSelect returns the old selection and not the new one: 2 is selected now, but the answer
    // is 1.
    EXPECT_EQ(b->TabSelect(tab, 2), 1);  // the previous selection
    // An index outside the tabs returns -1 and leaves the selection at 2, whereas ItemSelect would
    // clear it.
    EXPECT_EQ(b->TabSelect(tab, 3), -1);
    EXPECT_EQ(b->TabSelection(tab), 2);

    dlgkit::PixelRect first;
    dlgkit::PixelRect second;
    ASSERT_TRUE(b->TabItemRect(tab, 0, &first));
    ASSERT_TRUE(b->TabItemRect(tab, 1, &second));
    EXPECT_LE(first.right, second.left);  // side by side, in order
    EXPECT_FALSE(b->TabItemRect(tab, 3, &first));

    const dlgkit::PixelRect window = b->ClientRect(tab);
    dlgkit::PixelRect area = window;
    // With false, the outer rectangle is turned into the area for the page; with true, the reverse
    // is done. Going there and back has to restore all four edges exactly.
    b->TabAdjustRect(tab, false, &area);
    EXPECT_GT(area.top, window.top);  // below the row of tabs
    EXPECT_LT(area.right - area.left, window.right - window.left);
    b->TabAdjustRect(tab, true, &area);
    EXPECT_EQ(area.left, window.left);
    EXPECT_EQ(area.top, window.top);
    EXPECT_EQ(area.right, window.right);
    EXPECT_EQ(area.bottom, window.bottom);
}

TEST_P(BackendContract, IpAddressFieldsAndBlanks) {
    const dlgkit::NativeHandle ip = Control(kAddress);
    // Starts at a value other than 0, so that the check below proves that a blank control writes 0
    // to it.
    std::uint32_t address = 123;
    EXPECT_TRUE(b->IpIsBlank(ip));
    EXPECT_EQ(b->IpAddress(ip, &address), 0);
    EXPECT_EQ(address, 0u);
    b->IpSetAddress(ip, 0xC0A80114u);  // 192.168.1.20
    EXPECT_FALSE(b->IpIsBlank(ip));
    // The result is the number of fields filled in, 4 for a full address and 0 for a blank one.
    // The first field is the highest byte: 0xC0 is 192.
    EXPECT_EQ(b->IpAddress(ip, &address), 4);
    EXPECT_EQ(address, 0xC0A80114u);
    b->IpClear(ip);
    EXPECT_TRUE(b->IpIsBlank(ip));
    EXPECT_EQ(b->IpAddress(ip, &address), 0);
    EXPECT_EQ(address, 0u);
}

TEST_P(BackendContract, ProgressPositionIsClampedToItsRange) {
    const dlgkit::NativeHandle bar = Control(kProgress);
    EXPECT_EQ(b->ProgressRange(bar).x, 0);
    EXPECT_EQ(b->ProgressRange(bar).y, 100);
    EXPECT_EQ(b->ProgressSetPos(bar, 40), 0);
    // ProgressSetPos returns the position before the call, here 40, while 150 is cut to the upper
    // limit of 100.
    EXPECT_EQ(b->ProgressSetPos(bar, 150), 40);
    EXPECT_EQ(b->ProgressPos(bar), 100);
    b->ProgressSetRange(bar, 0, 10);
    EXPECT_EQ(b->ProgressRange(bar).y, 10);
    EXPECT_EQ(b->ProgressPos(bar), 10);  // moved into the new range
    b->ProgressSetPos(bar, -3);
    EXPECT_EQ(b->ProgressPos(bar), 0);
}

TEST_P(BackendContract, EditLinesSelectionAndText) {
    const dlgkit::NativeHandle edit = Control(kEdit);
    b->SetText(edit, "first\r\nsecond");
    EXPECT_EQ(b->EditLineCount(edit), 2);
    EXPECT_EQ(b->EditLine(edit, 1), "second");
    EXPECT_EQ(b->EditLine(edit, 2), "");
    // The end is exclusive, so 0 to 5 covers "first" and leaves the line break alone.
    b->EditSetSelection(edit, 0, 5);
    EXPECT_EQ(b->EditSelection(edit).x, 0);
    EXPECT_EQ(b->EditSelection(edit).y, 5);
    b->EditReplaceSelection(edit, "1st");
    EXPECT_EQ(b->Text(edit), "1st\r\nsecond");
    b->EditSetSelection(edit, 0, -1);  // to the end
    // The text is now 11 bytes long, 3 + 2 + 6, as the line break counts as two.
    EXPECT_EQ(b->EditSelection(edit).y, static_cast<int>(b->Text(edit).size()));
    // Bytes that are not UTF-8 are shown as U+FFFD.
    b->SetText(edit, "a\xFF");
    // The one invalid byte becomes the three bytes of U+FFFD in UTF-8, so the text read back is
    // longer than the one set.
    EXPECT_EQ(b->Text(edit), "a\xEF\xBF\xBD");
}

TEST_P(BackendContract, VisibilityAndEnabledFlags) {
    const dlgkit::NativeHandle label = Control(kLabel);
    // A control counts as shown only if its dialog is shown too. Showing the dialog is enough to
    // make the label visible.
    EXPECT_FALSE(b->IsShown(label));  // the dialog was created without Visible
    b->ShowState(dialog_, dlgkit::ShowCommand::Show);
    EXPECT_TRUE(b->IsShown(label));
    EXPECT_TRUE(b->ShowState(label, dlgkit::ShowCommand::Hide));  // it was visible
    EXPECT_FALSE(b->IsShown(label));
    // SetEnabled tells whether the control was disabled before, not whether the call worked. The
    // first call therefore gives false and the second true.
    EXPECT_FALSE(b->SetEnabled(label, false));  // it was not disabled
    EXPECT_FALSE(b->IsEnabled(label));
    EXPECT_TRUE(b->SetEnabled(label, true));
    EXPECT_TRUE(b->IsEnabled(label));
}

namespace {

// Ends its modal loop from a task that another thread posts after a run of
// numbered ones, and notes where and in which order the tasks ran.
class PostingSink : public dlgkit::WindowSink {
public:
    explicit PostingSink(dlgkit::Backend* backend) : backend_(backend) {}
    // The thread uses this object and its backend, so it must have ended before the members go.
    // Destroying a std::thread that is still joinable would also end the program. If InitDialog
    // never came, there is nothing to join.
    ~PostingSink() {
        if (poster_.joinable()) {
            poster_.join();
        }
    }

    dlgkit::EventResult HandleEvent(dlgkit::NativeHandle dialog, const dlgkit::Event& event) override {
        // The thread starts only now because it needs the dialog's handle for the last task.
        if (event.kind == dlgkit::EventKind::InitDialog) {
            poster_ = std::thread([this, dialog] {
                for (int n = 0; n < kTasks; ++n) {
                    backend_->PostTask([this, n] {
                        order.push_back(n);
                        threads.push_back(std::this_thread::get_id());
                    });
                }
                // Posted last from the same thread, so it runs after the numbered tasks. If the
                // order were not kept, the loop could end early and leave order short.
                backend_->PostTask([this, dialog] { backend_->EndModalDialog(dialog, 7); });
            });
        }
        return dlgkit::EventResult();
    }

    static constexpr int kTasks = 50;
    // Touched only by the tasks, which run on the UI thread.
    std::vector<int> order;
    std::vector<std::thread::id> threads;

private:
    dlgkit::Backend* backend_;
    std::thread poster_;
};

}  // namespace

// The cross-thread hand-off (the kit's SendMessage and PostMessage) rests on
// PostTask: a task posted from another thread runs on the UI thread, in the
// order posted, also in a modal dialog's loop.
TEST_P(BackendContract, TasksPostedFromAnotherThreadRunInOrderOnTheUiThreadInAModalLoop) {
    PostingSink sink(b);
    // Blocks until the last task ends the dialog, and returns the 7 given there. The tasks run on
    // this thread, so order and threads can be read afterwards without a lock.
    EXPECT_EQ(b->RunModalDialog(ContractDialog(), nullptr, &sink), 7);
    std::vector<int> expected(PostingSink::kTasks);
    for (int n = 0; n < PostingSink::kTasks; ++n) {
        expected[static_cast<std::size_t>(n)] = n;
    }
    EXPECT_EQ(sink.order, expected);
    for (const std::thread::id& thread : sink.threads) {
        // The thread that runs the modal loop is the UI thread, here the one that runs the test.
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

}  // namespace backend_contract
