// The Tracker page's values: what each combo box's items stand for, how a
// value read from the device is shown, and how typed texts become the
// numbers and addresses the device takes. Pure functions, no windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tracker {

// Progress bar positions after steps 0 .. 16 of "Get", "Set" and the
// refresh cycle.
constexpr int kStepCount = 17;
constexpr std::array<int, kStepCount> kStepProgress = {0,  6,  12, 18, 25, 31, 37, 43, 50,
                                                       56, 62, 68, 75, 81, 87, 93, 100};

// One item of a combo box: the value it sends and the text it shows.
struct Choice {
    std::int32_t value;
    const char* text;  // UTF-8
};

constexpr std::array<Choice, 2> kSwitchChoices = {{{0, "Disable"}, {1, "Enable"}}};
constexpr std::array<Choice, 2> kTrackerModeChoices = {{{0, "Event"}, {1, "Continuous + Event"}}};
constexpr std::array<Choice, 2> kSmsCodingChoices = {{{0, "ASCII"}, {1, "Unicode"}}};
// Seconds.
constexpr std::array<Choice, 6> kActivationTimeChoices = {
    {{60, "1 min"}, {120, "2 min"}, {180, "3 min"}, {300, "5 min"}, {420, "7 min"}, {600, "10 min"}}};
constexpr std::array<Choice, 6> kSendPeriodChoices = {
    {{60, "1 min"}, {600, "10 min"}, {3600, "60 min"}, {10800, "180 min"}, {21600, "360 min"}, {43200, "720 min"}}};
// 16 steps per g; 255 stands for 16 g.
constexpr std::array<Choice, 4> kAccelerationForceChoices = {{{64, "4 g"}, {128, "8 g"}, {192, "12 g"}, {255, "16 g"}}};
// 256 times the sine of the angle. The texts carry the degree sign.
struct AngleChoice {
    std::int32_t value;
    const char16_t* text;
};
constexpr std::array<AngleChoice, 4> kTiltAngleChoices = {
    {{128, u"30\u00B0"}, {165, u"40\u00B0"}, {196, u"50\u00B0"}, {222, u"60\u00B0"}}};

// Text of a value read from the device.
std::string SwitchText(std::int32_t state);            // "Disable", "Enable", "Undefined"
std::string TrackerModeText(std::int32_t mode);        // "Event", "Continuous + Event", "Undefined"
std::string ActivationTimeText(std::int32_t seconds);  // "5 min", else "%d Second"
std::string SendPeriodText(std::int32_t seconds);      // "60 min", else "%d Second"
std::string AccelerationForceText(std::int32_t code);  // "12 g", else "%d"
std::u16string TiltAngleText(std::int32_t code);       // "50°", else "%d"
std::string SmsCodingTypeText(std::int32_t type);      // "ASCII Code", "Unicode", "Undefined"

// Value sent for a combo selection; -1 means nothing is selected (the combo's
// text was edited by hand).
std::int32_t ActivationTimeSeconds(int selection);  // no selection: 60
std::int32_t SendPeriodSeconds(int selection);      // no selection: 1
std::uint8_t AccelerationForceCode(int selection);  // no selection: 64
std::uint8_t TiltAngleCode(int selection);          // no selection: 128

// The four fields of an IP address control for a dotted-decimal text, read
// as "%d.%d.%d.%d" reads it: the numbers the text does not supply are 0 and
// each number keeps its low 8 bits ("300.1.2.3" gives 44.1.2.3).
std::array<std::uint8_t, 4> AddressFieldsFromText(const std::string& text);

// A port number typed as text, read as strtol reads base 10 (leading blanks,
// an optional sign, digits up to the first other character; no digits give
// 0), held to the 32-bit range.
std::int32_t PortFromText(const std::string& text);

// The text at the start of a buffer of `size` characters, up to its first
// zero or, when there is none, the buffer's end.
std::string TextInBuffer(const char* buffer, std::size_t size);
std::u16string TextInBuffer(const char16_t* buffer, std::size_t size);

// The longest start of a text that takes at most maxBytes bytes (maxUnits
// UTF-16 units) without cutting a character in two.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
std::u16string CutUtf16(const std::u16string& text, std::size_t maxUnits);

}  // namespace tracker
