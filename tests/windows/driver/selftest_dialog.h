// The dialog program of the Win32 backend's self-test, written against the
// dialog kit's core like the real programs. It checks the control operations
// from inside (results in its hidden edit kSelfTestResults, and the number of
// failed checks as its exit code) and offers handlers that the driving side
// (dialog_kit_win32_selftest.cpp) triggers and observes from outside.
//
// No Windows or kit types here: this header is shared by the two sides.
#pragma once

namespace selftest {

constexpr const char* kMainCaption = "Dialog kit self-test";
constexpr const char* kProgramName = "dialog_kit_win32_selftest";
constexpr int kMainTemplate = 300;
constexpr int kPageOneTemplate = 301;
constexpr int kPageTwoTemplate = 302;
constexpr int kAboutTemplate = 100;
constexpr unsigned kAboutCommand = 0x0010;

// Control IDs of the main dialog.
enum ControlId : int {
    kIcon = 1001,
    kCombo = 1002,         // editable drop-down
    kSortedCombo = 1003,   // sorted drop-down list
    kAskButton = 1004,     // message box; a worker posts a line meanwhile
    kWorkerButton = 1005,  // worker: three sends, two posts, one final send
    kEdit = 1006,
    kMultiLineEdit = 1007,
    kIpAddress = 1008,
    kProgress = 1009,
    kTicks = 1010,  // "ticks: N", counted by timer 1 up to 5
    kLog = 1011,    // list box: lines from workers
    kListView = 1012,
    kTab = 1013,
    kStatus = 1014,           // read-only: what the last handler did
    kRedLabel = 1015,         // drawn in red (OnCtlColor)
    kSelfTestResults = 1016,  // hidden: "N passed, M failed" and failures
    kDisabledButton = 1017,
    kCloseButton = 2,  // IDCANCEL
    kPageOneEdit = 1101,
    kPageTwoButton = 1201,
};

// Runs the dialog program on the Win32 backend; returns the program's exit
// code (the number of failed checks made inside it).
int RunSelfTestDialog();

}  // namespace selftest
