// The Tracker page as created: template 134, its controls and their
// starting contents before anything is read.
#include "dialog_kit/dialog_template.h"
#include "tracker_test_fixture.h"

#include <map>

namespace device_test {
namespace {

using dlgkit::ControlKind;

// Builds the entries of the phone index list with a leading zero below ten: Numbered(10) runs from
// "01" to "09" and ends with "10".
std::vector<std::string> Numbered(int count) {
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) items.push_back((i < 10 ? "0" : "") + std::to_string(i));
    return items;
}

// Compares the template with the table in both directions. Controls with an id are matched by id,
// so their order in the template does not matter; labels carry no id and are matched by text, in
// order.
TEST_F(TrackerPageTest, TemplatePlacesEveryControlInDialogUnits) {
    StartApp();
    const dlgkit::DialogTemplate* page = dlgkit::FindDialogTemplate(kTrackerPageId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->width, 466);
    EXPECT_EQ(page->height, 235);
    EXPECT_EQ(page->caption, "");
    EXPECT_EQ(page->fontName, "MS Shell Dlg");
    EXPECT_EQ(page->fontSize, 8);
    EXPECT_TRUE(dlgkit::HasStyle(page->style, dlgkit::DialogStyle::Child));
    // The page is a child dialog without the visible style, so creating it does not show it; it
    // appears when its tab is selected.
    EXPECT_FALSE(dlgkit::HasStyle(page->style, dlgkit::DialogStyle::Visible));

    // Expected kind and rectangle of one control, in the dialog units of the template and not in
    // pixels.
    struct Place {
        ControlKind kind;
        int x, y, width, height;
    };
    // Each row pairs controls that sit next to each other on the page. The height of a combo box
    // includes its dropped-down list, which is why these heights, such as 127 for 1034, are far
    // larger than the 14 or so of the edits beside them.
    const std::map<int, Place> places = {
        {1001, {ControlKind::Edit, 54, 7, 81, 12}},        {1020, {ControlKind::Edit, 139, 7, 88, 14}},
        {1002, {ControlKind::Edit, 58, 25, 64, 12}},       {1077, {ControlKind::IpAddress, 126, 25, 100, 15}},
        {1003, {ControlKind::Edit, 59, 44, 64, 12}},       {1078, {ControlKind::IpAddress, 127, 44, 100, 15}},
        {1004, {ControlKind::Edit, 46, 63, 64, 14}},       {1079, {ControlKind::IpAddress, 114, 63, 100, 15}},
        {1005, {ControlKind::Edit, 52, 82, 42, 14}},       {1022, {ControlKind::Edit, 98, 82, 38, 14}},
        {1007, {ControlKind::Edit, 62, 100, 77, 14}},      {1021, {ControlKind::Edit, 144, 100, 82, 14}},
        {1009, {ControlKind::Edit, 93, 119, 64, 14}},      {1034, {ControlKind::ComboBox, 63, 119, 25, 127}},
        {1024, {ControlKind::Edit, 162, 119, 64, 14}},     {1010, {ControlKind::Edit, 277, 7, 31, 14}},
        {1036, {ControlKind::ComboBox, 313, 7, 41, 261}},  {1011, {ControlKind::Edit, 296, 25, 71, 14}},
        {1040, {ControlKind::ComboBox, 372, 25, 82, 242}}, {1012, {ControlKind::Edit, 302, 44, 37, 14}},
        {1043, {ControlKind::ComboBox, 343, 44, 39, 88}},  {1013, {ControlKind::Edit, 291, 63, 37, 14}},
        {1044, {ControlKind::ComboBox, 333, 63, 42, 93}},  {1014, {ControlKind::Edit, 312, 82, 24, 14}},
        {1045, {ControlKind::ComboBox, 342, 82, 34, 100}}, {1015, {ControlKind::Edit, 282, 100, 26, 14}},
        {1047, {ControlKind::ComboBox, 314, 100, 35, 71}}, {1006, {ControlKind::Edit, 267, 119, 94, 14}},
        {1016, {ControlKind::Edit, 29, 145, 31, 14}},      {1041, {ControlKind::ComboBox, 65, 145, 42, 109}},
        {1017, {ControlKind::Edit, 177, 145, 47, 14}},     {1042, {ControlKind::ComboBox, 229, 145, 45, 93}},
        {1018, {ControlKind::Edit, 57, 163, 198, 53}},     {1029, {ControlKind::Edit, 259, 163, 198, 53}},
        {1035, {ControlKind::Button, 400, 99, 58, 27}},    {1033, {ControlKind::Button, 400, 131, 58, 27}},
        {1082, {ControlKind::Progress, 7, 219, 451, 8}},
    };
    // Counts how often each id occurs, since a lookup in the table alone would not notice the same
    // id used twice.
    std::map<int, int> seen;
    std::vector<std::string> labels;
    for (const dlgkit::ControlTemplate& control : page->controls) {
        if (control.id == dlgkit::kNoControlId) {
            EXPECT_EQ(control.kind, ControlKind::Label);
            labels.push_back(control.text);
            // Labels must leave the loop here: their shared "no id" value has no entry in the
            // table and would fail the lookup below.
            continue;
        }
        ++seen[control.id];
        const auto it = places.find(control.id);
        // Stops the test before the iterator is dereferenced, which would be invalid for an id
        // that is not in the table.
        ASSERT_NE(it, places.end()) << "unexpected control " << control.id;
        const Place& p = it->second;
        EXPECT_EQ(control.kind, p.kind) << control.id;
        EXPECT_EQ(control.place.x, p.x) << control.id;
        EXPECT_EQ(control.place.y, p.y) << control.id;
        EXPECT_EQ(control.place.width, p.width) << control.id;
        EXPECT_EQ(control.place.height, p.height) << control.id;
        // The drop-down style has an edit field as well as a list. Other tests rely on this when
        // they type a text into a combo box and expect no selection.
        if (p.kind == ControlKind::ComboBox) {
            EXPECT_TRUE(dlgkit::HasStyle(control.style, dlgkit::Style::DropDown)) << control.id;
            EXPECT_TRUE(dlgkit::HasStyle(control.style, dlgkit::Style::VScroll)) << control.id;
        }
    }
    // Each id counted has been found in the table, so equal sizes mean that no control of the
    // table is missing from the template.
    EXPECT_EQ(seen.size(), places.size());
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "WWAN APN :", "WWAN DNS1 :", "WWAN DNS2 :", "Server IP :", "Server Port :", "Machine Name :",
                  "Phone Number :", "Tracker :", "Tracker Mode :", "Activation Time :", "Send Period :",
                  "Acceleration Force :", "Tilt Angle :", "IMEI :", "SMS :", "SMS Coding Type :", "SMS Content :"}));
}

// Starting the program creates the page and fills its lists, but leaves it hidden, with no timer
// running and no APN read. The device is first asked when the tab is selected.
TEST_F(TrackerPageTest, PageStartsWithItsInitialContentsAndReadsNothingUntilSelected) {
    StartAppAndSettle();
    auto page = Tracker();
    EXPECT_FALSE(page.IsShown());
    EXPECT_FALSE(RefreshTimerArmed());
    EXPECT_EQ(CountCalls("Get3GAPN"), 0);

    EXPECT_EQ(page.Text(Tracker::IDC_BUTTON_SET), "Set");
    EXPECT_EQ(page.Text(Tracker::IDC_BUTTON_GET), "Get");
    // The boxes for device values start blank, not with "?", which is kept for a value that could
    // not be read.
    for (int id : kTrackerBoxesInStepOrder) {
        EXPECT_EQ(page.Text(id), "") << id;
        EXPECT_TRUE(page.IsReadOnly(id)) << id;
    }
    // These two starting texts belong to the page itself, as nothing has been read from the device
    // yet.
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_APN), "internet");
    EXPECT_EQ(page.Text(Tracker::IDC_EDIT_NEW_SERVER_PORT), "0");
    for (int id :
         {Tracker::IDC_EDIT_NEW_MACHINE_NAME, Tracker::IDC_EDIT_NEW_PHONE_NUMBER, Tracker::IDC_EDIT_NEW_SMS_CONTENT})
        EXPECT_EQ(page.Text(id), "") << id;
    for (int id : {Tracker::IDC_EDIT_NEW_APN, Tracker::IDC_EDIT_NEW_SERVER_PORT, Tracker::IDC_EDIT_NEW_MACHINE_NAME,
                   Tracker::IDC_EDIT_NEW_PHONE_NUMBER, Tracker::IDC_EDIT_NEW_SMS_CONTENT}) {
        EXPECT_FALSE(page.IsReadOnly(id)) << id;
    }
    for (int id : {Tracker::IDC_IPADDRESS_DNS1, Tracker::IDC_IPADDRESS_DNS2, Tracker::IDC_IPADDRESS_SERVER_IP}) {
        EXPECT_EQ(AddressOf(page, id), (std::array<int, 4>{0, 0, 0, 0})) << id;  // four fields showing 0
    }
    EXPECT_EQ(page.ProgressRange(Tracker::IDC_PROGRESS), std::make_pair(0, 100));
    EXPECT_EQ(page.ProgressPos(Tracker::IDC_PROGRESS), 0);

    // The order of the entries matters as much as their text, because Set derives the value from
    // the position. Position 3 of the activation times, "5 min", is sent as 300, so inserting or
    // moving an entry changes what the device receives.
    const std::vector<std::pair<int, std::vector<std::string>>> combos = {
        {Tracker::IDC_COMBO_PHONE_INDEX, Numbered(10)},
        {Tracker::IDC_COMBO_TRACKER, {"Disable", "Enable"}},
        {Tracker::IDC_COMBO_TRACKER_MODE, {"Event", "Continuous + Event"}},
        {Tracker::IDC_COMBO_ACTIVATION_TIME, {"1 min", "2 min", "3 min", "5 min", "7 min", "10 min"}},
        {Tracker::IDC_COMBO_SEND_PERIOD, {"1 min", "10 min", "60 min", "180 min", "360 min", "720 min"}},
        {Tracker::IDC_COMBO_ACCELERATION_FORCE, {"4 g", "8 g", "12 g", "16 g"}},
        {Tracker::IDC_COMBO_TILT_ANGLE, {Degrees(30), Degrees(40), Degrees(50), Degrees(60)}},
        {Tracker::IDC_COMBO_SMS, {"Disable", "Enable"}},
        {Tracker::IDC_COMBO_SMS_CODING_TYPE, {"ASCII", "Unicode"}},
    };
    for (const auto& [id, items] : combos) {
        EXPECT_EQ(page.Items(id), items) << id;
        // The first entry is selected from the start, so each list has a valid position even if
        // the user never opens it.
        EXPECT_EQ(page.Selection(id), 0) << id;
    }

    SelectTab(kTabTracker);
    // The handle obtained while the page was hidden still works after the tab change.
    EXPECT_TRUE(page.IsVisible(Tracker::IDC_EDIT_APN));
}

}  // namespace
}  // namespace device_test
