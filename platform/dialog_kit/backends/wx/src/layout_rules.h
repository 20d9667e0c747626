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

// Height in pixels a list box needs to show whole every line its layout
// height holds on Windows (where a line is as tall as the dialog font, 8
// vertical dialog units), given the height of one GTK row and of the frame.
int WholeLinesHeight(int layoutHeightUnits, int rowHeight, int frameHeight);

}  // namespace wx
}  // namespace dlgkit
