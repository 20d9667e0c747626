#include "icon_cache.h"

#include <cstdint>
#include <vector>

namespace dlgkit {
namespace win32 {

HICON MakeIcon(const IconPicture& picture, int size) {
    if (size <= 0 || picture.size <= 0 || picture.rows.empty()) {
        return nullptr;
    }
    // Colour: a top-down 32-bit DIB whose alpha is 255 for picture pixels
    // and 0 for transparent ones. Mask: 1 where transparent, rows padded to
    // a WORD as CreateBitmap wants.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr || bits == nullptr) {
        if (colour != nullptr) {
            DeleteObject(colour);
        }
        return nullptr;
    }
    const int maskStride = ((size + 15) / 16) * 2;
    std::vector<unsigned char> mask(static_cast<std::size_t>(maskStride * size), 0);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int sx = x * picture.size / size;
            const int sy = y * picture.size / size;
            std::uint32_t rgb = 0;
            const bool opaque = picture.Pixel(sx, sy, &rgb);
            // 0xRRGGBB in the picture; BGRA in the DIB, which is 0xAARRGGBB
            // read as a little-endian 32-bit value.
            pixels[y * size + x] = opaque ? (0xFF000000u | (rgb & 0xFFFFFFu)) : 0u;
            if (!opaque) {
                mask[static_cast<std::size_t>(y * maskStride + x / 8)] |= static_cast<unsigned char>(0x80u >> (x % 8));
            }
        }
    }
    GdiFlush();
    HBITMAP maskBitmap = CreateBitmap(size, size, 1, 1, mask.data());
    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmColor = colour;
    iconInfo.hbmMask = maskBitmap;
    HICON icon = maskBitmap != nullptr ? CreateIconIndirect(&iconInfo) : nullptr;
    DeleteObject(colour);
    if (maskBitmap != nullptr) {
        DeleteObject(maskBitmap);
    }
    return icon;
}

IconCache::~IconCache() {
    for (auto& entry : icons_) {
        if (entry.second != nullptr) {
            DestroyIcon(entry.second);
        }
    }
}

HICON IconCache::Get(int iconId, int size) {
    if (iconId <= 0 || size <= 0) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const auto key = std::make_pair(iconId, size);
    auto found = icons_.find(key);
    if (found != icons_.end()) {
        return found->second;
    }
    const IconPicture* picture = FindIconResource(static_cast<unsigned>(iconId));
    if (picture == nullptr) {
        return nullptr;  // not cached: the icon may be registered later
    }
    HICON icon = MakeIcon(*picture, size);
    icons_[key] = icon;
    return icon;
}

}  // namespace win32
}  // namespace dlgkit
