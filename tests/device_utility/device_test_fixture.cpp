/*
 * Runs the utility on the headless backend for one test at a time and turns the simulated device's
 * log into values that tests can compare. SetUp gives the device a private directory and a known
 * state, StartApp launches the program, and TearDown undoes both in reverse. The device is reached
 * through global functions, so its connection, callback and log are shared by all tests in the
 * process; that is why both ends of a test reset them. The free functions at the end only read
 * that log, the dialogs or the templates.
 */
#include "device_test_fixture.h"

#include "dialog_kit/dialog_template.h"

#include <stdlib.h>

namespace device_test {

namespace {

// mkdtemp creates the directory and writes the final name over the X's, hence the modifiable
// string. An empty path reports failure, which SetUp turns into a failed test.
std::filesystem::path MakeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tqr7300-utility-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

}  // namespace

void DeviceUtilityTest::SetUp() {
    stateDirectory_ = MakeTemporaryDirectory();
    ASSERT_FALSE(stateDirectory_.empty());
    // Set before the reset, so that the reset and everything after it work on this test's
    // directory.
    ASSERT_EQ(TQR7300Test_SetStateDirectory(stateDirectory_.string().c_str()), 1);
    Disconnect();
    RegisterCallBackFunction(nullptr);
    ASSERT_EQ(TQR7300Test_Reset(), 1);
    ASSERT_EQ(TQR7300Test_FreezeTime(kDeviceClockStartMs), 1);
}

void DeviceUtilityTest::TearDown() {
    // A test may have closed the program itself, and some never start it.
    if (started_ && h.IsRunning()) {
        CloseApp();
    }
    Disconnect();
    RegisterCallBackFunction(nullptr);
    TQR7300Test_WaitLowBatteryDelivered(2000);
    TQR7300Test_Reset();
    // The device lets go of the directory before it is deleted. The error_code overload below
    // keeps a failed deletion from throwing.
    TQR7300Test_SetStateDirectory(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(stateDirectory_, ignored);
}

void DeviceUtilityTest::StartApp() {
    h.SetProgramName(kProgramName);
    h.Start([] { return AfxWinMain(); });
    started_ = true;
}

void DeviceUtilityTest::CloseApp() {
    MainWindow().Close();
    EXPECT_TRUE(h.WaitForExit());
}

void DeviceUtilityTest::SelectTab(int index) {
    ASSERT_TRUE(MainWindow().SelectTab(kTabControlId, index));
}

void DeviceUtilityTest::OnMainWindow(const std::function<void(CTQR7300_UtilityDlg&)>& work) {
    h.RunOnUiThread([&] {
        auto* main = dynamic_cast<CTQR7300_UtilityDlg*>(AfxGetMainWnd());
        // ASSERT leaves only the lambda, which is enough to keep `work` from running on a null
        // window.
        ASSERT_NE(main, nullptr);
        work(*main);
    });
}

void DeviceUtilityTest::FinishStartupAndClearLog() {
    h.AdvanceTime(kConfig1CycleMs);
    TQR7300Test_ClearLog();
    h.ClearPauses();
}

void DeviceUtilityTest::Force(const char* function, std::int32_t result, std::initializer_list<std::int32_t> outValues,
                              std::int32_t calls) {
    const std::vector<std::int32_t> values(outValues);
    // An empty list is passed as a null pointer with count 0, so only the result is forced.
    ASSERT_EQ(TQR7300Test_Force(function, result, values.empty() ? nullptr : values.data(),
                                static_cast<std::int32_t>(values.size()), nullptr, 0, calls),
              1)
        << function;
}

std::vector<std::string> LoggedCalls() {
    std::vector<std::string> calls;
    const std::int32_t count = TQR7300Test_GetCallCount();
    for (std::int32_t i = 0; i < count; ++i) {
        char text[2048] = {};
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(TQR7300Test_FormatCall(i, text, sizeof text), 1);
        calls.emplace_back(text);
    }
    return calls;
}

std::vector<std::string> LoggedCallsOf(const std::string& function) {
    std::vector<std::string> calls;
    for (const std::string& call : LoggedCalls()) {
        // The opening parenthesis is part of the comparison, so a name that is merely the
        // beginning of a longer one does not match.
        if (call.compare(0, function.size() + 1, function + "(") == 0) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::vector<std::string> LoggedFunctionNames() {
    std::vector<std::string> names;
    const std::int32_t count = TQR7300Test_GetCallCount();
    for (std::int32_t i = 0; i < count; ++i) {
        TQR7300TestCall call{};
        EXPECT_EQ(TQR7300Test_GetCall(i, &call), 1);
        names.emplace_back(call.function);
    }
    return names;
}

int CountCalls(const char* function) {
    return TQR7300Test_CountCalls(function);
}

std::map<int, std::string> ControlTexts(dlgkit::headless::DialogView dialog) {
    std::map<int, std::string> texts;
    for (int id : dialog.ControlIds()) {
        texts[id] = dialog.Text(id);
    }
    return texts;
}

// Each label is compared with every other control except group boxes; two overlapping labels are
// therefore reported twice, once from each side.
std::vector<std::string> MisplacedLabels(int templateId) {
    std::vector<std::string> misplaced;
    const dlgkit::DialogTemplate* dialog = dlgkit::FindDialogTemplate(templateId);
    if (dialog == nullptr) {
        // A missing template yields an entry, so it cannot pass for a clean layout.
        return {"no template " + std::to_string(templateId)};
    }
    const auto overlap = [](const dlgkit::DluRect& a, const dlgkit::DluRect& b, bool isCombo) {
        // A combo's height in a template is its open list; closed it is one line.
        const int bHeight = isCombo ? 12 : b.height;
        // Strict comparisons let edges touch: a label at x 10 with width 20 does not overlap a
        // control at x 30.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + bHeight && b.y < a.y + a.height;
    };
    for (const auto& label : dialog->controls) {
        if (label.kind != dlgkit::ControlKind::Label) {
            continue;
        }
        const auto& r = label.place;
        if (r.x < 0 || r.y < 0 || r.x + r.width > dialog->width || r.y + r.height > dialog->height) {
            misplaced.push_back(label.text + " (outside)");
        }
        for (const auto& other : dialog->controls) {
            if (&other == &label || other.kind == dlgkit::ControlKind::GroupBox) {
                continue;
            }
            if (overlap(r, other.place, other.kind == dlgkit::ControlKind::ComboBox)) {
                misplaced.push_back(label.text + " (over " +
                                    (other.text.empty() ? std::to_string(other.id) : other.text) + ")");
            }
        }
    }
    return misplaced;
}

std::vector<std::uint32_t> PauseLengths(const dlgkit::headless::Harness& h) {
    std::vector<std::uint32_t> lengths;
    for (const auto& pause : h.Pauses()) {
        lengths.push_back(pause.length);
    }
    return lengths;
}

}  // namespace device_test
