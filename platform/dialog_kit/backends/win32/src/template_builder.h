// Turns a dialog layout (dlgkit::DialogTemplate) into the in-memory
// DLGTEMPLATEEX that DialogBoxIndirectParamW and CreateDialogIndirectParamW
// take, with each control's kind and styles mapped to its window class and
// WS_/DS_/ES_/CBS_/LBS_/LVS_/BS_/SS_ styles.
#pragma once

#include "dialog_kit/dialog_template.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dlgkit {
namespace win32 {

// Window class, style and extended style of one control.
struct ControlWindowStyle {
    const wchar_t* windowClass = L"STATIC";
    DWORD style = 0;
    DWORD exStyle = 0;
};

ControlWindowStyle MapControlStyle(const ControlTemplate& control);

// Window style and extended style of a dialog. `asChild`: created as a child
// window (a page); false makes it a popup even when the layout says Child.
void MapDialogStyle(const DialogTemplate& dialog, bool asChild, DWORD* style, DWORD* exStyle);

// The ICC_* classes the dialog's controls need (registered before creation,
// as MFC does for the common controls found in a dialog template).
DWORD CommonControlClassesOf(const DialogTemplate& dialog);

// The DLGTEMPLATEEX as a DWORD-aligned block (pass data() to the dialog
// functions). Items of combo and list boxes are not part of a template; the
// backend adds them once the dialog exists.
std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& dialog, bool asChild);

}  // namespace win32
}  // namespace dlgkit
