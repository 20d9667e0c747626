// The kit's icon pictures as wx bitmaps.
#pragma once

#include <wx/bitmap.h>

namespace dlgkit {
namespace wx {

// The registered picture `iconId` scaled to `size` pixels, or the toolkit's
// application icon when the program registered none.
wxBitmap IconBitmap(int iconId, int size);

}  // namespace wx
}  // namespace dlgkit
