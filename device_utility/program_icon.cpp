// Icon 128, the program icon: the vehicle computer's housing with its MCU
// chip, status lights, and the connectors down to the vehicle bus.
#include "dialog_kit/dialog_kit.h"
#include "resource.h"

namespace {

const dlgkit::IconResource kProgramIcon(
    IDR_MAINFRAME,
    dlgkit::IconPicture{
        32,
        {
            "................................", "................................", "................................",
            "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kllllllllllllllllllllllllllk..", "..kllllllllllllllllllllllllllk..",
            "..khhhhhhhhhhhhhhhhhhhhhhhhhhk..", "..khhhhhhhhhphphphphhhhhhhhhhk..", "..khhhhhhhhhphphphphhhhhhhhhhk..",
            "..khhhhhhhhcccccccccchhhhhhhhk..", "..khhhhhhppcwccccccccpphhhhhhk..", "..khhhhhhhhcccccccccchhhhhhhhk..",
            "..khhhhhhppccddddddccpphhhhhhk..", "..khhhhhhhhccddddddcchhhhhhhhk..", "..khhhhhhppccddddddccpphhhhhhk..",
            "..khhhhhhhhccddddddcchhhhhhhhk..", "..khhhhhhppccccccccccpphhhhhhk..", "..khhhhhhhhcccccccccchhhhhhhhk..",
            "..khhhhhhhhcccccccccchhhhhhhhk..", "..khhhhhhhhhphphphphhhhhhhhhhk..", "..khhhhhhhhhphphphphhhhhhhhhhk..",
            "..khhhhhhhhhhhhhhhhhhhhhhhhhhk..", "..khhgghoohhhhhhhhhhhhhhhhhhhk..", "..khhgghoohhhhhhhhhhhhhhhhhhhk..",
            "..khhhhhhhhhhhhhhhhhhhhhhhhhhk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "........pp.....pp.....pp........",
            "........pp.....pp.....pp........", "........pp.....pp.....pp........", ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
            ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.", "................................",
        },
        {
            {'k', 0x232B36},  // housing outline
            {'l', 0x8C9BB0},  // housing front bezel
            {'h', 0x4E5D73},  // housing
            {'c', 0x1B1E24},  // chip package
            {'d', 0x3A4250},  // chip die window
            {'w', 0xF2F2F2},  // pin-1 mark
            {'p', 0xD8C070},  // chip pins and connector pins
            {'g', 0x38C060},  // power light
            {'o', 0xF0A030},  // activity light
            {'b', 0xD06A20},  // vehicle bus
        },
    });

}  // namespace
