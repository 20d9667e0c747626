// Dialog 134, the "Tracker" page, in dialog units. The combo boxes
// are filled by the page itself (OnInitDialog), so none lists items here.
#include "page_resource.h"
#include "page_support.h"

#include <utility>
#include <vector>

namespace {

using dlgkit::ControlKind;
using dlgkit::ControlTemplate;
using dlgkit::DluRect;
using dlgkit::Style;
using Page = TrackerResource;

// A label just left of its controls, reaching up to them (some texts need all
// of that room); it names the controls `named`.
ControlTemplate Label(const char* text, int x, int y, int controlX, std::vector<int> named) {
    // The width is whatever lies between `x` and `controlX`: "WWAN APN :" at 7 with its box at 54
    // gets 47 units and ends exactly where the box begins. `controlX` repeats the left edge given
    // to the first control of the row, so moving that control means changing both numbers. The
    // text is not measured here, so a longer one needs its room checked by hand. Rows pass a `y` 2
    // units below the top of their controls, which brings the text level with the boxes' contents.
    return dlgkit::LabelFor(std::move(named), {ControlKind::Label, IDC_STATIC, text, {x, y, controlX - x, 8}});
}

// Shows the value last read; starts empty.
ControlTemplate ReadOnlyBox(int id, DluRect place) {
    // The shared style has no TabStop, so the Tab key skips these boxes and moves between the
    // controls that take input. No name detail is added: the box goes by its label's name alone,
    // which tells it apart from the "to set" control beside it.
    return {ControlKind::Edit, id, "", place, kReadOnlyBoxStyle};
}

// The editable controls hold the values "Set" writes.
ControlTemplate EditBox(int id, DluRect place) {
    // The label of a row names both the read-only box and this one, so without "to set" a screen
    // reader would announce the two alike.
    return ToSet({ControlKind::Edit, id, "", place, kEditBoxStyle});
}

ControlTemplate Combo(int id, DluRect place) {
    // The height in `place` covers the opened list as well as the closed box, hence values such as
    // 261 in a row about 14 units high. The style includes Sort, which InsertString ignores but
    // AddString obeys. Items must therefore be inserted by position, because functions such as
    // ActivationTimeSeconds use the selection as an index into their choice table.
    return ToSet({ControlKind::ComboBox, id, "", place, kComboBoxStyle});
}

ControlTemplate Address(int id, DluRect place) {
    // An IP address control manages its own four number fields, so it gets none of the edit box
    // styles, only the tab stop.
    return ToSet({ControlKind::IpAddress, id, "", place, Style::TabStop});
}

// The Tab key follows the order of this list: the left column from top to bottom, then the right
// column, the SMS rows, "Set" and "Get". A new control belongs where Tab should reach it, not at
// the end. Rectangles are x, y, width and height on a page of 466 by 235 units; the progress bar
// ends at 7 + 451 = 458 across and 219 + 8 = 227 down. The SMS content boxes are spelled out
// instead of using the helpers, whose styles include AutoHScroll, which would stop the lines from
// wrapping.
const dlgkit::DialogResource kPageTemplate(PageTemplate(
    Page::IDD,
    {
        // Left column: WWAN and server.
        Label("WWAN APN :", 7, 9, 54, {Page::IDC_EDIT_APN, Page::IDC_EDIT_NEW_APN}),
        ReadOnlyBox(Page::IDC_EDIT_APN, {54, 7, 81, 12}),
        EditBox(Page::IDC_EDIT_NEW_APN, {139, 7, 88, 14}),
        Label("WWAN DNS1 :", 7, 27, 58, {Page::IDC_EDIT_DNS1, Page::IDC_IPADDRESS_DNS1}),
        ReadOnlyBox(Page::IDC_EDIT_DNS1, {58, 25, 64, 12}),
        Address(Page::IDC_IPADDRESS_DNS1, {126, 25, 100, 15}),
        Label("WWAN DNS2 :", 7, 46, 59, {Page::IDC_EDIT_DNS2, Page::IDC_IPADDRESS_DNS2}),
        ReadOnlyBox(Page::IDC_EDIT_DNS2, {59, 44, 64, 12}),
        Address(Page::IDC_IPADDRESS_DNS2, {127, 44, 100, 15}),
        Label("Server IP :", 7, 65, 46, {Page::IDC_EDIT_SERVER_IP, Page::IDC_IPADDRESS_SERVER_IP}),
        ReadOnlyBox(Page::IDC_EDIT_SERVER_IP, {46, 63, 64, 14}),
        Address(Page::IDC_IPADDRESS_SERVER_IP, {114, 63, 100, 15}),
        Label("Server Port :", 7, 84, 52, {Page::IDC_EDIT_SERVER_PORT, Page::IDC_EDIT_NEW_SERVER_PORT}),
        ReadOnlyBox(Page::IDC_EDIT_SERVER_PORT, {52, 82, 42, 14}),
        EditBox(Page::IDC_EDIT_NEW_SERVER_PORT, {98, 82, 38, 14}),
        Label("Machine Name :", 7, 102, 62, {Page::IDC_EDIT_MACHINE_NAME, Page::IDC_EDIT_NEW_MACHINE_NAME}),
        ReadOnlyBox(Page::IDC_EDIT_MACHINE_NAME, {62, 100, 77, 14}),
        EditBox(Page::IDC_EDIT_NEW_MACHINE_NAME, {144, 100, 82, 14}),
        Label("Phone Number :", 7, 121, 63,
              {Page::IDC_COMBO_PHONE_INDEX, Page::IDC_EDIT_PHONE_NUMBER, Page::IDC_EDIT_NEW_PHONE_NUMBER}),
        dlgkit::WithNameDetail(
            {ControlKind::ComboBox, Page::IDC_COMBO_PHONE_INDEX, "", {63, 119, 25, 127}, kComboBoxStyle}, "index"),
        ReadOnlyBox(Page::IDC_EDIT_PHONE_NUMBER, {93, 119, 64, 14}),
        EditBox(Page::IDC_EDIT_NEW_PHONE_NUMBER, {162, 119, 64, 14}),

        // Right column: the tracker.
        Label("Tracker :", 245, 9, 277, {Page::IDC_EDIT_TRACKER, Page::IDC_COMBO_TRACKER}),
        ReadOnlyBox(Page::IDC_EDIT_TRACKER, {277, 7, 31, 14}),
        Combo(Page::IDC_COMBO_TRACKER, {313, 7, 41, 261}),
        Label("Tracker Mode :", 245, 27, 296, {Page::IDC_EDIT_TRACKER_MODE, Page::IDC_COMBO_TRACKER_MODE}),
        ReadOnlyBox(Page::IDC_EDIT_TRACKER_MODE, {296, 25, 71, 14}),
        Combo(Page::IDC_COMBO_TRACKER_MODE, {372, 25, 82, 242}),
        Label("Activation Time :", 245, 46, 302, {Page::IDC_EDIT_ACTIVATION_TIME, Page::IDC_COMBO_ACTIVATION_TIME}),
        ReadOnlyBox(Page::IDC_EDIT_ACTIVATION_TIME, {302, 44, 37, 14}),
        Combo(Page::IDC_COMBO_ACTIVATION_TIME, {343, 44, 39, 88}),
        Label("Send Period :", 245, 65, 291, {Page::IDC_EDIT_SEND_PERIOD, Page::IDC_COMBO_SEND_PERIOD}),
        ReadOnlyBox(Page::IDC_EDIT_SEND_PERIOD, {291, 63, 37, 14}),
        Combo(Page::IDC_COMBO_SEND_PERIOD, {333, 63, 42, 93}),
        Label("Acceleration Force :", 245, 84, 312,
              {Page::IDC_EDIT_ACCELERATION_FORCE, Page::IDC_COMBO_ACCELERATION_FORCE}),
        ReadOnlyBox(Page::IDC_EDIT_ACCELERATION_FORCE, {312, 82, 24, 14}),
        Combo(Page::IDC_COMBO_ACCELERATION_FORCE, {342, 82, 34, 100}),
        Label("Tilt Angle :", 245, 102, 282, {Page::IDC_EDIT_TILT_ANGLE, Page::IDC_COMBO_TILT_ANGLE}),
        ReadOnlyBox(Page::IDC_EDIT_TILT_ANGLE, {282, 100, 26, 14}),
        Combo(Page::IDC_COMBO_TILT_ANGLE, {314, 100, 35, 71}),
        Label("IMEI :", 245, 121, 267, {Page::IDC_EDIT_IMEI}),
        ReadOnlyBox(Page::IDC_EDIT_IMEI, {267, 119, 94, 14}),

        // SMS.
        Label("SMS :", 7, 147, 29, {Page::IDC_EDIT_SMS, Page::IDC_COMBO_SMS}),
        ReadOnlyBox(Page::IDC_EDIT_SMS, {29, 145, 31, 14}),
        Combo(Page::IDC_COMBO_SMS, {65, 145, 42, 109}),
        Label("SMS Coding Type :", 113, 147, 177, {Page::IDC_EDIT_SMS_CODING_TYPE, Page::IDC_COMBO_SMS_CODING_TYPE}),
        ReadOnlyBox(Page::IDC_EDIT_SMS_CODING_TYPE, {177, 145, 47, 14}),
        Combo(Page::IDC_COMBO_SMS_CODING_TYPE, {229, 145, 45, 93}),
        Label("SMS Content :", 7, 165, 57, {Page::IDC_EDIT_SMS_CONTENT, Page::IDC_EDIT_NEW_SMS_CONTENT}),
        {ControlKind::Edit,
         Page::IDC_EDIT_SMS_CONTENT,
         "",
         {57, 163, 198, 53},
         Style::ReadOnly | Style::MultiLine | Style::Border},
        // No scroll bars and no auto-scroll: the lines wrap and the box takes
        // no more text than it can show.
        ToSet({ControlKind::Edit,
               Page::IDC_EDIT_NEW_SMS_CONTENT,
               "",
               {259, 163, 198, 53},
               Style::MultiLine | Style::Border | Style::TabStop}),

        {ControlKind::Button, Page::IDC_BUTTON_SET, "Set", {400, 99, 58, 27}, Style::TabStop},
        {ControlKind::Button, Page::IDC_BUTTON_GET, "Get", {400, 131, 58, 27}, Style::TabStop},
        dlgkit::WithNameDetail({ControlKind::Progress, Page::IDC_PROGRESS, "", {7, 219, 451, 8}, Style::Border},
                               "Progress"),
    }));

}  // namespace
