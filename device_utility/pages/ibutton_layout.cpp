// Dialog 132, the "iButton" page, in dialog units: the reader's switch, the
// key read (upper row, read-only) and the key to store (lower row), and the
// key list. Combo items and list columns are filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = IButtonResource;

// The upper row shows what was read.
constexpr Style kShownStyle = kEditBoxStyle | Style::ReadOnly;

// Both key rows run CRC, serial bytes 1 to 6, family, which is not the record's order: there the
// family is byte 0 and the CRC byte 7. Serial box n is at x = 275 + 22 * (n - 1) in both rows, so
// byte 4 is at 341. The IDs do not follow that pattern: SHOWN_SERIAL1 is 1003 but SHOWN_SERIAL2 is
// 1013, and 1004 is the family box, so each box must be named. One "Serial number" label serves
// six boxes, told apart by their "byte n" detail. ToSet or "to set" marks the editable controls
// whose label text also names a read-only box.
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        dlgkit::LabelFor({Page::IDC_EDIT_READER_STATE, Page::IDC_COMBO_READER_SWITCH},
                         {ControlKind::Label, IDC_STATIC, "iButton :", {7, 10, 28, 8}}),
        {ControlKind::Edit, Page::IDC_EDIT_READER_STATE, "", {39, 7, 40, 14}, kShownStyle},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_READER_SWITCH, "", {84, 8, 39, 271}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_CONTROL, "Set", {128, 7, 50, 14}, Style::TabStop},

        dlgkit::LabelFor({Page::IDC_COMBO_KEY_INDEX},
                         {ControlKind::Label, IDC_STATIC, "iButton Key Index :", {7, 31, 63, 8}}),
        {ControlKind::ComboBox, Page::IDC_COMBO_KEY_INDEX, "", {72, 29, 34, 252}, kComboBoxStyle},
        {ControlKind::Button, Page::IDC_BUTTON_GET_KEY, "Get iButton Key", {113, 27, 61, 17}, Style::TabStop},
        dlgkit::LabelFor({Page::IDC_EDIT_SHOWN_CRC}, {ControlKind::Label, IDC_STATIC, "CRC", {179, 32, 15, 8}}),
        {ControlKind::Edit, Page::IDC_EDIT_SHOWN_CRC, "", {197, 30, 26, 14}, kShownStyle},
        dlgkit::LabelFor({Page::IDC_EDIT_SHOWN_SERIAL1, Page::IDC_EDIT_SHOWN_SERIAL2, Page::IDC_EDIT_SHOWN_SERIAL3,
                          Page::IDC_EDIT_SHOWN_SERIAL4, Page::IDC_EDIT_SHOWN_SERIAL5, Page::IDC_EDIT_SHOWN_SERIAL6},
                         {ControlKind::Label, IDC_STATIC, "Serial number", {226, 32, 44, 8}}),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL1, "", {275, 30, 17, 14}, kShownStyle},
                               "byte 1"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL2, "", {297, 30, 17, 14}, kShownStyle},
                               "byte 2"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL3, "", {319, 30, 17, 14}, kShownStyle},
                               "byte 3"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL4, "", {341, 30, 17, 14}, kShownStyle},
                               "byte 4"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL5, "", {363, 30, 17, 14}, kShownStyle},
                               "byte 5"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_SHOWN_SERIAL6, "", {385, 30, 17, 14}, kShownStyle},
                               "byte 6"),
        dlgkit::LabelFor({Page::IDC_EDIT_SHOWN_FAMILY}, {ControlKind::Label, IDC_STATIC, "Family", {407, 32, 21, 8}}),
        {ControlKind::Edit, Page::IDC_EDIT_SHOWN_FAMILY, "", {433, 30, 26, 14}, kShownStyle},

        {ControlKind::Button, Page::IDC_BUTTON_SET_KEY, "Set iButton Key", {113, 54, 61, 17}, Style::TabStop},
        dlgkit::LabelFor({Page::IDC_EDIT_STORED_CRC}, {ControlKind::Label, IDC_STATIC, "CRC", {179, 57, 15, 8}}),
        ToSet({ControlKind::Edit, Page::IDC_EDIT_STORED_CRC, "", {197, 56, 26, 14}, kEditBoxStyle}),
        dlgkit::LabelFor({Page::IDC_EDIT_STORED_SERIAL1, Page::IDC_EDIT_STORED_SERIAL2, Page::IDC_EDIT_STORED_SERIAL3,
                          Page::IDC_EDIT_STORED_SERIAL4, Page::IDC_EDIT_STORED_SERIAL5, Page::IDC_EDIT_STORED_SERIAL6},
                         {ControlKind::Label, IDC_STATIC, "Serial number", {226, 57, 44, 8}}),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL1, "", {275, 56, 17, 14}, kEditBoxStyle},
                               "byte 1 to set"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL2, "", {297, 56, 17, 14}, kEditBoxStyle},
                               "byte 2 to set"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL3, "", {319, 56, 17, 14}, kEditBoxStyle},
                               "byte 3 to set"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL4, "", {341, 56, 17, 14}, kEditBoxStyle},
                               "byte 4 to set"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL5, "", {363, 56, 17, 14}, kEditBoxStyle},
                               "byte 5 to set"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_STORED_SERIAL6, "", {385, 56, 17, 14}, kEditBoxStyle},
                               "byte 6 to set"),
        dlgkit::LabelFor({Page::IDC_EDIT_STORED_FAMILY}, {ControlKind::Label, IDC_STATIC, "Family", {407, 57, 21, 8}}),
        ToSet({ControlKind::Edit, Page::IDC_EDIT_STORED_FAMILY, "", {433, 56, 26, 14}, kEditBoxStyle}),

        dlgkit::WithNameDetail({ControlKind::ListView, Page::IDC_LIST_KEYS, "", {7, 77, 393, 150}, kListViewStyle},
                               "iButton keys"),
        {ControlKind::Button, Page::IDC_BUTTON_REFRESH, "Refresh", {404, 77, 55, 27}, Style::TabStop},
    }));

}  // namespace
