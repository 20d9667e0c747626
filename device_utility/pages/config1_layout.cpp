// Dialog 129, the "Config 1" page, in dialog units. Combo items and
// selections are filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = Config1Resource;

// Lets the Tab key reach the push buttons. The buttons of this page all start from this style; the
// WWAN "Set" button adds MultiLine with |, so a flag added here reaches that one as well.
constexpr Style kButtonStyle = Style::TabStop;

// Rectangles are x, y, width, height: the WWAN frame at 7 is 181 wide, so it ends at 188, and the
// GPS frame starts at 193. LabelLeftOf takes the x and y of the box it precedes, so a box and its
// label must be moved together. Its optional last number lies just right of the previous box: 133
// follows the box ending at 91 + 40 = 131. Combo heights include the dropped list, as in Win32
// templates, so they may pass the frame. The low-battery box starts hidden and trades places with
// the battery status box, so both need the same rectangle.
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        // Group frames.
        {ControlKind::GroupBox, IDC_STATIC, "WWAN", {7, 61, 181, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "GPS", {193, 61, 113, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "SIM Card", {311, 61, 147, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "WDT", {7, 116, 181, 68}},
        {ControlKind::GroupBox, IDC_STATIC, "MDI", {193, 118, 113, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "MDO", {311, 118, 147, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "POE (BAT Mode)", {7, 185, 181, 43}},
        {ControlKind::GroupBox, IDC_STATIC, "Wi-Fi", {193, 176, 113, 52}},
        {ControlKind::GroupBox, IDC_STATIC, "ZEDB-CAN-05", {311, 176, 147, 52}},

        // Readings at the top.
        dlgkit::LabelFor({Page::IDC_EDIT_MCU_VERSION}, LabelLeftOf("MCU Version :", 57, 6)),
        {ControlKind::Edit, Page::IDC_EDIT_MCU_VERSION, "", {57, 6, 42, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_IGNITION}, LabelLeftOf("Ignition :", 175, 6)),
        {ControlKind::Edit, Page::IDC_EDIT_IGNITION, "", {175, 6, 40, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_SUPPLY_VOLTAGE}, LabelLeftOf("Input Voltage :", 322, 6)),
        {ControlKind::Edit, Page::IDC_EDIT_SUPPLY_VOLTAGE, "", {322, 6, 40, 14}, kReadOnlyBoxStyle},
        {ControlKind::Button, Page::IDC_BUTTON_UPDATE, "Update", {404, 8, 53, 30}, kButtonStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_FREQUENCY_IN}, LabelLeftOf("Frequency-In :", 61, 24)),
        {ControlKind::Edit, Page::IDC_EDIT_FREQUENCY_IN, "", {61, 24, 40, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_ANALOG_IN}, LabelLeftOf("Analog-In Voltage :", 209, 24)),
        {ControlKind::Edit, Page::IDC_EDIT_ANALOG_IN, "", {209, 24, 40, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_BATTERY_VOLTAGE}, LabelLeftOf("Backup Battery Voltage :", 91, 42)),
        {ControlKind::Edit, Page::IDC_EDIT_BATTERY_VOLTAGE, "", {91, 42, 40, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_BATTERY_TEMPERATURE}, LabelLeftOf("Battery Temperature :", 218, 42, 133)),
        {ControlKind::Edit, Page::IDC_EDIT_BATTERY_TEMPERATURE, "", {218, 42, 40, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_BATTERY_STATUS}, LabelLeftOf("Battery Status :", 322, 42, 260)),
        {ControlKind::Edit, Page::IDC_EDIT_BATTERY_STATUS, "", {322, 42, 55, 14}, kReadOnlyBoxStyle},
        // The low-battery notice lies exactly over the battery status box.
        dlgkit::WithNameDetail(
            {ControlKind::Edit, Page::IDC_EDIT_LOW_BATTERY, "", {322, 42, 55, 14}, kReadOnlyBoxStyle | Style::Hidden},
            "Low battery notice"),
        {ControlKind::Button, Page::IDC_BUTTON_CLEAR_LOW_BATTERY, "Clear", {382, 42, 33, 14}, kButtonStyle},

        // WWAN.
        dlgkit::LabelFor({Page::IDC_EDIT_WWAN, Page::IDC_COMBO_WWAN}, LabelLeftOf("WWAN :", 71, 73)),
        {ControlKind::Edit, Page::IDC_EDIT_WWAN, "", {71, 73, 30, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_WWAN, "", {105, 73, 39, 56}, kComboBoxStyle}),
        dlgkit::LabelFor({Page::IDC_EDIT_WWAN_WAKEUP, Page::IDC_COMBO_WWAN_WAKEUP},
                         LabelLeftOf("WWAN Wakeup :", 71, 96)),
        {ControlKind::Edit, Page::IDC_EDIT_WWAN_WAKEUP, "", {71, 96, 30, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_WWAN_WAKEUP, "", {105, 96, 39, 38}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_WWAN, "Set", {149, 72, 33, 37}, kButtonStyle | Style::MultiLine},

        // GPS.
        dlgkit::LabelFor({Page::IDC_EDIT_GPS, Page::IDC_COMBO_GPS}, LabelLeftOf("GPS :", 219, 75)),
        {ControlKind::Edit, Page::IDC_EDIT_GPS, "", {219, 75, 30, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_GPS, "", {209, 94, 39, 35}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_GPS, "Set", {257, 75, 43, 32}, kButtonStyle},

        // SIM card.
        dlgkit::LabelFor({Page::IDC_EDIT_SIM_CARD, Page::IDC_COMBO_SIM_CARD}, LabelLeftOf("SIM Card :", 355, 75)),
        {ControlKind::Edit, Page::IDC_EDIT_SIM_CARD, "", {355, 75, 24, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_SIM_CARD, "", {317, 93, 61, 38}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_SIM_CARD, "Select SIM Card", {387, 74, 66, 33}, kButtonStyle},

        // Watchdog.
        dlgkit::LabelFor({Page::IDC_EDIT_WDT, Page::IDC_COMBO_WDT}, LabelLeftOf("WDT :", 49, 132)),
        {ControlKind::Edit, Page::IDC_EDIT_WDT, "", {49, 132, 30, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_WDT, "", {87, 132, 39, 55}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_WDT, "Set WDT", {132, 128, 50, 21}, kButtonStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_WDT_TIMEOUT, Page::IDC_COMBO_WDT_TIMEOUT}, LabelLeftOf("Time out :", 47, 160)),
        {ControlKind::Edit, Page::IDC_EDIT_WDT_TIMEOUT, "", {47, 160, 33, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_WDT_TIMEOUT, "", {85, 160, 31, 125}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_WDT_TIMEOUT, "Set WDT timeout", {121, 156, 63, 21}, kButtonStyle},

        // MDI inputs.
        dlgkit::LabelFor({Page::IDC_EDIT_MDI1}, LabelLeftOf("MDI1 :", 223, 133)),
        {ControlKind::Edit, Page::IDC_EDIT_MDI1, "", {223, 133, 25, 14}, kReadOnlyBoxStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_MDI2}, LabelLeftOf("MDI2 :", 223, 151)),
        {ControlKind::Edit, Page::IDC_EDIT_MDI2, "", {223, 151, 25, 14}, kReadOnlyBoxStyle},
        {ControlKind::Button, Page::IDC_BUTTON_GET_MDI, "Get", {257, 133, 40, 32}, kButtonStyle},

        // MDO output.
        dlgkit::LabelFor({Page::IDC_EDIT_MDO2, Page::IDC_COMBO_MDO2}, LabelLeftOf("MDO2 :", 346, 141)),
        {ControlKind::Edit, Page::IDC_EDIT_MDO2, "", {346, 141, 25, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_MDO2, "", {376, 141, 31, 38}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_MDO, "Set", {412, 132, 42, 31}, kButtonStyle},

        // POE power.
        dlgkit::LabelFor({Page::IDC_EDIT_POE, Page::IDC_COMBO_POE}, LabelLeftOf("POE :", 40, 202)),
        {ControlKind::Edit, Page::IDC_EDIT_POE, "", {40, 202, 44, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_POE, "", {92, 202, 51, 57}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_POE, "Set", {149, 194, 34, 29}, kButtonStyle},

        // Wi-Fi.
        dlgkit::LabelFor({Page::IDC_EDIT_WIFI, Page::IDC_COMBO_WIFI}, LabelLeftOf("Wi-Fi :", 227, 189)),
        {ControlKind::Edit, Page::IDC_EDIT_WIFI, "", {227, 189, 30, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_WIFI, "", {209, 209, 39, 35}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_WIFI, "Set", {262, 190, 40, 29}, kButtonStyle},

        // Power of the add-on CAN board.
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_CAN_POWER, "", {341, 198, 39, 36}, kComboBoxStyle},
            "ZEDB-CAN-05 power to set"),
        {ControlKind::Button, Page::IDC_BUTTON_SET_CAN_POWER, "Set", {386, 188, 39, 32}, kButtonStyle},
    }));

}  // namespace
