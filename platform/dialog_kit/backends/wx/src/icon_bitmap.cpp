/*
 * Copies a registered icon picture pixel by pixel into an image with an alpha channel and scales
 * it to the asked size, or hands out the art provider's picture when there is nothing to copy.
 */
#include "icon_bitmap.h"

#include "dialog_kit/icon_resource.h"

#include <wx/artprov.h>
#include <wx/image.h>

namespace dlgkit {
namespace wx {

wxBitmap IconBitmap(int iconId, int size) {
    const IconPicture* picture = iconId > 0 ? FindIconResource(static_cast<unsigned>(iconId)) : nullptr;
    if (picture == nullptr || picture->size <= 0) {
        return wxArtProvider::GetBitmap(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(size, size));
    }
    wxImage image(picture->size, picture->size);
    image.InitAlpha();
    for (int y = 0; y < picture->size; ++y) {
        for (int x = 0; x < picture->size; ++x) {
            std::uint32_t rgb = 0;
            const bool opaque = picture->Pixel(x, y, &rgb);
            image.SetRGB(x, y, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
            image.SetAlpha(x, y, opaque ? 255 : 0);
        }
    }
    // Nearest-neighbour scaling only repeats or drops pixels, so alpha stays 0 or 255 and no
    // blended colours appear at the edges.
    if (size != picture->size) {
        image.Rescale(size, size, wxIMAGE_QUALITY_NEAREST);
    }
    return wxBitmap(image);
}

}  // namespace wx
}  // namespace dlgkit
