// The program's dialog layouts (dialog units) and strings, described once.
// Item lists, selections and initial texts are filled in by the dialogs'
// initialisation.
#include "dialog_kit/dialog_kit.h"
#include "resource.h"

#include <string>

namespace {

using dlgkit::ControlKind;
using dlgkit::DialogStyle;
using dlgkit::Style;

// Shared by all the combo boxes of the main window. In a Windows dialog template the height of a
// drop-down combo box includes its opened list, not just the closed field. That is why the heights
// below run from 383 to 479 units although the window itself is only 281 high; cutting them down
// to the visible field would leave little or no room for the list. VScroll gives the list a scroll
// bar when its items do not fit.
constexpr Style kComboStyle = Style::DropDown | Style::VScroll | Style::TabStop;
// For the edits the user types into. AutoHScroll lets text run on past the visible width; without
// it a Windows single-line edit stops accepting characters at its right edge, which matters most
// for the narrow data byte edits. The status edit spells out its own style instead, because it is
// read-only and stays out of the tab order.
constexpr Style kEditStyle = Style::AutoHScroll | Style::Border | Style::TabStop;

// One of the eight data byte edits, 20 units apart; the "Data" label names
// them all, each with its byte number.
dlgkit::ControlTemplate DataByte(int id, int byte) {
    // The left edge follows from the byte number: byte 0 starts at 131, just after the "Data"
    // label, which ends at 60 + 68 = 128, and byte 7 starts at 131 + 140 = 271 and ends at 289.
    // The Send button begins at 291, so a ninth edit, or a wider step, would run into it. The
    // number goes only into the name detail; the edit's own text starts empty.
    return dlgkit::WithNameDetail({ControlKind::Edit, id, "", {131 + 20 * byte, 105, 18, 14}, kEditStyle},
                                  "byte " + std::to_string(byte));
}

// Nothing else in this file names the object, and it has internal linkage, so its text can reach
// the program only through what its constructor does at start-up. The same holds for the two
// dialog resources below. Keep them even though they look unreferenced, and link this object file
// directly: from a static library, a linker may leave out an object file that no other code needs
// a symbol from. The ampersand makes A the menu item's access key.
const dlgkit::StringResource kAboutMenuText(IDS_ABOUTBOX, "&About TQR7300_CAN_Utility...");

// The values are positional: ID, caption, width, height, style, font, font size, then the
// controls, each with its kind, ID, text and a rectangle of left, top, width and height. The ID is
// the one CAboutDlg names as its IDD. The controls leave a margin of 7 units: the OK button ends
// at 123 + 50 = 173 of 180 across and at 41 + 14 = 55 of 62 down. The version is plain text here,
// not taken from the library, so a version change has to be made in this string as well.
const dlgkit::DialogResource kAboutBox({
    IDD_ABOUTBOX,
    "About TQR7300_CAN_Utility",
    180,
    62,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::ModalFrame,
    "MS Shell Dlg",
    8,
    {
        {ControlKind::Icon, IDC_STATIC, "128", {14, 14, 21, 20}},
        {ControlKind::Label, IDC_STATIC, "TQR7300_CAN_Utility, Version 1.8 x64", {42, 14, 131, 8}},
        {ControlKind::Label, IDC_STATIC, "Test program of the CAN bus adapter", {42, 26, 131, 8}},
        {ControlKind::Button, IDOK, "OK", {123, 41, 50, 14}, Style::DefaultButton | Style::TabStop},
    },
});

// The combo boxes and the data byte edits are wide enough for their longest
// item or two hexadecimal digits also where "MS Shell Dlg" falls back to a
// wider sans-serif face (Wine without its own fonts).
const dlgkit::DialogResource kMainWindow({
    IDD_TQR7300_CAN_UTILITY_DIALOG,
    "TQR7300_CAN_Utility",
    471,
    281,
    DialogStyle::Caption | DialogStyle::SystemMenu | DialogStyle::MinimizeBox | DialogStyle::ModalFrame |
        DialogStyle::AppWindow,
    "MS Shell Dlg",
    8,
    {
        // Bus speed and the adapter commands.
        dlgkit::LabelFor({IDC_COMBO_CAN_SPEED}, "CAN Speed ", {7, 12, 40, 8}),
        {ControlKind::ComboBox, IDC_COMBO_CAN_SPEED, "", {49, 10, 54, 479}, kComboStyle},
        {ControlKind::Button, IDC_BUTTON_SET_SPEED, "Set", {106, 7, 36, 19}, Style::TabStop},
        {ControlKind::Button, IDC_BUTTON_STOP_TRANSMIT, "Stop Transmit", {189, 7, 58, 19}, Style::TabStop},
        {ControlKind::Button, IDC_BUTTON_CLEAR_FIFO, "Clear receive FIFO", {251, 7, 75, 19}, Style::TabStop},
        {ControlKind::Button, IDC_BUTTON_GET_ERROR_CODE, "Get CAN error code", {331, 7, 76, 19}, Style::TabStop},

        // Acceptance filter.
        {ControlKind::GroupBox, IDC_STATIC, "Filter", {7, 29, 457, 40}},
        dlgkit::LabelFor({IDC_COMBO_FILTER_NUMBER}, "Number", {13, 46, 26, 8}),
        {ControlKind::ComboBox, IDC_COMBO_FILTER_NUMBER, "", {41, 44, 25, 454}, kComboStyle},
        dlgkit::LabelFor({IDC_EDIT_FILTER_ID}, "ID", {72, 46, 10, 8}),
        {ControlKind::Edit, IDC_EDIT_FILTER_ID, "", {84, 44, 41, 12}, kEditStyle},
        dlgkit::LabelFor({IDC_EDIT_FILTER_MASK_ID}, "Mask ID", {131, 46, 28, 8}),
        {ControlKind::Edit, IDC_EDIT_FILTER_MASK_ID, "", {161, 44, 41, 12}, kEditStyle},
        dlgkit::LabelFor({IDC_COMBO_FILTER_MODE}, "Mode", {205, 46, 20, 8}),
        {ControlKind::ComboBox, IDC_COMBO_FILTER_MODE, "", {227, 44, 44, 453}, kComboStyle},
        dlgkit::LabelFor({IDC_COMBO_FILTER_SCALE}, "Scale", {275, 46, 20, 8}),
        {ControlKind::ComboBox, IDC_COMBO_FILTER_SCALE, "", {297, 44, 50, 452}, kComboStyle},
        dlgkit::LabelFor({IDC_COMBO_FILTER_ACTIVATION}, "Activation", {351, 46, 34, 8}),
        {ControlKind::ComboBox, IDC_COMBO_FILTER_ACTIVATION, "", {387, 44, 43, 453}, kComboStyle},
        {ControlKind::Button, IDC_BUTTON_SET_FILTER, "Set", {434, 36, 28, 28}, Style::TabStop},

        // Message to send.
        {ControlKind::GroupBox, IDC_STATIC, "Message", {7, 73, 328, 55}},
        dlgkit::LabelFor({IDC_EDIT_MESSAGE_ID}, "ID", {13, 88, 10, 8}),
        {ControlKind::Edit, IDC_EDIT_MESSAGE_ID, "", {26, 86, 48, 14}, kEditStyle},
        dlgkit::LabelFor({IDC_COMBO_MESSAGE_IDE}, "IDE", {92, 88, 14, 8}),
        {ControlKind::ComboBox, IDC_COMBO_MESSAGE_IDE, "", {108, 86, 87, 404}, kComboStyle},
        dlgkit::LabelFor({IDC_COMBO_MESSAGE_RTR}, "RTR", {214, 88, 16, 8}),
        {ControlKind::ComboBox, IDC_COMBO_MESSAGE_RTR, "", {232, 86, 46, 402}, kComboStyle},
        dlgkit::LabelFor({IDC_COMBO_MESSAGE_DLC}, "DLC", {13, 107, 16, 8}),
        {ControlKind::ComboBox, IDC_COMBO_MESSAGE_DLC, "", {31, 105, 23, 383}, kComboStyle},
        dlgkit::LabelFor({IDC_EDIT_DATA0, IDC_EDIT_DATA1, IDC_EDIT_DATA2, IDC_EDIT_DATA3, IDC_EDIT_DATA4,
                          IDC_EDIT_DATA5, IDC_EDIT_DATA6, IDC_EDIT_DATA7},
                         "Data (0x00 ~ 0xFF)", {60, 107, 68, 8}),
        DataByte(IDC_EDIT_DATA0, 0),
        DataByte(IDC_EDIT_DATA1, 1),
        DataByte(IDC_EDIT_DATA2, 2),
        DataByte(IDC_EDIT_DATA3, 3),
        DataByte(IDC_EDIT_DATA4, 4),
        DataByte(IDC_EDIT_DATA5, 5),
        DataByte(IDC_EDIT_DATA6, 6),
        DataByte(IDC_EDIT_DATA7, 7),
        {ControlKind::Button, IDC_BUTTON_SEND, "Send", {291, 83, 38, 38}, Style::DefaultButton | Style::TabStop},

        // Periodic sending.
        {ControlKind::GroupBox, IDC_STATIC, "Auto Send Message", {341, 73, 123, 55}},
        dlgkit::WithNameDetail({ControlKind::Edit, IDC_EDIT_SEND_PERIOD, "", {354, 96, 35, 14}, kEditStyle},
                               "Send period in ms"),
        {ControlKind::Label, IDC_STATIC, "ms", {392, 99, 12, 8}},
        {ControlKind::Button, IDC_BUTTON_AUTO_SEND, "Start Send", {411, 88, 46, 32}, Style::TabStop},

        // Receive log and status.
        dlgkit::WithNameDetail({ControlKind::ListBox,
                                IDC_LIST_RECEIVE_LOG,
                                "",
                                {7, 132, 457, 125},
                                Style::Border | Style::VScroll | Style::NoIntegralHeight | Style::TabStop},
                               "Received messages"),
        dlgkit::WithNameDetail({ControlKind::Edit,
                                IDC_EDIT_STATUS,
                                "",
                                {7, 260, 401, 14},
                                Style::ReadOnly | Style::AutoHScroll | Style::Border},
                               "Status"),
        {ControlKind::Button, IDC_BUTTON_CLEAR, "Clear", {414, 260, 50, 14}, Style::TabStop},
    },
});

}  // namespace
