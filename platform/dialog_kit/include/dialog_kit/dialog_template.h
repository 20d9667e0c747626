// Dialog layouts described once, as data. Every backend builds its windows
// from these descriptions: the win32 backend as an in-memory dialog template,
// the wx backend with dialog-unit conversion, the headless backend as a tree of
// control objects.
//
// A program registers its dialogs and strings like the entries of a resource
// file, once, at namespace scope:
//
//   static const dlgkit::DialogResource kAboutBox({100, "About X", 180, 62, ...});
//   static const dlgkit::StringResource kAboutMenu(101, "&About X...");
//
// CDialog(102) and CString::LoadString(101) then find them by ID.
//
// This header is safe to include next to <windows.h>.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dlgkit {

// The kinds of control a dialog can hold.
enum class ControlKind : std::uint8_t {
    Label,     // static text
    Icon,      // static icon; the control's text is the icon resource ID in decimal
    GroupBox,  // frame with a caption
    Button,    // push button (DefaultButton style for the default push button)
    Edit,      // edit box, single- or multi-line
    ComboBox,  // DropDown (editable) or DropDownList
    ListBox,
    ListView,   // report view list control
    Tab,        // tab control
    IpAddress,  // four-field IP address control
    Progress,   // progress bar
};

// Control styles; combine with |.
enum class Style : std::uint32_t {
    NoStyle = 0,
    Hidden = 1u << 0,    // not visible when created
    Disabled = 1u << 1,  // disabled when created
    TabStop = 1u << 2,
    Border = 1u << 3,
    ReadOnly = 1u << 4,     // edit
    MultiLine = 1u << 5,    // edit; for a button: caption wraps
    AutoHScroll = 1u << 6,  // edit, combo: text scrolls horizontally
    AutoVScroll = 1u << 7,  // edit
    VScroll = 1u << 8,      // vertical scroll bar (edit, combo list, list box)
    HScroll = 1u << 9,
    CenterText = 1u << 10,        // label, edit
    RightText = 1u << 11,         // label, edit
    DefaultButton = 1u << 12,     // button: the dialog's default push button
    DropDown = 1u << 13,          // combo: editable drop-down
    DropDownList = 1u << 14,      // combo: drop-down list without edit field
    Sort = 1u << 15,              // combo, list box: AddString keeps the items sorted
    ReportView = 1u << 16,        // list view: report (details) mode
    SingleSelection = 1u << 17,   // list view
    AlignLeft = 1u << 18,         // list view
    NoIntegralHeight = 1u << 19,  // list box, combo
    WantReturn = 1u << 20,        // multi-line edit
    NoNotify = 1u << 21,          // list box without LBS_NOTIFY
    FixedWidthTabs = 1u << 22,    // tab control
};

constexpr Style operator|(Style a, Style b) {
    return static_cast<Style>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasStyle(Style set, Style flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// Dialog (window) styles; combine with |.
enum class DialogStyle : std::uint32_t {
    NoStyle = 0,
    Child = 1u << 0,    // child window (a page inside a tab); otherwise a popup
    Caption = 1u << 1,  // title bar
    SystemMenu = 1u << 2,
    MinimizeBox = 1u << 3,
    ModalFrame = 1u << 4,
    Visible = 1u << 5,    // shown when created (modal dialogs are always shown)
    AppWindow = 1u << 6,  // shown in the task bar
    CenterOnScreen = 1u << 7,
    ControlParent = 1u << 8,  // tab key moves into child dialogs
};

constexpr DialogStyle operator|(DialogStyle a, DialogStyle b) {
    return static_cast<DialogStyle>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasStyle(DialogStyle set, DialogStyle flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// Position and size in dialog units, as in a resource file: x, y, width, height.
// For a combo box the height is that of its opened drop-down list.
struct DluRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// ID of controls that are never addressed (labels, group boxes).
constexpr int kNoControlId = -1;

struct ControlTemplate {
    ControlTemplate() = default;
    ControlTemplate(ControlKind kind_, int id_, std::string text_, DluRect place_, Style style_ = Style::NoStyle,
                    std::vector<std::string> items_ = {})
        : kind(kind_), id(id_), text(std::move(text_)), place(place_), style(style_), items(std::move(items_)) {}

    ControlKind kind = ControlKind::Label;
    int id = kNoControlId;
    std::string text;  // caption or initial text (UTF-8)
    DluRect place;
    Style style = Style::NoStyle;
    std::vector<std::string> items;  // initial items of a combo or list box, in order

    // What assistive technology (a screen reader) calls the control; the
    // rules are in dialog_kit/accessible_names.h.
    // A label: the IDs of the controls it names.
    std::vector<int> labelFor;
    // Words that tell a control apart from the others its label names
    // ("byte 3", "to set"); for a control that no label names, its whole
    // name ("Status").
    std::string nameDetail;
};

// The static text `label` naming the controls `controlIds` for assistive technology.
inline ControlTemplate LabelFor(std::vector<int> controlIds, ControlTemplate label) {
    label.labelFor = std::move(controlIds);
    return label;
}
inline ControlTemplate LabelFor(std::vector<int> controlIds, std::string text, DluRect place,
                                Style style = Style::NoStyle) {
    return LabelFor(std::move(controlIds),
                    ControlTemplate(ControlKind::Label, kNoControlId, std::move(text), place, style));
}

// `control` with the words that complete its name (see nameDetail).
inline ControlTemplate WithNameDetail(ControlTemplate control, std::string detail) {
    control.nameDetail = std::move(detail);
    return control;
}

struct DialogTemplate {
    DialogTemplate() = default;
    DialogTemplate(int id_, std::string caption_, int width_, int height_, DialogStyle style_, std::string fontName_,
                   int fontSize_, std::vector<ControlTemplate> controls_)
        : id(id_),
          caption(std::move(caption_)),
          width(width_),
          height(height_),
          style(style_),
          fontName(std::move(fontName_)),
          fontSize(fontSize_),
          controls(std::move(controls_)) {}

    int id = 0;           // template (resource) ID
    std::string caption;  // UTF-8; empty for pages
    int width = 0;        // client size in dialog units
    int height = 0;
    DialogStyle style = DialogStyle::NoStyle;
    std::string fontName = "MS Shell Dlg";
    int fontSize = 8;                       // points
    std::vector<ControlTemplate> controls;  // in creation (tab) order
};

// The registered template with this ID, or null.
const DialogTemplate* FindDialogTemplate(int id);
// The registered string with this ID; false when there is none.
bool FindStringResource(unsigned id, std::string* text);

// Registers a dialog template for the life of the object (normally the
// program's life: declare it at namespace scope). A later registration of the
// same ID replaces the earlier one until it ends.
class DialogResource {
public:
    explicit DialogResource(DialogTemplate dialog);
    ~DialogResource();
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

private:
    DialogTemplate dialog_;
};

// Registers a string resource for the life of the object.
class StringResource {
public:
    StringResource(unsigned id, std::string text);
    ~StringResource();
    StringResource(const StringResource&) = delete;
    StringResource& operator=(const StringResource&) = delete;

private:
    unsigned id_;
    std::string text_;
};

}  // namespace dlgkit
