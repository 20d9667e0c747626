// Dialog 135, the "GPIO" page, in dialog units: the output choices with
// "Set GPO", then the outputs' and the inputs' levels. The combo items are
// filled in by OnInitDialog.
#include "page_resource.h"
#include "page_support.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::Style;
using Page = GpioResource;

const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        dlgkit::WithNameDetail({ControlKind::ComboBox, Page::IDC_COMBO_GPO1, "", {71, 69, 62, 50}, kComboBoxStyle},
                               "GPO 1 to set"),
        dlgkit::WithNameDetail({ControlKind::ComboBox, Page::IDC_COMBO_GPO2, "", {139, 69, 62, 50}, kComboBoxStyle},
                               "GPO 2 to set"),
        dlgkit::WithNameDetail({ControlKind::ComboBox, Page::IDC_COMBO_GPO3, "", {207, 69, 62, 50}, kComboBoxStyle},
                               "GPO 3 to set"),
        dlgkit::WithNameDetail({ControlKind::ComboBox, Page::IDC_COMBO_GPO4, "", {275, 69, 62, 50}, kComboBoxStyle},
                               "GPO 4 to set"),
        {ControlKind::Button, Page::IDC_BUTTON_SET_GPO, "Set GPO", {343, 62, 50, 26}, Style::TabStop},
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPO1, "", {71, 108, 62, 14}, kEditBoxStyle},
                               "GPO 1 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPO2, "", {139, 108, 62, 14}, kEditBoxStyle},
                               "GPO 2 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPO3, "", {207, 108, 62, 14}, kEditBoxStyle},
                               "GPO 3 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPO4, "", {275, 108, 62, 14}, kEditBoxStyle},
                               "GPO 4 state"),
        {ControlKind::Button, Page::IDC_BUTTON_GET_GPO, "Get GPO", {343, 103, 50, 26}, Style::TabStop},
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPI1, "", {71, 151, 62, 14}, kEditBoxStyle},
                               "GPI 1 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPI2, "", {139, 151, 62, 14}, kEditBoxStyle},
                               "GPI 2 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPI3, "", {207, 151, 62, 14}, kEditBoxStyle},
                               "GPI 3 state"),
        dlgkit::WithNameDetail({ControlKind::Edit, Page::IDC_EDIT_GPI4, "", {275, 151, 62, 14}, kEditBoxStyle},
                               "GPI 4 state"),
        {ControlKind::Button, Page::IDC_BUTTON_GET_GPI, "Get GPI", {343, 145, 50, 26}, Style::TabStop},
    }));

}  // namespace
