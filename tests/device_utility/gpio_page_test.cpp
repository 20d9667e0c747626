// The "GPIO" page: the output mask from the four combos, "Set GPO", "Get GPO",
// "Get GPI" and the two-step refresh cycle of the first selection, inside the
// real main window against the simulated device.
#include "accessory_test_fixture.h"
#include "case_names.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace device_test {
namespace {

using dlgkit::ControlKind;

constexpr int kGpiBoxes[4] = {1001, 1002, 1003, 1004};
constexpr int kGpoBoxes[4] = {1005, 1006, 1007, 1008};
constexpr int kOutputCombos[4] = {1032, 1034, 1036, 1040};
constexpr int kGetGpiButton = 1033;
constexpr int kGetGpoButton = 1035;
constexpr int kSetGpoButton = 1037;

class GpioPageTest : public AccessoryPageTest {
protected:
    // Opens the page and lets its refresh cycle finish.
    dlgkit::headless::DialogView OpenGpio() {
        auto page = OpenPage(kTabGpio);
        // Covers both reads of the cycle, at 10 and 110 ms. Clearing the log afterwards lets tests
        // compare it as a whole with the calls of their own clicks.
        h.AdvanceTime(300);
        TQR7300Test_ClearLog();
        return page;
    }

    // Taking the array by reference with its size makes the compiler reject a row that does not
    // have exactly four IDs.
    static std::vector<std::string> Texts(const dlgkit::headless::DialogView& page, const int (&ids)[4]) {
        std::vector<std::string> texts;
        for (int id : ids) {
            texts.push_back(page.Text(id));
        }
        return texts;
    }
};

TEST_F(GpioPageTest, LayoutFollowsTheDialogUnits) {
    // OpenPage and not OpenGpio: the edit boxes are expected to be empty, and the refresh cycle
    // would fill them.
    auto page = OpenPage(kTabGpio);
    std::vector<PlacedControl> controls = {
        {kSetGpoButton, ControlKind::Button, "Set GPO", 343, 62, 50, 26, false},
        {kGetGpoButton, ControlKind::Button, "Get GPO", 343, 103, 50, 26, false},
        {kGetGpiButton, ControlKind::Button, "Get GPI", 343, 145, 50, 26, false},
    };
    const char* const lowTexts[4] = {"GPO 1 : Low", "GPO 2 : Low", "GPO 3 : Low", "GPO 4 : Low"};
    for (int i = 0; i < 4; ++i) {
        // Columns are 68 units apart and 62 wide, which leaves 6 between them: x is 71, 139, 207
        // and 275.
        const int x = 71 + 68 * i;
        controls.push_back({kOutputCombos[i], ControlKind::ComboBox, lowTexts[i], x, 69, 62, 50, false});
        controls.push_back({kGpoBoxes[i], ControlKind::Edit, "", x, 108, 62, 14, false});
        controls.push_back({kGpiBoxes[i], ControlKind::Edit, "", x, 151, 62, 14, false});
    }
    ExpectLayout(page, controls);
    // "Low" comes first, so the item index equals the level of the line, 0 or 1, and every line
    // starts out low.
    for (int i = 0; i < 4; ++i) {
        const std::string line = std::to_string(i + 1);
        EXPECT_EQ(page.Items(kOutputCombos[i]),
                  (std::vector<std::string>{"GPO " + line + " : Low", "GPO " + line + " : High"}));
        EXPECT_EQ(page.Selection(kOutputCombos[i]), 0);
    }
}

TEST_F(GpioPageTest, FirstSelectionReadsOutputsAtOnceAndInputs100msLater) {
    StartApp();
    // The Config 1 cycle has to be over, because the log is compared in full further down.
    FinishStartupAndClearLog();
    SelectTab(kTabGpio);
    EXPECT_EQ(CountCalls("GetGPOStatus"), 0) << "the cycle runs from the page's timer";

    h.AdvanceTime(10);
    EXPECT_EQ(CountCalls("GetGPOStatus"), 1);
    EXPECT_EQ(CountCalls("GetGPIStatus"), 0);
    // 99 ms and then one more show that the second read comes exactly 100 ms after the first, not
    // merely some time later.
    h.AdvanceTime(99);
    EXPECT_EQ(CountCalls("GetGPIStatus"), 0);
    h.AdvanceTime(1);
    EXPECT_EQ(CountCalls("GetGPIStatus"), 1);

    h.AdvanceTime(1000);
    // A second selection must add no reads. The full log compared below would also show reads from
    // a restarted Config 1 cycle.
    SelectTab(kTabConfig1);
    SelectTab(kTabGpio);
    h.AdvanceTime(1000);
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"GetGPOStatus()", "GetGPIStatus()"}));
    // An ended cycle leaves no timer of this page behind, beyond simply making no more reads.
    for (const auto& timer : h.Timers()) {
        EXPECT_NE(timer.templateId, kGpioPageId) << "the cycle has ended";
    }
    EXPECT_TRUE(h.Pauses().empty());
}

TEST_F(GpioPageTest, RefreshCycleFillsBothRows) {
    Force("GetGPOStatus", 1, {0x09});
    Force("GetGPIStatus", 1, {0x06});
    auto page = OpenGpio();
    EXPECT_EQ(Texts(page, kGpoBoxes),
              (std::vector<std::string>{"GPO 1 : High", "GPO 2 : Low", "GPO 3 : Low", "GPO 4 : High"}));
    EXPECT_EQ(Texts(page, kGpiBoxes),
              (std::vector<std::string>{"GPI 1 : Low", "GPI 2 : High", "GPI 3 : High", "GPI 4 : Low"}));
}

struct MaskCase {
    const char* name;
    int selections[4];  // -1: a typed text instead of a pick
    int mask;
};
std::ostream& operator<<(std::ostream& out, const MaskCase& c) {
    return out << c.name;
}

class GpioMaskTest : public GpioPageTest, public ::testing::WithParamInterface<MaskCase> {};

// Follows a mask from the combos to the device and back. Set GPO sends one call and reports in a
// message box but leaves the output row alone; only the later Get GPO click shows the new levels,
// from the state the simulated device has kept.
TEST_P(GpioMaskTest, SetGpoSendsTheMaskOfTheFourCombos) {
    auto page = OpenGpio();
    const auto outputsBefore = Texts(page, kGpoBoxes);
    for (int i = 0; i < 4; ++i) {
        if (GetParam().selections[i] < 0) {
            // The text matches no item, so the combo reports -1. The mask treats that as high, as
            // the "TypedThirdCountsAsHigh" case expects.
            ASSERT_TRUE(page.TypeText(kOutputCombos[i], "GPO High"));
            ASSERT_EQ(page.Selection(kOutputCombos[i]), -1);
        } else {
            ASSERT_TRUE(page.PickItem(kOutputCombos[i], GetParam().selections[i]));
        }
    }

    ASSERT_TRUE(page.Click(kSetGpoButton));

    // The complete log: one setter call, whose second argument is 1 for every mask, and no getter
    // after it.
    EXPECT_EQ(LoggedCalls(), (std::vector<std::string>{"SetGPOControl(" + std::to_string(GetParam().mask) + ", 1)"}));
    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Set GPO success.");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(boxes[0].style, MB_OK);
    EXPECT_EQ(boxes[0].ownerTemplateId, kGpioPageId);
    EXPECT_EQ(Texts(page, kGpoBoxes), outputsBefore) << "setting does not read back";

    ASSERT_TRUE(page.Click(kGetGpoButton));
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back("GPO " + std::to_string(i + 1) + ((GetParam().mask >> i) & 1 ? " : High" : " : Low"));
    }
    EXPECT_EQ(Texts(page, kGpoBoxes), expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, GpioMaskTest,
                         ::testing::Values(MaskCase{"HighLowHighLow", {1, 0, 1, 0}, 5},
                                           MaskCase{"AllHigh", {1, 1, 1, 1}, 15}, MaskCase{"AllLow", {0, 0, 0, 0}, 0},
                                           MaskCase{"TypedThirdCountsAsHigh", {0, 0, -1, 0}, 4},
                                           MaskCase{"OnlyLine4", {0, 0, 0, 1}, 8}),
                         tqr_test::PrintedCaseName{});

// The failure appears in a message box only: the output row keeps its texts, and the main window's
// status box does not take over the message.
TEST_F(GpioPageTest, FailedSetGpoShowsTheFailureBoxOnly) {
    auto page = OpenGpio();
    const auto outputsBefore = Texts(page, kGpoBoxes);
    Force("SetGPOControl", 0);

    ASSERT_TRUE(page.Click(kSetGpoButton));

    const auto boxes = h.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Set GPO failed!!!.");
    EXPECT_EQ(boxes[0].caption, kProgramName);
    EXPECT_EQ(Texts(page, kGpoBoxes), outputsBefore);
    EXPECT_NE(StatusText(), "Set GPO failed!!!.");
}

struct InputCase {
    int mask;
    std::vector<std::string> shown;
};
// Prints the mask in decimal, so 0x0A appears as "mask 10".
std::ostream& operator<<(std::ostream& out, const InputCase& c) {
    return out << "mask " << c.mask;
}

class GpioInputTest : public GpioPageTest, public ::testing::WithParamInterface<InputCase> {};

// Only bits 0 to 3 count: 0xF0 has none of them set and shows four lows, although the mask is not
// zero.
TEST_P(GpioInputTest, GetGpiShowsTheFourLowBitsOfTheMask) {
    auto page = OpenGpio();
    // Forced after the page has opened; earlier, the cycle's own read would have used up the
    // single answer.
    Force("GetGPIStatus", 1, {GetParam().mask});
    ASSERT_TRUE(page.Click(kGetGpiButton));
    EXPECT_EQ(Texts(page, kGpiBoxes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, GpioInputTest,
    ::testing::Values(InputCase{0x0A, {"GPI 1 : Low", "GPI 2 : High", "GPI 3 : Low", "GPI 4 : High"}},
                      InputCase{0xF0, {"GPI 1 : Low", "GPI 2 : Low", "GPI 3 : Low", "GPI 4 : Low"}},
                      InputCase{0xFF, {"GPI 1 : High", "GPI 2 : High", "GPI 3 : High", "GPI 4 : High"}}),
    tqr_test::PrintedCaseName{});

TEST_F(GpioPageTest, FailedGetGpoMarksOnlyTheOutputRow) {
    Force("GetGPIStatus", 1, {0x01});
    auto page = OpenGpio();
    const auto inputsBefore = Texts(page, kGpiBoxes);
    // Must follow OpenGpio, so that the failure meets the button's read and not the one in the
    // cycle. One failed call puts "?" in all four boxes, because a single mask supplies the whole
    // row.
    Force("GetGPOStatus", 0);

    ASSERT_TRUE(page.Click(kGetGpoButton));

    EXPECT_EQ(Texts(page, kGpoBoxes), (std::vector<std::string>(4, "?")));
    EXPECT_EQ(Texts(page, kGpiBoxes), inputsBefore);
}

// The mirror case: the input read fails, and the output texts shown by the cycle have to survive.
TEST_F(GpioPageTest, FailedGetGpiMarksOnlyTheInputRow) {
    auto page = OpenGpio();
    const auto outputsBefore = Texts(page, kGpoBoxes);
    Force("GetGPIStatus", 0);

    ASSERT_TRUE(page.Click(kGetGpiButton));

    EXPECT_EQ(Texts(page, kGpiBoxes), (std::vector<std::string>(4, "?")));
    EXPECT_EQ(Texts(page, kGpoBoxes), outputsBefore);
}

}  // namespace
}  // namespace device_test
