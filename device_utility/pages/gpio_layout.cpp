// Dialog 135, the "GPIO" page, in dialog units: the output choices with
// "Set GPO", then the outputs' and the inputs' levels. The combo items are
// filled in by OnInitDialog.
#include "DialogConfigTab7.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = CDialogConfigTab7;

const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD, {
                   {ControlKind::ComboBox, Page::IDC_COMBO_GPO1, "", {71, 69, 62, 50}, kComboBoxStyle},
                   {ControlKind::ComboBox, Page::IDC_COMBO_GPO2, "", {139, 69, 62, 50}, kComboBoxStyle},
                   {ControlKind::ComboBox, Page::IDC_COMBO_GPO3, "", {207, 69, 62, 50}, kComboBoxStyle},
                   {ControlKind::ComboBox, Page::IDC_COMBO_GPO4, "", {275, 69, 62, 50}, kComboBoxStyle},
                   {ControlKind::Button, Page::IDC_BUTTON_SET_GPO, "Set GPO", {343, 62, 50, 26}, Style::TabStop},
                   {ControlKind::Edit, Page::IDC_EDIT_GPO1, "", {71, 108, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPO2, "", {139, 108, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPO3, "", {207, 108, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPO4, "", {275, 108, 62, 14}, kEditBoxStyle},
                   {ControlKind::Button, Page::IDC_BUTTON_GET_GPO, "Get GPO", {343, 103, 50, 26}, Style::TabStop},
                   {ControlKind::Edit, Page::IDC_EDIT_GPI1, "", {71, 151, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPI2, "", {139, 151, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPI3, "", {207, 151, 62, 14}, kEditBoxStyle},
                   {ControlKind::Edit, Page::IDC_EDIT_GPI4, "", {275, 151, 62, 14}, kEditBoxStyle},
                   {ControlKind::Button, Page::IDC_BUTTON_GET_GPI, "Get GPI", {343, 145, 50, 26}, Style::TabStop},
               }));

}  // namespace
