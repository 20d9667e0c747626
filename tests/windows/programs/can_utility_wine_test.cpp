// TQR7300_CAN_Utility.exe on the Win32 backend with the adapter emulator on
// COM3 (loopback on, simulated traffic from other nodes on): drives the main
// window through its real controls as a user would — speed, adapter
// commands, filter, one send and auto-send, Clear, the About box — and
// checks the status box, the receive log's lines and its 15-line cap while
// traffic scrolls it, the layout, and a clean exit. Screenshots
// "can_utility" and "can_utility_about". Last line: "N passed, M failed".
#include "can_utility_wine_checks.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace guidriver;
using namespace canutility;

// Identifiers of the simulated nodes' messages and of the test's own.
constexpr unsigned kSentId = 0x345;
constexpr unsigned kTemperaturesId = 0x18FEEE00;  // extended, once a second
// The filter bank's 32-bit words (identifier-list mode) of these two
// messages: standard identifier in bits 31..21; extended identifier in
// bits 31..3 with the IDE bit 2 set.
constexpr const char* kSentIdWord = "68A00000";
constexpr const char* kTemperaturesWord = "C7F77004";
// What the log shows after the time of the echo of the message sent with
// the initial data bytes.
constexpr const char* kEchoRest =
    " => ID:0x345 IDE:0x00 RTR:0x00 DLC:0x08 0x19 0x20 0x3A 0x4B 0x5C 0x6D 0x7E 0x8F \r\n";
constexpr int kLogCap = 15;

const std::vector<std::string> kSpeedLabels = {
    "12.5kbps", "16kbps",  "20kbps",  "25kbps",  "31.25kbps", "40kbps",  "50kbps",  "62.5kbps",
    "80kbps",   "100kbps", "125kbps", "200kbps", "250kbps",   "400kbps", "500kbps", "1Mbps",
};

using wincheck::Joined;

std::vector<std::string> Numbers(int last) {
    std::vector<std::string> numbers;
    for (int i = 0; i <= last; ++i) {
        numbers.push_back(std::to_string(i));
    }
    return numbers;
}

// A dialog's own controls (not the edit fields inside combo boxes).
std::vector<HWND> DirectChildren(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

bool IsGroupBox(HWND window) {
    return ClassOf(window) == "Button" && (GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsLabel(HWND window) {
    return ClassOf(window) == "Static" && (GetWindowLongPtrW(window, GWL_STYLE) & SS_TYPEMASK) != SS_ICON;
}

// Reading a log that scrolls. Each line is read with two messages, its
// length and then its text; when the log moves on in between, the text can
// come back cut to the old line's length, and a pass over all lines can
// skip one. So a line counts only when two reads in a row agree, and a
// pass only when the next pass gives the same lines.

// One line of the list box, read once (empty when it went).
std::string LineAt(HWND list, int index) {
    LRESULT length = 0;
    if (index < 0 || !SendWithTimeout(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0, &length) || length < 0) {
        return std::string();
    }
    std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 1024)) + 1, L'\0');
    LRESULT copied = 0;
    if (!SendWithTimeout(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]), &copied) ||
        copied < 0) {
        return std::string();
    }
    text.resize(std::min(static_cast<std::size_t>(copied), text.find(L'\0')));
    return Narrow(text);
}

// One line as two reads in a row agree on it; empty when they never did.
std::string SteadyLineAt(HWND list, int index) {
    std::string previous = LineAt(list, index);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string current = LineAt(list, index);
        if (!current.empty() && current == previous) {
            return current;
        }
        previous = current;
    }
    return std::string();
}

// The lines that read steadily, in order; while the log scrolls fast, a
// line may be missing, but none is cut.
std::vector<std::string> SteadyLines(HWND main) {
    HWND list = Control(main, kReceiveLog);
    std::vector<std::string> lines;
    const int count = LogCount(main);
    for (int i = 0; i < count; ++i) {
        const std::string line = SteadyLineAt(list, i);
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// All lines, when two passes in a row agree on them (a log that changes
// slowly).
bool SteadyLog(HWND main, std::vector<std::string>* lines) {
    *lines = LogLines(main);
    return LogLines(main) == *lines;
}

// The index of the last line equal to `line`, or -1.
int LastIndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
        if (lines[static_cast<std::size_t>(i)] == line) {
            return i;
        }
    }
    return -1;
}

// ---- start-up ---------------------------------------------------------------------------

void CheckInitialControls(HWND main) {
    CHECK_TEXT(Text(main), kProgramName);
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Connect to CAN BUS device success.");
    for (int id : kCommandButtons) {
        if (!CHECK(IsEnabled(Control(main, id)))) {
            std::printf("  command button %d is disabled\n", id);
        }
    }
    CHECK(IsEnabled(Control(main, kClear)));

    struct InitialText {
        int id;
        const char* text;
    };
    const InitialText texts[] = {
        {kSetSpeed, "Set"},
        {kStopTransmit, "Stop Transmit"},
        {kClearFifo, "Clear receive FIFO"},
        {kGetErrorCode, "Get CAN error code"},
        {kSetFilter, "Set"},
        {kSend, "Send"},
        {kAutoSend, "Start Send"},
        {kClear, "Clear"},
        {kMessageId, "7FF"},
        {kData0 + 0, "19"},
        {kData0 + 1, "20"},
        {kData0 + 2, "3A"},
        {kData0 + 3, "4B"},
        {kData0 + 4, "5C"},
        {kData0 + 5, "6D"},
        {kData0 + 6, "7E"},
        {kData0 + 7, "8F"},
        {kFilterId, "00000000"},
        {kFilterMaskId, "00000000"},
        {kSendPeriod, "1000"},
    };
    for (const InitialText& expected : texts) {
        if (!CHECK_TEXT(Text(Control(main, expected.id)), expected.text)) {
            std::printf("  (control %d)\n", expected.id);
        }
    }

    struct InitialCombo {
        int id;
        std::vector<std::string> items;
        int selection;
    };
    const InitialCombo combos[] = {
        {kSpeedCombo, kSpeedLabels, 9},
        {kMessageIde, {"Standard (11bit ID)", "Extended (29bit ID)"}, 0},
        {kMessageRtr, {"Data", "Remote"}, 0},
        {kMessageDlc, Numbers(8), 8},
        {kFilterNumber, Numbers(13), 0},
        {kFilterMode, {"Data", "Remote"}, 0},
        {kFilterScale, {"Standard", "Extended"}, 1},
        {kFilterActivation, {"Disable", "Enable"}, 1},
    };
    for (const InitialCombo& expected : combos) {
        HWND combo = Control(main, expected.id);
        const bool ok = CHECK_TEXT(Joined(ComboItems(combo)), Joined(expected.items)) &
                        CHECK_EQ(ComboSelection(combo), expected.selection) &
                        CHECK_TEXT(Text(combo), expected.items[static_cast<std::size_t>(expected.selection)]);
        if (!ok) {
            std::printf("  (combo box %d)\n", expected.id);
        }
    }

    // Labels and group boxes, by their captions.
    std::vector<std::string> labels;
    std::vector<std::string> groups;
    for (HWND child : DirectChildren(main)) {
        if (IsLabel(child)) {
            labels.push_back(Text(child));
        } else if (IsGroupBox(child)) {
            groups.push_back(Text(child));
        }
    }
    std::vector<std::string> expectedLabels = {"CAN Speed ", "Number", "ID",  "Mask ID", "Mode", "Scale",
                                               "Activation", "ID",     "IDE", "RTR",     "DLC",  "Data (0x00 ~ 0xFF)",
                                               "ms"};
    std::vector<std::string> expectedGroups = {"Filter", "Message", "Auto Send Message"};
    for (auto* list : {&labels, &groups, &expectedLabels, &expectedGroups}) {
        std::sort(list->begin(), list->end());
    }
    CHECK_TEXT(Joined(labels), Joined(expectedLabels));
    CHECK_TEXT(Joined(groups), Joined(expectedGroups));
}

// The version line is the log's first line until traffic pushes it out:
// where it is still shown it is first, and where it is gone, fifteen newer
// lines have taken its place.
void CheckVersionLine(HWND main) {
    const std::string first = SteadyLineAt(Control(main, kReceiveLog), 0);
    // Counted after the read: once the version line has been pushed out the
    // log stays at fifteen lines, while a count taken before the read could
    // still be fourteen.
    const int count = LogCount(main);
    const bool ok = CHECK(first == kVersionLine || (count == kLogCap && ParseReceivedLine(first, nullptr)));
    if (!ok) {
        std::printf("  %d lines, the first \"%s\"\n", count, Visible(first).c_str());
    }
}

// The dialogs' font, 8 points of "MS Shell Dlg" as the dialog manager
// makes it, selected into a screen device context for measuring texts.
class DialogFontMeasure {
public:
    DialogFontMeasure() {
        dc_ = GetDC(nullptr);
        font_ = CreateFontW(-MulDiv(8, GetDeviceCaps(dc_, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                            L"MS Shell Dlg");
        previous_ = SelectObject(dc_, font_);
    }
    ~DialogFontMeasure() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    DialogFontMeasure(const DialogFontMeasure&) = delete;
    DialogFontMeasure& operator=(const DialogFontMeasure&) = delete;

    SIZE Extent(const std::string& text) const {
        const std::wstring wide = Widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size;
    }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Each of `texts` fits the width of the edit field's formatting rectangle
// (an edit of its own, or the field of a drop-down combo box).
void CheckTextsFit(const DialogFontMeasure& measure, HWND field, const std::vector<std::string>& texts,
                   const std::string& what) {
    // The system copies EM_GETRECT's rectangle between processes.
    RECT format{};
    if (!CHECK(SendWithTimeout(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format)) &&
               format.right > format.left)) {
        return;
    }
    const long available = format.right - format.left;
    for (const std::string& text : texts) {
        // The advance of the last glyph ends in a blank column.
        const long needed = measure.Extent(text).cx - 1;
        if (!CHECK(needed <= available)) {
            std::printf("  %s: \"%s\" needs %ld pixels, has %ld\n", what.c_str(), text.c_str(), needed, available);
        }
    }
}

// No control overlaps another (group boxes frame others by design), each
// lies inside the window, each label's text fits its size, and the texts of
// the edits and every item of the combo boxes fit their fields.
void CheckLayout(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);

    struct Placed {
        HWND window;
        RECT rect;
        std::string what;
    };
    std::vector<Placed> placed;
    for (HWND child : DirectChildren(dialog)) {
        if (IsGroupBox(child) || !IsVisible(child)) {
            continue;
        }
        RECT rect{};
        GetWindowRect(child, &rect);
        placed.push_back({child, rect, std::to_string(GetDlgCtrlID(child)) + " \"" + Text(child) + "\""});
        RECT inside{};
        if (!CHECK(IntersectRect(&inside, &rect, &client) && EqualRect(&inside, &rect))) {
            std::printf("  control %s reaches outside the window\n", placed.back().what.c_str());
        }
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            RECT common{};
            if (IntersectRect(&common, &placed[i].rect, &placed[j].rect)) {
                CHECK(false);
                std::printf("  controls %s and %s overlap\n", placed[i].what.c_str(), placed[j].what.c_str());
            }
        }
    }

    const DialogFontMeasure measure;
    for (const Placed& control : placed) {
        const std::string kind = ClassOf(control.window);
        if (IsLabel(control.window)) {
            RECT area{};
            GetClientRect(control.window, &area);
            const SIZE size = measure.Extent(Text(control.window));
            if (!CHECK(size.cx <= area.right && size.cy <= area.bottom)) {
                std::printf("  label %s needs %ldx%ld pixels, has %ldx%ld\n", control.what.c_str(), size.cx, size.cy,
                            area.right, area.bottom);
            }
        } else if (kind == "Edit" && (GetWindowLongPtrW(control.window, GWL_STYLE) & ES_READONLY) == 0) {
            CheckTextsFit(measure, control.window, {Text(control.window)}, "edit " + control.what);
        } else if (kind == "ComboBox") {
            HWND field = FindWindowExW(control.window, nullptr, L"Edit", nullptr);
            CheckTextsFit(measure, field, ComboItems(control.window), "combo box " + control.what);
        }
    }
}

// ---- the log under traffic --------------------------------------------------------------

// Samples the log while the simulated nodes' messages scroll it: it fills
// up to fifteen lines and never holds more, whatever the rate. Every newest
// line read is a well-formed received line (or one of the program's own),
// and other nodes than the filtered-in ones show up.
void CheckLogUnderTraffic(HWND main, const char* phase) {
    HWND log = Control(main, kReceiveLog);
    int samples = 0;
    int most = 0;
    std::set<std::string> newest;
    std::set<unsigned> ids;
    std::string strange;
    const bool flowed = WaitUntil(
        [&] {
            const int count = LogCount(main);
            most = std::max(most, count);
            ++samples;
            const std::string last = SteadyLineAt(log, count - 1);
            ReceivedLine received;
            if (ParseReceivedLine(last, &received)) {
                newest.insert(last);
                ids.insert(received.id);
            } else if (!last.empty() && last != kVersionLine && !IsAnyTransmitLine(last)) {
                strange = last;
            }
            return samples >= 50 && newest.size() >= 30 && count == kLogCap;
        },
        60000, 10);
    if (!CHECK(flowed)) {
        std::printf("  %s: %d samples, %u new lines\n", phase, samples, static_cast<unsigned>(newest.size()));
    }
    if (!CHECK(most <= kLogCap)) {
        std::printf("  %s: the log held %d lines\n", phase, most);
    }
    CHECK_TEXT(strange, "");
    // Other nodes than the test's own message and the filtered-in one.
    ids.erase(kSentId);
    ids.erase(kTemperaturesId);
    if (!CHECK(!ids.empty())) {
        std::printf("  %s: no other node's message\n", phase);
    }
}

// ---- bus configuration ------------------------------------------------------------------

void CheckSpeedSettings(HWND main) {
    HWND combo = Control(main, kSpeedCombo);
    HWND status = Control(main, kStatusBox);
    // The slowest, the fastest, and the emulator's start value last, so
    // that the simulated nodes keep the bus as busy as before.
    for (int index : {0, 15, 14}) {
        const std::string& label = kSpeedLabels[static_cast<std::size_t>(index)];
        CHECK(SelectComboItem(combo, index));
        CHECK_TEXT(Text(combo), label);
        CHECK(Click(Control(main, kSetSpeed)));
        CHECK_TEXT(Text(status), "Set CAN Speed (" + label + ") success.\r\n");
    }
}

void CheckAdapterCommands(HWND main) {
    struct Command {
        int button;
        const char* status;
    };
    // The emulator reports error byte 0x00: no error.
    const Command commands[] = {
        {kGetErrorCode, "No error.\r\n"},
        {kStopTransmit, "Stop Transmit success.\r\n"},
        {kSetFilter, "Set CAN filter success.\r\n"},  // bank 0, mask 0: everything passes
    };
    for (const Command& command : commands) {
        CHECK(Click(Control(main, command.button)));
        CHECK_TEXT(Text(Control(main, kStatusBox)), command.status);
    }
}

// Programs filter bank 0 in list mode for exactly the test's own message and
// the extended temperatures message, then empties the receive FIFO and the
// log: from here on only those two reach the log.
void NarrowTheFilter(HWND main) {
    HWND status = Control(main, kStatusBox);
    CHECK(SelectComboItem(Control(main, kFilterMode), 1));
    CHECK(SetText(Control(main, kFilterId), kSentIdWord));
    CHECK(SetText(Control(main, kFilterMaskId), kTemperaturesWord));
    CHECK(Click(Control(main, kSetFilter)));
    CHECK_TEXT(Text(status), "Set CAN filter success.\r\n");
    CHECK(Click(Control(main, kClearFifo)));
    CHECK_TEXT(Text(status), "Clear Receive FIFO success.\r\n");

    CHECK(Click(Control(main, kClear)));
    CHECK_TEXT(Text(status), "");
    // At most a line that was already on its way when the log was cleared.
    const std::vector<std::string> lines = LogLines(main);
    if (!CHECK(lines.size() <= 2)) {
        PrintLines("log after Clear", lines);
    }
}

void ReopenTheFilter(HWND main) {
    CHECK(SelectComboItem(Control(main, kFilterMode), 0));
    CHECK(SetText(Control(main, kFilterId), "00000000"));
    CHECK(SetText(Control(main, kFilterMaskId), "00000000"));
    CHECK(Click(Control(main, kSetFilter)));
    CHECK_TEXT(Text(Control(main, kStatusBox)), "Set CAN filter success.\r\n");
}

// ---- sending ------------------------------------------------------------------------------

// "12345" in a standard frame goes out as 0x345, the edit shows what went
// out, the log gets the transmit line and then the loopback's echo.
void CheckSendOnce(HWND main) {
    HWND idEdit = Control(main, kMessageId);
    CHECK(SetText(idEdit, "12345"));
    CHECK(Click(Control(main, kSend)));
    CHECK_TEXT(Text(idEdit), "345");

    std::vector<std::string> lines;
    int transmit = -1;
    int echo = -1;
    const bool echoed = WaitUntil(
        [&] {
            if (!SteadyLog(main, &lines)) {
                return false;
            }
            transmit = -1;
            echo = -1;
            for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
                const std::string& line = lines[static_cast<std::size_t>(i)];
                if (transmit < 0 && IsAnyTransmitLine(line)) {
                    transmit = i;
                } else if (transmit >= 0 && echo < 0 && IsReceivedLine(line, kSentId)) {
                    echo = i;
                }
            }
            return echo >= 0;
        },
        10000);
    if (!CHECK(echoed)) {
        PrintLines("log after Send", lines);
        return;
    }
    // Copies: `lines` is read again below.
    const std::string transmitLine = lines[static_cast<std::size_t>(transmit)];
    const std::string echoLine = lines[static_cast<std::size_t>(echo)];
    if (!CHECK(IsTransmitLine(transmitLine))) {
        std::printf("  transmit line \"%s\"\n", Visible(transmitLine).c_str());
    }
    CHECK_TEXT(echoLine.substr(12), kEchoRest);
    // The time suffix is taken before the send, the echo's time after it.
    CHECK(transmitLine.substr(19, 12) <= echoLine.substr(0, 12));

    // The extended message passes the list filter too; nothing else does.
    const bool temperatures = WaitUntil(
        [&] {
            if (!SteadyLog(main, &lines)) {
                return false;
            }
            const int from = LastIndexOf(lines, transmitLine);
            return from >= 0 && std::any_of(lines.begin() + from, lines.end(),
                                            [](const std::string& l) { return IsReceivedLine(l, kTemperaturesId); });
        },
        10000);
    CHECK(temperatures);
    const int from = LastIndexOf(lines, transmitLine);
    int echoes = 0;
    bool onlyFiltered = from >= 0;
    for (int i = std::max(from, 0) + 1; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        echoes += IsReceivedLine(line, kSentId) ? 1 : 0;
        onlyFiltered = onlyFiltered && (IsReceivedLine(line, kSentId) || IsReceivedLine(line, kTemperaturesId));
    }
    if (!CHECK(onlyFiltered) | !CHECK_EQ(echoes, 1)) {
        PrintLines("log after Send", lines);
    }
}

// "Start Send" sends every 50 ms until "Stop Send": the caption toggles, the
// transmit lines and their echoes scroll the log within its cap, and no
// send follows the stop.
void CheckAutoSend(HWND main) {
    HWND button = Control(main, kAutoSend);
    // A line that was on its way when the filter was narrowed may still be
    // in the log; only lines that come with the auto-send are judged.
    const std::vector<std::string> shownBefore = LogLines(main);
    const std::set<std::string> earlier(shownBefore.begin(), shownBefore.end());
    CHECK(SetText(Control(main, kSendPeriod), "50"));
    CHECK(Click(button));
    CHECK_TEXT(Text(button), "Stop Send");

    std::set<std::string> transmitted;
    int most = 0;
    std::string strange;
    std::vector<std::string> lines;
    const bool sent = WaitUntil(
        [&] {
            most = std::max(most, LogCount(main));
            lines = SteadyLines(main);
            for (const std::string& line : lines) {
                if (IsTransmitLine(line)) {
                    transmitted.insert(line);
                } else if (earlier.count(line) == 0 && !IsReceivedLine(line, kSentId) &&
                           !IsReceivedLine(line, kTemperaturesId)) {
                    strange = line;
                }
            }
            return transmitted.size() >= 20;
        },
        60000);
    if (!CHECK(sent) | !CHECK_TEXT(strange, "")) {
        std::printf("  %u transmit lines seen\n", static_cast<unsigned>(transmitted.size()));
        PrintLines("log while auto-sending", lines);
    }
    if (!CHECK(most <= kLogCap)) {
        std::printf("  the log held %d lines\n", most);
    }
    Screenshot("can_utility");

    CHECK(Click(button));
    CHECK_TEXT(Text(button), "Start Send");
    // Everything after the last line shown at the stop comes later: echoes
    // of the last send, then the temperatures message; no more transmits.
    std::vector<std::string> atStop;
    CHECK(WaitUntil([&] { return SteadyLog(main, &atStop); }, 30000, 1));
    if (!CHECK(!atStop.empty())) {
        return;
    }
    const std::string last = atStop.back();
    int from = -1;
    const bool later = WaitUntil(
        [&] {
            if (!SteadyLog(main, &lines)) {
                return false;
            }
            from = LastIndexOf(lines, last);
            return from >= 0 && std::any_of(lines.begin() + from + 1, lines.end(),
                                            [](const std::string& l) { return IsReceivedLine(l, kTemperaturesId); });
        },
        10000);
    const bool quiet = from >= 0 && std::none_of(lines.begin() + from + 1, lines.end(),
                                                 [](const std::string& l) { return IsAnyTransmitLine(l); });
    if (!CHECK(later) | !CHECK(quiet)) {
        PrintLines("log after Stop Send", lines);
    }
}

// ---- About box ----------------------------------------------------------------------------

// The system menu's About item (the low four bits of the command do not
// matter) opens dialog 100; OK closes it.
void CheckAboutBox(const Program& program, HWND main) {
    for (UINT command : {0x0010u, 0x001Fu}) {
        CHECK(PostSystemCommand(main, command));
        HWND about = program.WaitForDialog(kAboutBox, 15000);
        if (!CHECK(about != nullptr)) {
            continue;
        }
        CHECK_TEXT(Text(about), "About TQR7300_CAN_Utility");
        std::vector<std::string> labels;
        for (HWND child : DirectChildren(about)) {
            if (IsLabel(child)) {
                labels.push_back(Text(child));
            }
        }
        CHECK(std::find(labels.begin(), labels.end(), "TQR7300_CAN_Utility, Version 1.8 x64") != labels.end());
        HWND ok = Control(about, IDOK);
        CHECK_TEXT(Text(ok), "OK");
        CHECK(!IsEnabled(main));  // modal
        if (command == 0x0010u) {
            CheckLayout(about);
            Screenshot("can_utility_about");
        }
        CHECK(PostClick(ok));
        CHECK(WaitUntil([&] { return !IsWindow(about); }, 15000));
        CHECK(WaitUntil([&] { return IsEnabled(main); }, 15000));
    }
}

}  // namespace

int main() {
    Program program;
    if (!CHECK(StartProgram(program))) {
        return wincheck::Finish();
    }
    // The window shows once its initialisation has ended; a message box of
    // the initialisation would come before it.
    HWND main = nullptr;
    CHECK(WaitUntil(
        [&] {
            main = program.FindDialog(kMainWindow);
            return (main != nullptr && IsVisible(main)) || !program.MessageBoxes().empty();
        },
        60000));
    for (HWND box : program.MessageBoxes()) {
        const MessageBoxInfo info = ReadMessageBox(box);
        std::printf("FAILED: unexpected message box \"%s\": \"%s\"\n", info.caption.c_str(), info.text.c_str());
        ++wincheck::Failed();
        AnswerMessageBox(box);
    }
    main = program.WaitForDialog(kMainWindow, 30000);
    if (!CHECK(main != nullptr)) {
        return wincheck::Finish();
    }

    CheckVersionLine(main);
    CheckInitialControls(main);
    CheckLayout(main);
    CheckLogUnderTraffic(main, "log at start");

    CheckSpeedSettings(main);
    CheckAdapterCommands(main);
    NarrowTheFilter(main);
    CheckSendOnce(main);
    CheckAutoSend(main);
    ReopenTheFilter(main);
    CheckLogUnderTraffic(main, "log with the filter open again");

    CheckAboutBox(program, main);
    CHECK(program.MessageBoxes().empty());

    // Shutdown waits at most a second for the receive worker.
    DWORD exitCode = 255;
    CHECK(program.Close(main, 30000, &exitCode));
    CHECK_EQ(exitCode, 0u);
    return wincheck::Finish();
}
