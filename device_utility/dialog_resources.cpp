// The main window's and About box's layouts (dialog units) and the About menu
// text, described once. The pages describe their own layouts.
#include "dialog_kit/dialog_kit.h"
#include "resource.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::DialogStyle;
using dlgkit::Style;

const dlgkit::StringResource kAboutMenuText(IDS_ABOUTBOX, "&About TQR7300_Utility...");

const dlgkit::DialogResource kAboutBox({
    IDD_ABOUTBOX,
    "About TQR7300_Utility",
    170,
    62,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::ModalFrame,
    "MS Shell Dlg",
    8,
    {
        {ControlKind::Icon, IDC_STATIC, "128", {14, 14, 21, 20}},
        {ControlKind::Label, IDC_STATIC, "TQR7300_Utility, Version 1.29 x64", {42, 14, 121, 8}},
        {ControlKind::Label, IDC_STATIC, "Status and settings of the TQR7300 MCU", {42, 26, 121, 8}},
        {ControlKind::Button, IDOK, "OK", {113, 41, 50, 14}, Style::DefaultButton | Style::TabStop},
    },
});

const dlgkit::DialogResource kMainWindow({
    IDD_TQR7300_UTILITY_DIALOG,
    "TQR73XX_Utility",
    480,
    295,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::MinimizeBox | DialogStyle::ModalFrame |
        DialogStyle::AppWindow | DialogStyle::ControlParent,
    "MS Shell Dlg",
    8,
    {
        // No label names the tab list and the status box: their names say what they hold.
        dlgkit::WithNameDetail({ControlKind::Tab, IDC_TAB_PAGES, "", {7, 7, 466, 256}, Style::TabStop}, "Pages"),
        dlgkit::WithNameDetail({ControlKind::Edit,
                                IDC_EDIT_STATUS,
                                "",
                                {7, 268, 399, 20},
                                Style::ReadOnly | Style::AutoHScroll | Style::Border},
                               "Status"),
        {ControlKind::Button, IDC_BUTTON_SAVE, "Save", {411, 264, 62, 24}, Style::TabStop},
    },
});

}  // namespace
