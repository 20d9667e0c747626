// What the backend asks of GTK directly, below wxWidgets: the per-kind sizing
// rules for the theme, and accessible names for screen readers.
#pragma once

#include <string>

class wxWindow;

namespace dlgkit {
namespace wx {

// Loads the backend's style rules once: GTK's default theme pads entries,
// buttons and combo boxes for touch use, taller than dialog layouts made for
// the Windows look allow. One rule per control kind trims the padding, so a
// control whose layout height fits its text shows it whole.
void InstallCompactStyle();

// List box rows as tall as their text, as in a Windows list box (GTK pads
// each row), so a list shows as many lines as its layout was made for.
// `clipToWidth` (a list without a horizontal scroll bar): text is cut at the
// list's width, as Windows does, and GTK measures no row's text.
void CompactListRows(wxWindow* listBox, bool clipToWidth);
// The height of the first row of a list box (in a list box every row is a
// line of text) and of the frame around its rows.
int ListRowHeight(wxWindow* listBox);
int ListFrameHeight(wxWindow* listBox);

// The name assistive technologies (screen readers, desktop automation) read.
void SetAccessibleName(wxWindow* window, const std::string& name);
std::string AccessibleName(wxWindow* window);

// An editable combo box is one stop of the Tab key, its field, as on
// Windows: GTK would stop on its arrow button too, which the accessibility
// bus does not show (Alt+Down opens the list from the field).
void KeepComboFieldOnlyInFocusChain(wxWindow* combo);

// Gives the widget the keyboard focus at once, as GTK's own focus moves do.
void GrabFocus(wxWindow* window);

// Width in pixels the widget's text gets: an entry's text area (also the
// field of an editable combo box), the cell of a drop-down list, the label
// of a button; -1 when there is no such part.
int TextRoomOf(wxWindow* window);

}  // namespace wx
}  // namespace dlgkit
