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

ControlWindowStyle MapControlStyle(const ControlTemplate& control) {
    ControlWindowStyle out;
    const Style s = control.style;
    DWORD style = WS_CHILD;
    if (!Has(s, Style::Hidden)) {
        style |= WS_VISIBLE;
    }
    if (Has(s, Style::Disabled)) {
        style |= WS_DISABLED;
    }
    if (Has(s, Style::TabStop)) {
        style |= WS_TABSTOP;
    }
    if (Has(s, Style::Border)) {
        style |= WS_BORDER;
    }
    if (Has(s, Style::VScroll)) {
        style |= WS_VSCROLL;
    }
    if (Has(s, Style::HScroll)) {
        style |= WS_HSCROLL;
    }

    switch (control.kind) {
        case ControlKind::Label:
            out.windowClass = L"STATIC";
            style |= Has(s, Style::CenterText) ? SS_CENTER : (Has(s, Style::RightText) ? SS_RIGHT : SS_LEFT);
            style |= WS_GROUP;
            break;
        case ControlKind::Icon:
            out.windowClass = L"STATIC";
            style |= SS_ICON;
            break;
        case ControlKind::GroupBox:
            out.windowClass = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Button:
            out.windowClass = L"BUTTON";
            style |= Has(s, Style::DefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            if (Has(s, Style::MultiLine)) {
                style |= BS_MULTILINE;
            }
            break;
        case ControlKind::Edit:
            out.windowClass = L"EDIT";
            style |= Has(s, Style::CenterText) ? ES_CENTER : (Has(s, Style::RightText) ? ES_RIGHT : ES_LEFT);
            if (Has(s, Style::ReadOnly)) {
                style |= ES_READONLY;
            }
            if (Has(s, Style::MultiLine)) {
                style |= ES_MULTILINE;
            }
            if (Has(s, Style::AutoHScroll)) {
                style |= ES_AUTOHSCROLL;
            }
            if (Has(s, Style::AutoVScroll)) {
                style |= ES_AUTOVSCROLL;
            }
            if (Has(s, Style::WantReturn)) {
                style |= ES_WANTRETURN;
            }
            break;
        case ControlKind::ComboBox:
            out.windowClass = L"COMBOBOX";
            style |= Has(s, Style::DropDownList) ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
            if (Has(s, Style::Sort)) {
                style |= CBS_SORT;
            }
            if (Has(s, Style::AutoHScroll)) {
                style |= CBS_AUTOHSCROLL;
            }
            if (Has(s, Style::NoIntegralHeight)) {
                style |= CBS_NOINTEGRALHEIGHT;
            }
            break;
        case ControlKind::ListBox:
            out.windowClass = L"LISTBOX";
            if (!Has(s, Style::NoNotify)) {
                style |= LBS_NOTIFY;
            }
            if (Has(s, Style::Sort)) {
                style |= LBS_SORT;
            }
            if (Has(s, Style::NoIntegralHeight)) {
                style |= LBS_NOINTEGRALHEIGHT;
            }
            break;
        case ControlKind::ListView:
            out.windowClass = WC_LISTVIEWW;
            if (Has(s, Style::ReportView)) {
                style |= LVS_REPORT;
            }
            if (Has(s, Style::SingleSelection)) {
                style |= LVS_SINGLESEL;
            }
            if (Has(s, Style::AlignLeft)) {
                style |= LVS_ALIGNLEFT;
            }
            break;
        case ControlKind::Tab:
            out.windowClass = WC_TABCONTROLW;
            if (Has(s, Style::FixedWidthTabs)) {
                style |= TCS_FIXEDWIDTH;
            }
            break;
        case ControlKind::IpAddress:
            out.windowClass = WC_IPADDRESSW;
            break;
        case ControlKind::Progress:
            out.windowClass = PROGRESS_CLASSW;
            break;
    }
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
