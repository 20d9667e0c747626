// Icon 128, the program icon: two control units on a terminated twisted-pair
// CAN bus.
#include "dialog_kit/dialog_kit.h"
#include "resource.h"

namespace {

const dlgkit::IconResource kProgramIcon(
    IDR_MAINFRAME,
    dlgkit::IconPicture{
        32,
        {
            "................................", "................................", "................................",
            "..kkkkkkkkkkkk....kkkkkkkkkkkk..", "..kbbbbbbbbbbk....kbbbbbbbbbbk..", "..kbbbbbbbbbbk....kbbbbbbbbbbk..",
            "..kbbwwwwwwbbk....kbbwwwwwwbbk..", "..kbbwwwwwwbbk....kbbwwwwwwbbk..", "..kbbbbbbbbbbk....kbbbbbbbbbbk..",
            "..kbbbbbbbbbbk....kbbbbbbbbbbk..", "..kbbcccbbbbbk....kbbcccbbbbbk..", "..kbbbbbbbbbbk....kbbbbbbbbbbk..",
            "..kbbbbbbbbbbk....kbbbbbbbbbbk..", "..kkkkkkkkkkkk....kkkkkkkkkkkk..", ".......kk..............kk.......",
            ".......kk..............kk.......", ".......kk..............kk.......", ".......kk..............kk.......",
            "r......kk..............kk......r", "ro...gg...oo...gg...oo...gg...or", "roo.gggg.oooo.gggg.oooo.gggg.oor",
            "r.oog..ggo..oog..ggo..oog..ggo.r", "r.goo..ogg..goo..ogg..goo..ogg.r", "rgg.oooo.gggg.oooo.gggg.oooo.ggr",
            "rg...oo...gg...oo...gg...oo...gr", "r..............................r", "r..............................r",
            "................................", "................................", "................................",
            "................................", "................................",
        },
        {
            {'k', 0x1F2A44},  // outline of the units and their bus stubs
            {'b', 0x2F6FD0},  // unit body
            {'w', 0xF4F8FF},  // unit label
            {'c', 0x7FD8F0},  // unit status lights
            {'o', 0xF0A030},  // CAN_H wire
            {'g', 0x30A050},  // CAN_L wire
            {'r', 0xC83232},  // terminating resistors
        },
    });

}  // namespace
