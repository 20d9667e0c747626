#include "layout_rules.h"

#include <algorithm>
#include <climits>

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

namespace {

std::string WithoutMnemonic(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out += text[i];
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':')) {
        out.pop_back();
    }
    return out;
}

bool CaptionIsName(ControlKind kind) {
    return kind == ControlKind::Button || kind == ControlKind::GroupBox || kind == ControlKind::Label;
}

}  // namespace

std::string AccessibleNameFor(const DialogTemplate& dialog, std::size_t index) {
    const ControlTemplate& control = dialog.controls[index];
    if (CaptionIsName(control.kind)) {
        return WithoutMnemonic(control.text);
    }
    const DluRect& c = control.place;
    const int middle = c.y + std::min(c.height, 14) / 2;
    const ControlTemplate* best = nullptr;
    int bestDistance = INT_MAX;
    for (const ControlTemplate& label : dialog.controls) {
        if (label.kind != ControlKind::Label || label.text.empty()) {
            continue;
        }
        const DluRect& l = label.place;
        int distance = INT_MAX;
        if (middle >= l.y - 2 && middle <= l.y + l.height + 2 && l.x + l.width <= c.x + 4) {
            distance = c.x - (l.x + l.width);  // on the left, same line
        } else if (l.y + l.height <= c.y && l.x < c.x + c.width && l.x + l.width > c.x) {
            distance = 1000 + c.y - (l.y + l.height);  // above, overlapping columns
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &label;
        }
    }
    return best != nullptr ? WithoutMnemonic(best->text) : std::string();
}

}  // namespace wx
}  // namespace dlgkit
