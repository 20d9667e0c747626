// Dialog 131, the "G-Sensor" page, in dialog units. The register combo and
// the list's columns are filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = GSensorResource;

// The top row holds one register access from left to right: choose the register, read it into a
// read-only box, or type a value and write it. The register combo has a visible label, tied to it
// by LabelFor. The two value boxes and the list have none, so WithNameDetail gives each its own
// text. The "Ex :" label only shows the accepted notation and belongs to no control. The list ends
// at x = 7 + 393 = 400, just left of "Refresh" at 405.
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        dlgkit::LabelFor({Page::IDC_COMBO_REGISTER_INDEX},
                         {ControlKind::Label, IDC_STATIC, "G-Sensor Reg Index :", {7, 13, 70, 8}}),
        {ControlKind::ComboBox, Page::IDC_COMBO_REGISTER_INDEX, "", {82, 11, 101, 263}, kComboBoxStyle},
        {ControlKind::Button, Page::IDC_BUTTON_READ, "Read G-Sensor Data", {193, 7, 77, 20}, Style::TabStop},
        dlgkit::WithNameDetail(
            {ControlKind::Edit, Page::IDC_EDIT_READ_VALUE, "", {275, 10, 20, 14}, kEditBoxStyle | Style::ReadOnly},
            "G-Sensor data read"),
        {ControlKind::Button, Page::IDC_BUTTON_WRITE, "Write G-Sensor Data", {300, 7, 75, 20}, Style::TabStop},
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_WRITE_VALUE, "", {379, 10, 20, 14}, kEditBoxStyle},
                               "G-Sensor data to write"),
        {ControlKind::Label, IDC_STATIC, "Ex : 0xFF or FF", {403, 13, 50, 8}},
        dlgkit::WithNameDetail({ControlKind::ListView, Page::IDC_LIST_REGISTERS, "", {7, 33, 393, 194}, kListViewStyle},
                               "G-Sensor registers"),
        {ControlKind::Button, Page::IDC_BUTTON_REFRESH, "Refresh", {405, 33, 54, 28}, Style::TabStop},
    }));

}  // namespace
