// Dialog 130, the "Config 2" page, in dialog units. Combo items and
// selections are filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = Config2Resource;

// Lets the Tab key reach the push buttons. The buttons of this page all use this style unchanged,
// so a flag added here changes each of them.
constexpr Style kButtonStyle = Style::TabStop;

// The voltage headings are spaced by hand to stand over the columns of the centred box and the
// combo; each heading pair is 124 units apart, so moving or widening either control means moving
// its headings too. One "Set" button serves all four delay combos. The RTC time has combos but no
// reading boxes, while each alarm time part has both. As "Hour", "Min" and "Sec" occur in both
// rows, name details such as "hour" and "hour to set" tell the controls apart. The last
// LabelLeftOf number follows the control before it: 282 comes after the hour combo's end at 249 +
// 31 = 280.
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        // Group frames.
        {ControlKind::GroupBox, IDC_STATIC, "Low Battery Voltage Protection", {7, 7, 336, 53}},
        {ControlKind::GroupBox, IDC_STATIC, "LowVoltage Status", {347, 7, 112, 54}},
        {ControlKind::GroupBox, IDC_STATIC, "Power Input Type", {7, 63, 452, 33}},
        {ControlKind::GroupBox, IDC_STATIC, "Delay Time", {7, 99, 452, 51}},
        {ControlKind::GroupBox, IDC_STATIC, "RTC Wake Up Timer", {7, 154, 452, 74}},

        // Low battery voltage protection: headings over the box and the combo.
        {ControlKind::Label, IDC_STATIC, "      12V       /     24V", {84, 19, 64, 8}},
        {ControlKind::Label, IDC_STATIC, "      12V       /     24V", {208, 19, 64, 8}},
        {ControlKind::Label, IDC_STATIC, "Startup/Shutdown Startup/Shutdown", {62, 28, 120, 8}},
        {ControlKind::Label, IDC_STATIC, "Startup/Shutdown Startup/Shutdown", {186, 28, 120, 8}},
        dlgkit::LabelFor({Page::IDC_EDIT_VOLTAGE_LEVEL, Page::IDC_COMBO_VOLTAGE_LEVEL},
                         LabelLeftOf("Voltage Level :", 61, 40)),
        {ControlKind::Edit, Page::IDC_EDIT_VOLTAGE_LEVEL, "", {61, 40, 120, 14}, kReadOnlyBoxStyle | Style::CenterText},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_VOLTAGE_LEVEL, "", {191, 40, 112, 130}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_VOLTAGE_LEVEL, "Set", {308, 22, 32, 30}, kButtonStyle},

        // Low-voltage status.
        dlgkit::WithNameDetail({ControlKind::Edit,
                                Page::IDC_EDIT_LOW_VOLTAGE_STATUS,
                                "",
                                {352, 18, 104, 14},
                                Style::AutoHScroll | Style::Border | Style::TabStop},
                               "LowVoltage Status"),
        {ControlKind::Button, Page::IDC_BUTTON_GET_LOW_VOLTAGE, "Get", {363, 36, 41, 20}, kButtonStyle},
        {ControlKind::Button, Page::IDC_BUTTON_CLEAR_LOW_VOLTAGE, "Clear", {409, 36, 41, 20}, kButtonStyle},

        // Power input type.
        dlgkit::LabelFor({Page::IDC_EDIT_POWER_TYPE, Page::IDC_COMBO_POWER_TYPE}, LabelLeftOf("Power Type :", 136, 76)),
        {ControlKind::Edit, Page::IDC_EDIT_POWER_TYPE, "", {136, 76, 78, 14}, kReadOnlyBoxStyle | Style::CenterText},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_POWER_TYPE, "", {220, 76, 73, 116}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_POWER_TYPE, "Set", {299, 73, 65, 19}, kButtonStyle},

        // Delay time.
        dlgkit::LabelFor({Page::IDC_EDIT_DELAY_OFF, Page::IDC_COMBO_DELAY_OFF}, LabelLeftOf("Delay Off :", 84, 110)),
        {ControlKind::Edit, Page::IDC_EDIT_DELAY_OFF, "", {84, 110, 40, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_DELAY_OFF, "", {131, 110, 46, 54}, kComboBoxStyle}),
        dlgkit::LabelFor({Page::IDC_EDIT_POWER_OFF_TIME, Page::IDC_COMBO_POWER_OFF_TIME},
                         LabelLeftOf("Power Off :", 236, 110)),
        {ControlKind::Edit, Page::IDC_EDIT_POWER_OFF_TIME, "", {236, 110, 40, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_POWER_OFF_TIME, "", {281, 110, 46, 141}, kComboBoxStyle}),
        dlgkit::LabelFor({Page::IDC_EDIT_DELAY_ON, Page::IDC_COMBO_DELAY_ON}, LabelLeftOf("Delay On :", 84, 129)),
        {ControlKind::Edit, Page::IDC_EDIT_DELAY_ON, "", {84, 129, 40, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_DELAY_ON, "", {131, 129, 46, 60}, kComboBoxStyle}),
        dlgkit::LabelFor({Page::IDC_EDIT_POWER_ON_TIME, Page::IDC_COMBO_POWER_ON_TIME},
                         LabelLeftOf("Power On :", 236, 129)),
        {ControlKind::Edit, Page::IDC_EDIT_POWER_ON_TIME, "", {236, 129, 40, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_POWER_ON_TIME, "", {281, 129, 46, 119}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_DELAY_TIME, "Set", {343, 114, 88, 26}, kButtonStyle},

        // RTC wake-up: the switch and the RTC time.
        dlgkit::LabelFor({Page::IDC_EDIT_RTC_WAKEUP, Page::IDC_COMBO_RTC_WAKEUP}, LabelLeftOf("Alarm :", 41, 175)),
        {ControlKind::Edit, Page::IDC_EDIT_RTC_WAKEUP, "", {41, 175, 40, 14}, kReadOnlyBoxStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_RTC_WAKEUP, "", {86, 175, 44, 43}, kComboBoxStyle}),
        dlgkit::WithNameDetail(
            {ControlKind::Button, Page::IDC_BUTTON_SET_RTC_WAKEUP, "Set", {135, 172, 50, 19}, kButtonStyle}, "Alarm"),
        dlgkit::LabelFor({Page::IDC_COMBO_RTC_HOUR, Page::IDC_COMBO_RTC_MINUTE, Page::IDC_COMBO_RTC_SECOND},
                         {ControlKind::Label, IDC_STATIC, "RTC :", {202, 177, 20, 8}}),
        LabelLeftOf("Hour :", 249, 175, 222),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_RTC_HOUR, "", {249, 175, 31, 71}, kComboBoxStyle}, "hour"),
        LabelLeftOf("Min :", 307, 175, 282),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_RTC_MINUTE, "", {307, 175, 31, 71}, kComboBoxStyle}, "minute"),
        LabelLeftOf("Sec :", 366, 175, 340),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_RTC_SECOND, "", {366, 175, 31, 71}, kComboBoxStyle}, "second"),
        dlgkit::WithNameDetail(
            {ControlKind::Button, Page::IDC_BUTTON_SET_RTC_TIMER, "Set", {404, 172, 50, 19}, kButtonStyle}, "RTC"),

        // RTC wake-up: the alarm time.
        dlgkit::LabelFor({Page::IDC_EDIT_ALARM_HOUR, Page::IDC_COMBO_ALARM_HOUR, Page::IDC_EDIT_ALARM_MINUTE,
                          Page::IDC_COMBO_ALARM_MINUTE, Page::IDC_EDIT_ALARM_SECOND, Page::IDC_COMBO_ALARM_SECOND},
                         {ControlKind::Label, IDC_STATIC, "Alarm Timer :", {38, 206, 46, 8}}),
        LabelLeftOf("Hour :", 113, 204, 84),
        dlgkit::WithNameDetail(
            {ControlKind::Edit, Page::IDC_EDIT_ALARM_HOUR, "", {113, 204, 24, 14}, kReadOnlyBoxStyle}, "hour"),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_ALARM_HOUR, "", {142, 204, 31, 72}, kComboBoxStyle}, "hour to set"),
        LabelLeftOf("Min :", 200, 204, 175),
        dlgkit::WithNameDetail(
            {ControlKind::Edit, Page::IDC_EDIT_ALARM_MINUTE, "", {200, 204, 24, 14}, kReadOnlyBoxStyle}, "minute"),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_ALARM_MINUTE, "", {229, 204, 31, 72}, kComboBoxStyle},
            "minute to set"),
        LabelLeftOf("Sec :", 288, 204, 262),
        dlgkit::WithNameDetail(
            {ControlKind::Edit, Page::IDC_EDIT_ALARM_SECOND, "", {288, 204, 24, 14}, kReadOnlyBoxStyle}, "second"),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_ALARM_SECOND, "", {317, 204, 31, 72}, kComboBoxStyle},
            "second to set"),
        dlgkit::WithNameDetail(
            {ControlKind::Button, Page::IDC_BUTTON_SET_ALARM_TIMER, "Set", {355, 201, 68, 19}, kButtonStyle},
            "Alarm Timer"),
    }));

}  // namespace
