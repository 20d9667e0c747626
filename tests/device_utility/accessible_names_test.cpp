// What a screen reader calls each control of the main window and its
// pages, as the layout descriptions say (every backend names its controls
// from them): every control named, no name twice on what is shown at once
// (the main window and one page), the read-only box and the control that
// takes the value to set told apart.
#include "dialog_kit/accessible_names.h"

#include "DialogConfigTab6.h"
#include "accessible_names_by_id.h"
#include "page_list.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tqr_test::NamesById;

// Takes the main window together with one page at a time, because those are the names a screen
// reader meets at once. Two different pages may therefore share a name, but a page may not repeat
// one of its own or one of the main window's.
TEST(DeviceUtilityAccessibleNames, EveryControlOfEveryPageHasANameOfItsOwn) {
    const auto main = NamesById(IDD_TQR7300_UTILITY_DIALOG);
    // The at() call throws for an ID that has no entry, so a control missing from the main
    // window's names fails the test here instead of being compared as an empty string.
    EXPECT_EQ(main.at(IDC_TAB_PAGES), "Pages");
    EXPECT_EQ(main.at(IDC_EDIT_STATUS), "Status");
    for (const PageListEntry& entry : PageList()) {
        const int page = static_cast<int>(entry.templateId);
        // Starts empty for each page, so counts do not carry over from the page before. The main
        // window's names are counted again every time: a page control also called "Status" would
        // bring that name to 2 and fail below.
        std::map<std::string, int> uses;
        for (const auto& names : {main, NamesById(page)}) {
            for (const auto& [id, name] : names) {
                // An empty name is still counted, so two unnamed controls on a page fail here one
                // by one and once more below as a name used twice.
                EXPECT_FALSE(name.empty()) << "page " << page << ", control " << id;
                ++uses[name];
            }
        }
        for (const auto& [name, count] : uses) {
            EXPECT_EQ(count, 1) << "page " << page << ": \"" << name << "\"";
        }
    }
}

// The names the audit found wrong or missing.
TEST(DeviceUtilityAccessibleNames, NamesTheAuditFoundWrongComeFromTheirOwnLabels) {
    // The pages are given by template number here, so these numbers have to follow the templates
    // if those are renumbered.
    const auto config1 = NamesById(129);
    const auto config2 = NamesById(130);
    const auto gsensor = NamesById(131);
    const auto ibutton = NamesById(132);
    const auto rfid = NamesById(133);
    const auto gpio = NamesById(135);
    // Searches by name and ignores the control ID, so it shows that a name exists on the page but
    // not which control carries it. The test for the tracker page ties names to IDs.
    auto has = [](const std::map<int, std::string>& names, const std::string& name) {
        for (const auto& entry : names) {
            if (entry.second == name) {
                return true;
            }
        }
        return false;
    };
    for (const char* name : {"GPS: Set", "GPS to set", "SIM Card to set", "ZEDB-CAN-05 power to set", "POE to set"}) {
        EXPECT_TRUE(has(config1, name)) << name;
    }
    EXPECT_TRUE(has(config2, "LowVoltage Status"));
    EXPECT_TRUE(has(config2, "Low Battery Voltage Protection: Set"));
    for (const char* name : {"G-Sensor data read", "G-Sensor data to write", "G-Sensor registers"}) {
        EXPECT_TRUE(has(gsensor, name)) << name;
    }
    for (const char* name : {"iButton keys", "Serial number byte 1", "Serial number byte 6 to set", "CRC to set"}) {
        EXPECT_TRUE(has(ibutton, name)) << name;
    }
    for (const char* name : {"RFID cards", "RFID card number to set"}) {
        EXPECT_TRUE(has(rfid, name)) << name;
    }
    for (const char* name : {"GPO 1 state", "GPI 4 state", "GPO 3 to set"}) {
        EXPECT_TRUE(has(gpio, name)) << name;
    }
}

TEST(DeviceUtilityAccessibleNames, TrackerReadOnlyBoxesAndValuesToSetAreToldApart) {
    using Page = CDialogConfigTab6;
    // Keyed by ID because the pairs differ only by the ending "to set": if a box and its
    // counterpart swapped names, a search by name alone would still pass. Entries such as "IMEI"
    // stand alone, with no control that takes a new value.
    const std::map<int, std::string> expected = {
        {Page::IDC_EDIT_APN, "WWAN APN"},
        {Page::IDC_EDIT_NEW_APN, "WWAN APN to set"},
        {Page::IDC_EDIT_DNS1, "WWAN DNS1"},
        {Page::IDC_IPADDRESS_DNS1, "WWAN DNS1 to set"},
        {Page::IDC_EDIT_DNS2, "WWAN DNS2"},
        {Page::IDC_IPADDRESS_DNS2, "WWAN DNS2 to set"},
        {Page::IDC_EDIT_SERVER_IP, "Server IP"},
        {Page::IDC_IPADDRESS_SERVER_IP, "Server IP to set"},
        {Page::IDC_EDIT_SERVER_PORT, "Server Port"},
        {Page::IDC_EDIT_NEW_SERVER_PORT, "Server Port to set"},
        {Page::IDC_EDIT_MACHINE_NAME, "Machine Name"},
        {Page::IDC_EDIT_NEW_MACHINE_NAME, "Machine Name to set"},
        {Page::IDC_COMBO_PHONE_INDEX, "Phone Number index"},
        {Page::IDC_EDIT_PHONE_NUMBER, "Phone Number"},
        {Page::IDC_EDIT_NEW_PHONE_NUMBER, "Phone Number to set"},
        {Page::IDC_EDIT_TRACKER, "Tracker"},
        {Page::IDC_COMBO_TRACKER, "Tracker to set"},
        {Page::IDC_EDIT_TRACKER_MODE, "Tracker Mode"},
        {Page::IDC_COMBO_TRACKER_MODE, "Tracker Mode to set"},
        {Page::IDC_EDIT_ACTIVATION_TIME, "Activation Time"},
        {Page::IDC_COMBO_ACTIVATION_TIME, "Activation Time to set"},
        {Page::IDC_EDIT_SEND_PERIOD, "Send Period"},
        {Page::IDC_COMBO_SEND_PERIOD, "Send Period to set"},
        {Page::IDC_EDIT_ACCELERATION_FORCE, "Acceleration Force"},
        {Page::IDC_COMBO_ACCELERATION_FORCE, "Acceleration Force to set"},
        {Page::IDC_EDIT_TILT_ANGLE, "Tilt Angle"},
        {Page::IDC_COMBO_TILT_ANGLE, "Tilt Angle to set"},
        {Page::IDC_EDIT_IMEI, "IMEI"},
        {Page::IDC_EDIT_SMS, "SMS"},
        {Page::IDC_COMBO_SMS, "SMS to set"},
        {Page::IDC_EDIT_SMS_CODING_TYPE, "SMS Coding Type"},
        {Page::IDC_COMBO_SMS_CODING_TYPE, "SMS Coding Type to set"},
        {Page::IDC_EDIT_SMS_CONTENT, "SMS Content"},
        {Page::IDC_EDIT_NEW_SMS_CONTENT, "SMS Content to set"},
        {Page::IDC_BUTTON_SET, "Set"},
        {Page::IDC_BUTTON_GET, "Get"},
        {Page::IDC_PROGRESS, "Progress"},
    };
    // Map equality compares the size as well as every ID and name, so a control added to the page
    // without an entry above fails just as a renamed or removed one does.
    EXPECT_EQ(NamesById(Page::IDD), expected);
}

}  // namespace
