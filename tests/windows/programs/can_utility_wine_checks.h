// What the Windows tests of TQR7300_CAN_Utility.exe share: the main window's
// control IDs, text checks that print both texts, the log line formats, and
// the screenshot request of a run with an artifacts folder.
#pragma once

#include "check.h"
#include "gui_driver.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace canutility {

constexpr const char* kProgramName = "TQR7300_CAN_Utility";
constexpr const wchar_t* kProgramFile = L"TQR7300_CAN_Utility.exe";

// Dialog templates.
constexpr int kMainWindow = 102;
constexpr int kAboutBox = 100;

// Controls of the main window.
constexpr int kSpeedCombo = 1000;
constexpr int kSetSpeed = 1001;
constexpr int kStatusBox = 1002;
constexpr int kStopTransmit = 1003;
constexpr int kClearFifo = 1004;
constexpr int kGetErrorCode = 1005;
constexpr int kFilterNumber = 1006;
constexpr int kFilterMode = 1007;
constexpr int kFilterScale = 1008;
constexpr int kFilterActivation = 1009;
constexpr int kFilterId = 1010;
constexpr int kFilterMaskId = 1011;
constexpr int kSetFilter = 1012;
constexpr int kMessageId = 1013;
constexpr int kMessageIde = 1014;
constexpr int kMessageRtr = 1015;
constexpr int kMessageDlc = 1016;
constexpr int kData0 = 1017;
constexpr int kSend = 1025;
constexpr int kReceiveLog = 1026;
constexpr int kSendPeriod = 1027;
constexpr int kAutoSend = 1028;
constexpr int kClear = 1029;

// The buttons that need a connected adapter; "Clear" is not among them.
const std::vector<int> kCommandButtons = {kSetSpeed,  kStopTransmit, kClearFifo, kGetErrorCode,
                                          kSetFilter, kSend,         kAutoSend};

constexpr const char* kVersionLine = "DLL ver 1.8";

// Shows line ends and other control characters, so that a failed text
// comparison says where "\r\n" went.
inline std::string Visible(const std::string& text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

inline bool RecordText(const std::string& actual, const std::string& expected, const char* what, const char* file,
                       int line) {
    if (actual == expected) {
        ++wincheck::Passed();
        return true;
    }
    ++wincheck::Failed();
    std::printf("FAILED %s:%d: %s: got \"%s\", expected \"%s\"\n", file, line, what, Visible(actual).c_str(),
                Visible(expected).c_str());
    std::fflush(stdout);
    return false;
}

// Prints the lines of a log after a failed check, for the test's output.
inline void PrintLines(const char* title, const std::vector<std::string>& lines) {
    std::printf("  %s (%u lines):\n", title, static_cast<unsigned>(lines.size()));
    for (const std::string& line : lines) {
        std::printf("    \"%s\"\n", Visible(line).c_str());
    }
    std::fflush(stdout);
}

// "hh:mm:ss:mmm", the local time of a log line.
inline bool IsTimeOfDay(const std::string& text) {
    if (text.size() != 12 || text[2] != ':' || text[5] != ':' || text[8] != ':') {
        return false;
    }
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 11u}) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    const int hour = std::atoi(text.substr(0, 2).c_str());
    const int minute = std::atoi(text.substr(3, 2).c_str());
    const int second = std::atoi(text.substr(6, 2).c_str());
    return hour < 24 && minute < 60 && second < 60;
}

// "Transmit Success. (hh:mm:ss:mmm)\r\n" and the other transmit results.
inline bool IsTransmitLine(const std::string& line, const std::string& result = "Transmit Success.") {
    const std::size_t open = result.size();
    return line.size() == open + 2 + 12 + 3 && line.compare(0, open, result) == 0 && line.compare(open, 2, " (") == 0 &&
           IsTimeOfDay(line.substr(open + 2, 12)) && line.compare(open + 14, 3, ")\r\n") == 0;
}

inline bool IsAnyTransmitLine(const std::string& line) {
    return line.compare(0, 9, "Transmit ") == 0;
}

// A received message as its log line shows it.
struct ReceivedLine {
    std::string time;
    unsigned id = 0;
    unsigned ide = 0;
    unsigned rtr = 0;
    unsigned dlc = 0;
    std::vector<unsigned> data;
    std::string rest;  // everything after "hh:mm:ss:mmm"
};

// Reads "hh:mm:ss:mmm => ID:0x%X IDE:0x%02X RTR:0x%02X DLC:0x%02X " then
// min(DLC, 8) times "0x%02X " then "\r\n"; true only when the line is
// exactly what that format makes of the values read.
inline bool ParseReceivedLine(const std::string& line, ReceivedLine* out) {
    ReceivedLine parsed;
    if (line.size() < 16 || !IsTimeOfDay(line.substr(0, 12)) || line.compare(12, 4, " => ") != 0) {
        return false;
    }
    parsed.time = line.substr(0, 12);
    parsed.rest = line.substr(12);
    const char* p = line.c_str() + 16;
    int used = 0;
    if (std::sscanf(p, "ID:0x%X IDE:0x%X RTR:0x%X DLC:0x%X %n", &parsed.id, &parsed.ide, &parsed.rtr, &parsed.dlc,
                    &used) != 4 ||
        used == 0) {
        return false;
    }
    p += used;
    const unsigned shown = parsed.dlc < 8 ? parsed.dlc : 8;
    for (unsigned i = 0; i < shown; ++i) {
        unsigned byte = 0;
        used = 0;
        if (std::sscanf(p, "0x%X %n", &byte, &used) != 1 || used == 0) {
            return false;
        }
        parsed.data.push_back(byte);
        p += used;
    }
    // Rebuild the line from the values: any other spacing, case or width fails.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s => ID:0x%X IDE:0x%02X RTR:0x%02X DLC:0x%02X ", parsed.time.c_str(),
                  parsed.id, parsed.ide, parsed.rtr, parsed.dlc);
    std::string rebuilt = buffer;
    for (unsigned byte : parsed.data) {
        std::snprintf(buffer, sizeof buffer, "0x%02X ", byte);
        rebuilt += buffer;
    }
    rebuilt += "\r\n";
    if (rebuilt != line) {
        return false;
    }
    if (out != nullptr) {
        *out = parsed;
    }
    return true;
}

inline bool IsReceivedLine(const std::string& line, unsigned id) {
    ReceivedLine parsed;
    return ParseReceivedLine(line, &parsed) && parsed.id == id;
}

inline std::vector<std::string> LogLines(HWND main) {
    return guidriver::ListBoxLines(guidriver::Control(main, kReceiveLog));
}

inline int LogCount(HWND main) {
    LRESULT count = -1;
    return guidriver::SendWithTimeout(guidriver::Control(main, kReceiveLog), LB_GETCOUNT, 0, 0, &count)
               ? static_cast<int>(count)
               : -1;
}

// Starts the program with the library's trace lines going to a file in the
// temporary folder, so that they do not mix with the test's own output.
inline bool StartProgram(guidriver::Program& program) {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    const std::wstring trace =
        length > 0 && length < MAX_PATH ? std::wstring(folder) + L"can_utility_trace.txt" : std::wstring();
    return program.Start(guidriver::BesideThisProgram(kProgramFile), L"", trace);
}

// A screenshot where the runner keeps artifacts; none otherwise.
inline void Screenshot(const char* name) {
    const char* folder = std::getenv("TQR7300_ARTIFACTS");
    if (folder != nullptr && *folder != '\0') {
        CHECK(guidriver::RequestScreenshot(name, 30000));
    }
}

}  // namespace canutility

#undef CHECK_TEXT  // this program shows line ends visibly in its messages
#define CHECK_TEXT(actual, expected) ::canutility::RecordText((actual), (expected), #actual, __FILE__, __LINE__)
