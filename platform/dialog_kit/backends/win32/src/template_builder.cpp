#include "template_builder.h"

#include "dialog_kit/text_encoding.h"

#include <commctrl.h>

#include <cstring>

namespace dlgkit {
namespace win32 {
namespace {

// Writes the template's bytes in order, with the alignment the format asks for.
class TemplateWriter {
public:
    void Word(WORD value) { Append(&value, sizeof value); }
    void Dword(DWORD value) { Append(&value, sizeof value); }
    void Short(short value) { Append(&value, sizeof value); }
    void Byte(BYTE value) { Append(&value, sizeof value); }
    void Text(const std::string& utf8) {
        const std::wstring wide = Utf8ToWide(utf8);
        Append(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    }
    void WideText(const wchar_t* text) { Append(text, (std::wcslen(text) + 1) * sizeof(wchar_t)); }
    void AlignToDword() {
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    std::vector<std::uint32_t> Finish() {
        AlignToDword();
        std::vector<std::uint32_t> block(bytes_.size() / 4);
        std::memcpy(block.data(), bytes_.data(), bytes_.size());
        return block;
    }

private:
    void Append(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    std::vector<unsigned char> bytes_;
};

bool Has(Style set, Style flag) {
    return HasStyle(set, flag);
}

short Dlu(int value) {
    if (value < -32768) {
        return -32768;
    }
    if (value > 32767) {
        return 32767;
    }
    return static_cast<short>(value);
}

}  // namespace

namespace {

// A window style bit that a kit style flag turns on.
struct StyleBit {
    Style flag;
    DWORD bits;
};

DWORD BitsOf(Style style, const std::vector<StyleBit>& table) {
    DWORD bits = 0;
    for (const StyleBit& entry : table) {
        if (Has(style, entry.flag)) {
            bits |= entry.bits;
        }
    }
    return bits;
}

// The either-or choices of some kinds: text alignment, kind of button, combo or list.
DWORD LabelAlignment(Style s) {
    return Has(s, Style::CenterText) ? SS_CENTER : (Has(s, Style::RightText) ? SS_RIGHT : SS_LEFT);
}
DWORD EditAlignment(Style s) {
    return Has(s, Style::CenterText) ? ES_CENTER : (Has(s, Style::RightText) ? ES_RIGHT : ES_LEFT);
}
DWORD PushButtonKind(Style s) {
    return Has(s, Style::DefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}
DWORD ComboKind(Style s) {
    return Has(s, Style::DropDownList) ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
}
DWORD ListNotification(Style s) {
    return Has(s, Style::NoNotify) ? 0 : LBS_NOTIFY;
}

// Per control kind: its window class, the bits it always has, the bits its
// style flags turn on and its either-or choice.
struct KindStyle {
    const wchar_t* windowClass;
    DWORD always;
    std::vector<StyleBit> bits;
    DWORD (*choice)(Style);
};

// In the order of ControlKind.
const KindStyle kKindStyles[] = {
    {L"STATIC", WS_GROUP, {}, LabelAlignment},                           // Label
    {L"STATIC", SS_ICON, {}, nullptr},                                   // Icon
    {L"BUTTON", BS_GROUPBOX, {}, nullptr},                               // GroupBox
    {L"BUTTON", 0, {{Style::MultiLine, BS_MULTILINE}}, PushButtonKind},  // Button
    {L"EDIT",                                                            // Edit
     0,
     {{Style::ReadOnly, ES_READONLY},
      {Style::MultiLine, ES_MULTILINE},
      {Style::AutoHScroll, ES_AUTOHSCROLL},
      {Style::AutoVScroll, ES_AUTOVSCROLL},
      {Style::WantReturn, ES_WANTRETURN}},
     EditAlignment},
    {L"COMBOBOX",  // ComboBox
     0,
     {{Style::Sort, CBS_SORT}, {Style::AutoHScroll, CBS_AUTOHSCROLL}, {Style::NoIntegralHeight, CBS_NOINTEGRALHEIGHT}},
     ComboKind},
    {L"LISTBOX", 0, {{Style::Sort, LBS_SORT}, {Style::NoIntegralHeight, LBS_NOINTEGRALHEIGHT}}, ListNotification},
    {WC_LISTVIEWW,  // ListView
     0,
     {{Style::ReportView, LVS_REPORT}, {Style::SingleSelection, LVS_SINGLESEL}, {Style::AlignLeft, LVS_ALIGNLEFT}},
     nullptr},
    {WC_TABCONTROLW, 0, {{Style::FixedWidthTabs, TCS_FIXEDWIDTH}}, nullptr},  // Tab
    {WC_IPADDRESSW, 0, {}, nullptr},                                          // IpAddress
    {PROGRESS_CLASSW, 0, {}, nullptr},                                        // Progress
};
static_assert(sizeof kKindStyles / sizeof kKindStyles[0] == static_cast<std::size_t>(ControlKind::Progress) + 1,
              "one entry per control kind");

// The bits any child window may have.
const std::vector<StyleBit> kWindowBits = {{Style::Disabled, WS_DISABLED},
                                           {Style::TabStop, WS_TABSTOP},
                                           {Style::Border, WS_BORDER},
                                           {Style::VScroll, WS_VSCROLL},
                                           {Style::HScroll, WS_HSCROLL}};

}  // namespace

ControlWindowStyle MapControlStyle(const ControlTemplate& control) {
    const Style s = control.style;
    const KindStyle& kind = kKindStyles[static_cast<std::size_t>(control.kind)];
    DWORD style = WS_CHILD | (Has(s, Style::Hidden) ? 0 : WS_VISIBLE) | BitsOf(s, kWindowBits);
    style |= kind.always | BitsOf(s, kind.bits) | (kind.choice != nullptr ? kind.choice(s) : 0);
    ControlWindowStyle out;
    out.windowClass = kind.windowClass;
    out.style = style;
    return out;
}

void MapDialogStyle(const DialogTemplate& dialog, bool asChild, DWORD* style, DWORD* exStyle) {
    const DialogStyle s = dialog.style;
    DWORD st = asChild ? (WS_CHILD | DS_CONTROL) : WS_POPUP;
    DWORD ex = asChild ? WS_EX_CONTROLPARENT : 0;
    // "MS Shell Dlg" with DS_SHELLFONT is the system's dialog font, as the
    // resource compiler writes it for wizard-made dialogs.
    st |= (dialog.fontName == "MS Shell Dlg") ? DS_SHELLFONT : DS_SETFONT;
    if (HasStyle(s, DialogStyle::Caption)) {
        st |= WS_CAPTION;
    }
    if (HasStyle(s, DialogStyle::SystemMenu)) {
        st |= WS_SYSMENU;
    }
    if (HasStyle(s, DialogStyle::MinimizeBox)) {
        st |= WS_MINIMIZEBOX;
    }
    if (HasStyle(s, DialogStyle::ModalFrame)) {
        st |= DS_MODALFRAME;
    }
    if (HasStyle(s, DialogStyle::Visible)) {
        st |= WS_VISIBLE;
    }
    if (HasStyle(s, DialogStyle::CenterOnScreen)) {
        st |= DS_CENTER;
    }
    if (HasStyle(s, DialogStyle::AppWindow)) {
        ex |= WS_EX_APPWINDOW;
    }
    if (HasStyle(s, DialogStyle::ControlParent)) {
        ex |= WS_EX_CONTROLPARENT;
    }
    *style = st;
    *exStyle = ex;
}

DWORD CommonControlClassesOf(const DialogTemplate& dialog) {
    DWORD classes = 0;
    for (const ControlTemplate& control : dialog.controls) {
        switch (control.kind) {
            case ControlKind::ListView:
                classes |= ICC_LISTVIEW_CLASSES;
                break;
            case ControlKind::Tab:
                classes |= ICC_TAB_CLASSES;
                break;
            case ControlKind::IpAddress:
                classes |= ICC_INTERNET_CLASSES;
                break;
            case ControlKind::Progress:
                classes |= ICC_PROGRESS_CLASS;
                break;
            default:
                break;
        }
    }
    return classes;
}

std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& dialog, bool asChild) {
    DWORD style = 0;
    DWORD exStyle = 0;
    MapDialogStyle(dialog, asChild, &style, &exStyle);

    TemplateWriter w;
    w.Word(1);       // dlgVer
    w.Word(0xFFFF);  // signature: DLGTEMPLATEEX
    w.Dword(0);      // helpID
    w.Dword(exStyle);
    w.Dword(style);
    w.Word(static_cast<WORD>(dialog.controls.size()));
    w.Short(0);  // x, y: placed by the backend once created
    w.Short(0);
    w.Short(Dlu(dialog.width));
    w.Short(Dlu(dialog.height));
    w.Word(0);  // no menu
    w.Word(0);  // the standard dialog class
    w.Text(dialog.caption);
    w.Word(static_cast<WORD>(dialog.fontSize > 0 ? dialog.fontSize : 8));
    w.Word(FW_NORMAL);
    w.Byte(0);  // not italic
    w.Byte(DEFAULT_CHARSET);
    w.Text(dialog.fontName.empty() ? std::string("MS Shell Dlg") : dialog.fontName);

    for (const ControlTemplate& control : dialog.controls) {
        const ControlWindowStyle mapped = MapControlStyle(control);
        w.AlignToDword();
        w.Dword(0);  // helpID
        w.Dword(mapped.exStyle);
        w.Dword(mapped.style);
        w.Short(Dlu(control.place.x));
        w.Short(Dlu(control.place.y));
        w.Short(Dlu(control.place.width));
        w.Short(Dlu(control.place.height));
        w.Dword(static_cast<DWORD>(control.id));
        w.WideText(mapped.windowClass);
        // An icon control's text names its icon, which the backend sets
        // once the control exists; no other kind shows a template text that
        // a window text would not give as well.
        w.Text(control.kind == ControlKind::Icon ? std::string() : control.text);
        w.Word(0);  // no creation data
    }
    return w.Finish();
}

}  // namespace win32
}  // namespace dlgkit
