// Where a control goes: its template rectangle in pixels, corrected where a
// GTK control needs a height of its own. One rule per control kind, the same
// for every dialog.
#pragma once

#include "dialog_kit/dialog_template.h"

#include <wx/gdicmn.h>

namespace dlgkit {
namespace wx {

// `mapped`: the template rectangle in pixels; `best`: the toolkit's best size
// of the created control.
wxRect PlaceByKind(ControlKind kind, Style style, const wxRect& mapped, const wxSize& best);

// Name read to assistive technology for control `index`: its own caption, or
// for a control without one (edit, combo, list, IP address, progress) the
// label on its left on the same line, else the label just above it.
std::string AccessibleNameFor(const DialogTemplate& dialog, std::size_t index);

}  // namespace wx
}  // namespace dlgkit
