// Program icons as data, registered by ID like dialog templates and strings,
// so every backend draws the same picture from one description. Safe to
// include next to <windows.h>.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dlgkit {

// A square picture: `rows` top to bottom, each `size` characters; every
// character is looked up in `palette` (0xRRGGBB). A character missing from
// the palette is a transparent pixel.
struct IconPicture {
    int size = 32;
    std::vector<std::string> rows;
    std::vector<std::pair<char, std::uint32_t>> palette;

    // The pixel at (x, y) as 0xRRGGBB, or false when it is transparent or
    // outside the picture.
    bool Pixel(int x, int y, std::uint32_t* rgb) const;
};

// Registers an icon for the life of the object (declare it at namespace scope).
class IconResource {
public:
    IconResource(unsigned id, IconPicture picture);
    ~IconResource();
    IconResource(const IconResource&) = delete;
    IconResource& operator=(const IconResource&) = delete;

private:
    unsigned id_;
    IconPicture picture_;
};

// The registered icon, or null.
const IconPicture* FindIconResource(unsigned id);

}  // namespace dlgkit
