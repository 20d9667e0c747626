#include "layout_rules.h"

#include <algorithm>

namespace dlgkit {
namespace wx {

wxRect PlaceByKind(ControlKind kind, Style style, const wxRect& mapped, const wxSize& best) {
    wxRect place = mapped;
    switch (kind) {
        case ControlKind::ComboBox:
            // The template's height is the opened list's; the closed box is as
            // tall as the toolkit makes it, from the template's top.
            place.height = best.y;
            break;
        case ControlKind::Edit:
            if (HasStyle(style, Style::MultiLine)) {
                break;
            }
            [[fallthrough]];
        case ControlKind::Button:
        case ControlKind::IpAddress:
            // Never cut the text: a control that needs more height grows evenly
            // up and down, so it stays centred on the line its label is on.
            if (best.y > place.height) {
                place.y -= (best.y - place.height + 1) / 2;
                place.height = best.y;
            }
            break;
        case ControlKind::Label:
            // Text hangs from the template's top; descenders get their room.
            // A line wider in this font than in the layout's grows away from
            // its alignment edge (layouts leave room after their labels).
            place.height = std::max(place.height, best.y);
            if (best.x > place.width) {
                const int extra = best.x - place.width;
                if (HasStyle(style, Style::RightText)) {
                    place.x -= extra;
                } else if (HasStyle(style, Style::CenterText)) {
                    place.x -= extra / 2;
                }
                place.width = best.x;
            }
            break;
        default:
            break;
    }
    return place;
}

int WholeLinesHeight(int layoutHeightUnits, int rowHeight, int frameHeight) {
    // Windows' list box has a 1-pixel border either side, about one vertical
    // dialog unit in all.
    constexpr int kUnitsPerLine = 8;
    constexpr int kBorderUnits = 1;
    const int lines = std::max(0, layoutHeightUnits - kBorderUnits) / kUnitsPerLine;
    return lines * rowHeight + frameHeight;
}

}  // namespace wx
}  // namespace dlgkit
