// Dialog 133, the "RFID" page, in dialog units. Combo items and list
// columns are filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = RfidResource;

// Rectangles are x, y, width and height. The combo heights of 272 and 253 exceed the page's 235
// because a drop-down combo's height includes its opened list. CReaderPage reaches the state box,
// the switch combo and "Set" through ReaderResource, so those three IDs must match the ones used
// here. The state box adds ReadOnly to the edit style and so remains a tab stop. The list ends at
// 7 + 382 = 389, leaving 5 units before "Refresh".
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        dlgkit::LabelFor({Page::IDC_EDIT_READER_STATE, Page::IDC_COMBO_READER_SWITCH},
                         {ControlKind::Label, IDC_STATIC, "RFID :", {8, 10, 22, 8}}),
        {ControlKind::Edit, Page::IDC_EDIT_READER_STATE, "", {34, 7, 40, 14}, kEditBoxStyle | Style::ReadOnly},
        ToSet({ControlKind::ComboBox, Page::IDC_COMBO_READER_SWITCH, "", {80, 7, 39, 272}, kComboBoxStyle}),
        {ControlKind::Button, Page::IDC_BUTTON_SET_CONTROL, "Set", {125, 7, 50, 14}, Style::TabStop},
        dlgkit::LabelFor({Page::IDC_COMBO_CARD_INDEX},
                         {ControlKind::Label, IDC_STATIC, "RFID Index :", {8, 34, 42, 8}}),
        {ControlKind::ComboBox, Page::IDC_COMBO_CARD_INDEX, "", {53, 34, 48, 253}, kComboBoxStyle},
        {ControlKind::Button, Page::IDC_BUTTON_SET_CARD, "Set RFID Card Number", {107, 29, 87, 22}, Style::TabStop},
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_CARD_NUMBER, "", {201, 33, 152, 14}, kEditBoxStyle},
                               "RFID card number to set"),
        dlgkit::WithNameDetail({ControlKind::ListView, Page::IDC_LIST_CARDS, "", {7, 56, 382, 171}, kListViewStyle},
                               "RFID cards"),
        {ControlKind::Button, Page::IDC_BUTTON_REFRESH, "Refresh", {394, 56, 65, 37}, Style::TabStop},
    }));

}  // namespace
