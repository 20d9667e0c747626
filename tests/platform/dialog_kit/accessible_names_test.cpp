// The names screen readers read, taken from the layout description alone.
#include "dialog_kit/accessible_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dlgkit::ControlKind;
using dlgkit::ControlTemplate;
using dlgkit::DialogTemplate;
using dlgkit::LabelFor;
using dlgkit::WithNameDetail;

// Keeps only the texts. They come in the order of the controls in the template, labels and group
// boxes included, so names[2] belongs to the third control.
std::vector<std::string> Names(const DialogTemplate& dialog) {
    std::vector<std::string> names;
    for (const auto& name : dlgkit::AccessibleNames(dialog)) {
        names.push_back(name.text);
    }
    return names;
}

// Wraps the controls in a dialog whose other properties are fixed, so that a test's outcome
// depends on its controls alone.
DialogTemplate Dialog(std::vector<ControlTemplate> controls) {
    return DialogTemplate(1, "t", 200, 100, dlgkit::DialogStyle::NoStyle, "MS Shell Dlg", 8, std::move(controls));
}

TEST(AccessibleNames, CaptionsNameButtonsLabelsAndGroups) {
    // A single & marks the access key and is dropped, while && stands for one real &. The space
    // and colon that end a label's caption go too, so "Speed :" is read as "Speed".
    const auto names = Names(Dialog({
        {ControlKind::Button, 1, "&Save", {0, 0, 10, 10}},
        {ControlKind::Label, -1, "Speed :", {0, 20, 10, 8}},
        {ControlKind::GroupBox, -1, "Filter", {0, 40, 50, 50}},
        {ControlKind::Button, 2, "Fish && Chips", {0, 60, 10, 10}},
    }));
    EXPECT_EQ(names, (std::vector<std::string>{"Save", "Speed", "Filter", "Fish & Chips"}));
}

// The label that names a control is the one the layout says, wherever it
// lies: here the nearest label on the edit's left is another's.
TEST(AccessibleNames, LabelForNamesItsControlsNotTheNearestOne) {
    const auto names = Names(Dialog({
        LabelFor({10}, "Activation", {0, 0, 30, 8}),
        LabelFor({11}, "Period :", {0, 30, 30, 8}),
        {ControlKind::Edit, 11, "", {32, 0, 20, 12}},
        {ControlKind::ComboBox, 10, "", {32, 30, 20, 60}},
        {ControlKind::Edit, 12, "", {60, 0, 20, 12}},
    }));
    // Edit 11 lies right beside "Activation" but takes "Period", because that label lists its id.
    // The combo box beside "Period" gets the other name in the same way.
    EXPECT_EQ(names[2], "Period");
    EXPECT_EQ(names[3], "Activation");
    EXPECT_EQ(names[4], "") << "a control no label names and without a detail has no name";
}

TEST(AccessibleNames, DetailsCompleteOrMakeTheName) {
    // The bracketed range is cut from the label and the detail is put after what remains, giving
    // "Data" and "byte 0". Edit 22 has no label, so its detail is the whole name; the button has
    // its caption in front.
    const auto names = Names(Dialog({
        LabelFor({20, 21}, "Data (0x00 ~ 0xFF)", {0, 0, 60, 8}),
        WithNameDetail({ControlKind::Edit, 20, "", {62, 0, 10, 12}}, "byte 0"),
        WithNameDetail({ControlKind::Edit, 21, "", {74, 0, 10, 12}}, "byte 1"),
        WithNameDetail({ControlKind::Edit, 22, "", {0, 20, 100, 12}}, "Status"),
        WithNameDetail({ControlKind::Button, 23, "Go", {0, 40, 10, 10}}, "now"),
    }));
    EXPECT_EQ(names[1], "Data byte 0");
    EXPECT_EQ(names[2], "Data byte 1");
    EXPECT_EQ(names[3], "Status");
    EXPECT_EQ(names[4], "Go now");
}

// A name that two controls would share gets the caption of the group box
// each lies in; one outside every group keeps its plain name.
TEST(AccessibleNames, RepeatedNamesTakeTheirGroupsCaption) {
    // Whether a control belongs to a group follows from its rectangle: button 2 starts at 40, 30
    // and lies inside the GPS box, which spans 0, 20 to 60, 50. The first button lies outside both
    // boxes.
    const DialogTemplate dialog = Dialog({
        {ControlKind::Button, 1, "Set", {100, 0, 20, 10}},
        {ControlKind::GroupBox, -1, "GPS", {0, 20, 60, 30}},
        {ControlKind::Button, 2, "Set", {40, 30, 15, 10}},
        {ControlKind::GroupBox, -1, "WWAN", {0, 60, 60, 30}},
        {ControlKind::Button, 3, "Set", {40, 70, 15, 10}},
        {ControlKind::Button, 4, "Get", {10, 70, 15, 10}},
    });
    const auto names = dlgkit::AccessibleNames(dialog);
    EXPECT_EQ(names[0].text, "Set");
    EXPECT_EQ(names[2].text, "GPS: Set");
    EXPECT_EQ(names[4].text, "WWAN: Set");
    EXPECT_EQ(names[5].text, "Get") << "a name used once keeps no group caption";
    // A new caption keeps the group that was found for the old one, and loses its & like any
    // other.
    EXPECT_EQ(dlgkit::NameFromCaption(names[2], "&Apply"), "GPS: Apply");
}

TEST(AccessibleNames, OnlyCaptionNamesFollowTheCaption) {
    const auto names = dlgkit::AccessibleNames(Dialog({
        {ControlKind::Button, 1, "Start Send", {0, 0, 20, 10}},
        WithNameDetail({ControlKind::Edit, 2, "", {0, 20, 20, 10}}, "Status"),
    }));
    // A name made from the caption has to change when the button is relabelled. The edit's name
    // comes from its detail, so its flag is false and a new text must not replace it.
    EXPECT_TRUE(names[0].followsCaption);
    EXPECT_EQ(dlgkit::NameFromCaption(names[0], "Stop Send"), "Stop Send");
    EXPECT_FALSE(names[1].followsCaption);
}

}  // namespace
