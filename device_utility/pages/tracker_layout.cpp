// Layout of the "Tracker" page, dialog 134, in dialog units. The combo boxes
// are filled by the page itself (OnInitDialog), so none lists items here.
#include "tracker_layout.h"

#include "tracker_controls.h"

namespace {

using dlgkit::ControlKind;
using dlgkit::ControlTemplate;
using dlgkit::DluRect;
using dlgkit::Style;
using namespace tracker;

// A label just left of its control, reaching up to it (some texts need all
// of that room).
ControlTemplate Label(const char* text, int x, int y, int controlX) {
    return {ControlKind::Label, IDC_STATIC, text, {x, y, controlX - x, 8}};
}

// Shows the value last read; starts empty.
ControlTemplate ReadOnlyBox(int id, DluRect place) {
    return {ControlKind::Edit, id, "", place, Style::ReadOnly | Style::AutoHScroll | Style::Border};
}

ControlTemplate EditBox(int id, DluRect place) {
    return {ControlKind::Edit, id, "", place, Style::AutoHScroll | Style::Border | Style::TabStop};
}

// Editable drop-down; the page inserts its items at explicit positions, so
// the sort style never reorders them.
ControlTemplate Combo(int id, DluRect place) {
    return {ControlKind::ComboBox, id, "", place, Style::DropDown | Style::Sort | Style::VScroll | Style::TabStop};
}

ControlTemplate Address(int id, DluRect place) {
    return {ControlKind::IpAddress, id, "", place, Style::TabStop};
}

dlgkit::DialogTemplate PageTemplate() {
    return {
        kPageTemplateId,
        "",
        466,
        235,
        dlgkit::DialogStyle::Child,
        "MS Shell Dlg",
        8,
        {
            // Left column: WWAN and server.
            Label("WWAN APN :", 7, 9, 54),
            ReadOnlyBox(kApnBox, {54, 7, 81, 12}),
            EditBox(kApnEdit, {139, 7, 88, 14}),
            Label("WWAN DNS1 :", 7, 27, 58),
            ReadOnlyBox(kDns1Box, {58, 25, 64, 12}),
            Address(kDns1Address, {126, 25, 100, 15}),
            Label("WWAN DNS2 :", 7, 46, 59),
            ReadOnlyBox(kDns2Box, {59, 44, 64, 12}),
            Address(kDns2Address, {127, 44, 100, 15}),
            Label("Server IP :", 7, 65, 46),
            ReadOnlyBox(kServerIpBox, {46, 63, 64, 14}),
            Address(kServerIpAddress, {114, 63, 100, 15}),
            Label("Server Port :", 7, 84, 52),
            ReadOnlyBox(kServerPortBox, {52, 82, 42, 14}),
            EditBox(kServerPortEdit, {98, 82, 38, 14}),
            Label("Machine Name :", 7, 102, 62),
            ReadOnlyBox(kMachineNameBox, {62, 100, 77, 14}),
            EditBox(kMachineNameEdit, {144, 100, 82, 14}),
            Label("Phone Number :", 7, 121, 63),
            Combo(kPhoneIndexCombo, {63, 119, 25, 127}),
            ReadOnlyBox(kPhoneNumberBox, {93, 119, 64, 14}),
            EditBox(kPhoneNumberEdit, {162, 119, 64, 14}),

            // Right column: the tracker.
            Label("Tracker :", 245, 9, 277),
            ReadOnlyBox(kTrackerBox, {277, 7, 31, 14}),
            Combo(kTrackerCombo, {313, 7, 41, 261}),
            Label("Tracker Mode :", 245, 27, 296),
            ReadOnlyBox(kTrackerModeBox, {296, 25, 71, 14}),
            Combo(kTrackerModeCombo, {372, 25, 82, 242}),
            Label("Activation Time :", 245, 46, 302),
            ReadOnlyBox(kActivationTimeBox, {302, 44, 37, 14}),
            Combo(kActivationTimeCombo, {343, 44, 39, 88}),
            Label("Send Period :", 245, 65, 291),
            ReadOnlyBox(kSendPeriodBox, {291, 63, 37, 14}),
            Combo(kSendPeriodCombo, {333, 63, 42, 93}),
            Label("Acceleration Force :", 245, 84, 312),
            ReadOnlyBox(kAccelerationForceBox, {312, 82, 24, 14}),
            Combo(kAccelerationForceCombo, {342, 82, 34, 100}),
            Label("Tilt Angle :", 245, 102, 282),
            ReadOnlyBox(kTiltAngleBox, {282, 100, 26, 14}),
            Combo(kTiltAngleCombo, {314, 100, 35, 71}),
            Label("IMEI :", 245, 121, 267),
            ReadOnlyBox(kImeiBox, {267, 119, 94, 14}),

            // SMS.
            Label("SMS :", 7, 147, 29),
            ReadOnlyBox(kSmsBox, {29, 145, 31, 14}),
            Combo(kSmsCombo, {65, 145, 42, 109}),
            Label("SMS Coding Type :", 113, 147, 177),
            ReadOnlyBox(kSmsCodingTypeBox, {177, 145, 47, 14}),
            Combo(kSmsCodingTypeCombo, {229, 145, 45, 93}),
            Label("SMS Content :", 7, 165, 57),
            {ControlKind::Edit,
             kSmsContentBox,
             "",
             {57, 163, 198, 53},
             Style::ReadOnly | Style::MultiLine | Style::Border},
            // No scroll bars and no auto-scroll: the lines wrap and the box takes
            // no more text than it can show.
            {ControlKind::Edit,
             kSmsContentEdit,
             "",
             {259, 163, 198, 53},
             Style::MultiLine | Style::Border | Style::TabStop},

            {ControlKind::Button, kSetButton, "Set", {400, 99, 58, 27}, Style::TabStop},
            {ControlKind::Button, kGetButton, "Get", {400, 131, 58, 27}, Style::TabStop},
            {ControlKind::Progress, kProgressBar, "", {7, 219, 451, 8}, Style::Border},
        },
    };
}

}  // namespace

namespace tracker {

const dlgkit::DialogResource& PageLayout() {
    static const dlgkit::DialogResource layout(PageTemplate());
    return layout;
}

}  // namespace tracker
