// The headless backend's test driver: runs a program (or any dialog code) on
// a user-interface thread of its own, with in-memory windows and a virtual
// clock, and lets a test act as the user and read every control back.
//
//   dlgkit::headless::Harness h;              // installs the headless backend
//   h.SetProgramName("TQR7300_CAN_Utility");  // caption of message boxes
//   h.Start([] { return AfxWinMain(); });    // returns once the UI is idle
//   auto main = h.Dialog(102);                // the live dialog of template 102
//   main.Click(1025);                         // BN_CLICKED, handled before it returns
//   h.AdvanceTime(1000);                      // runs due timers in order
//   EXPECT_EQ(main.Text(1002), "...");
//   main.Close();                             // SC_CLOSE through the system menu path
//   h.WaitForExit();
//
// Determinism: every action and every read is carried out on the UI thread
// and returns once that thread is idle again (waiting for a message, with
// nothing queued and no timer due); an action that opens a modal dialog
// returns while it is open. Time moves only through AdvanceTime and through
// Sleep on the UI thread, so timers fire only when the test lets time pass.
// Worker threads are real threads: the UI thread handles their hand-offs as
// they come; WaitIdle and PumpUntil wait for them.
//
// Failures of the harness itself (the UI thread does not become idle within
// the real-time limit, no such dialog) throw dlgkit::headless::HarnessError.
#pragma once

#include "dialog_kit/backend.h"
#include "dialog_kit/dialog_template.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dlgkit {
namespace headless {

class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
    int ownerTemplateId = 0;  // template ID of the owner's dialog; 0 without owner
    std::int64_t time = 0;    // virtual milliseconds
    int answer = 0;           // the button "pressed"
};

struct PauseRecord {
    std::int64_t start = 0;  // virtual milliseconds
    std::uint32_t length = 0;
};

// One position a progress bar was set to (SetPos, clamped to its range).
struct ProgressRecord {
    std::int64_t time = 0;  // virtual milliseconds
    int pos = 0;
};

struct SystemMenuItem {
    bool separator = false;
    std::uint32_t commandId = 0;
    std::string text;
};

struct ColumnInfo {
    std::string heading;
    int format = 0;  // LVCFMT_*
    int width = 0;   // pixels
};

struct PaintRecord {
    std::string operation;  // "DefaultPaint", "EraseIconBackground", "DrawIcon"
    int x = 0;
    int y = 0;
    int iconId = 0;
};

struct IpFields {
    int field[4] = {0, 0, 0, 0};
    bool blank[4] = {true, true, true, true};
};

class Harness;

// One dialog window (live or already destroyed) seen by the test. Actions
// act as the user would: on a control that is disabled, hidden (itself or a
// parent) or in a window disabled by a modal dialog they do nothing and
// return false. Reads also work after the window is destroyed (last state).
class DialogView {
public:
    int TemplateId() const;
    bool IsAlive() const;
    std::string Caption() const;
    bool IsShown() const;  // the dialog and its ancestors
    bool IsMinimized() const;

    // ---- user actions ----
    bool Click(int id);                              // button: BN_CLICKED
    bool PickItem(int id, int index);                // combo or list box: select, CBN_SELCHANGE
    bool TypeText(int id, const std::string& text);  // edit: EN_CHANGE; editable combo: selection -1, CBN_EDITCHANGE
    bool TypeIpAddress(int id, const std::string& dotted);                // "10.0.0.1"; an empty part stays blank
    bool SelectTab(int id, int index);                                    // TCN_SELCHANGING, then TCN_SELCHANGE
    bool SystemCommand(std::uint32_t command, std::intptr_t lparam = 0);  // WM_SYSCOMMAND
    bool Close();                                                         // SystemCommand(SC_CLOSE)
    bool PressEnter();                                                    // the default button, or IDOK
    bool PressEscape();                                                   // IDCANCEL
    // Sends WM_PAINT and returns what was painted.
    std::vector<PaintRecord> Paint();

    // ---- reads ----
    bool HasControl(int id) const;
    std::vector<int> ControlIds() const;
    ControlKind Kind(int id) const;
    std::string Text(int id) const;  // window text (edit, combo edit field, button caption)
    bool IsShown(int id) const;      // own visibility flag
    bool IsVisible(int id) const;    // own flag and every ancestor's
    bool IsEnabled(int id) const;    // own flag
    bool IsReadOnly(int id) const;
    // Text colour the dialog's OnCtlColor gives the control when it is drawn;
    // empty: the normal colour.
    std::optional<std::uint32_t> TextColour(int id) const;
    std::vector<std::string> Items(int id) const;  // combo or list box
    int Selection(int id) const;                   // combo, list box or tab; -1: none
    std::vector<ColumnInfo> Columns(int id) const;
    std::vector<std::vector<std::string>> Rows(int id) const;  // list view: cells per row
    std::vector<std::string> TabTexts(int id) const;
    int ProgressPos(int id) const;
    std::pair<int, int> ProgressRange(int id) const;
    std::vector<ProgressRecord> ProgressHistory(int id) const;  // every SetPos, oldest first
    IpFields IpAddress(int id) const;
    PixelRect Rect(int id) const;  // pixels, in the dialog's client area
    PixelRect WindowRect() const;  // the dialog, screen pixels
    PixelRect ClientRect() const;
    std::vector<SystemMenuItem> SystemMenu() const;
    int Icon(bool big) const;
    int UpdateCount(int id) const;      // immediate repaints asked (UpdateWindow)
    int InvalidateCount(int id) const;  // later repaints asked (Invalidate, MoveWindow with repaint)
    int UpdateCount() const;            // the same for the dialog itself

private:
    friend class Harness;
    DialogView(Harness* harness, void* node) : harness_(harness), node_(node) {}
    Harness* harness_;
    void* node_;
};

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // ---- set-up (before Start) ----
    void SetProgramName(const std::string& name);                  // "program" by default
    void SetProgramArguments(std::vector<std::string> arguments);  // none by default
    void SetStartTime(const LocalTime& time);                      // wall clock at virtual time 0
    // Answer of the following message boxes: 0 (default) presses the first
    // button (IDOK, IDYES, ...).
    void SetMessageBoxAnswer(int answer);

    // ---- the program ----
    // Runs `uiMain` on a new UI thread and waits until it is idle.
    void Start(std::function<int()> uiMain);
    bool IsRunning() const;
    // Waits (real time) until uiMain has returned; false on time-out.
    bool WaitForExit(int realMilliseconds = 10000);
    int ExitCode() const;
    // Runs `work` on the UI thread and waits until it has finished and the
    // UI thread is idle (for calls into program objects).
    void RunOnUiThread(const std::function<void()>& work);

    // ---- time and messages ----
    void WaitIdle();
    // Lets the UI thread handle what workers hand it until `condition`
    // (evaluated on the UI thread) holds; false after the real-time limit.
    bool PumpUntil(const std::function<bool()>& condition, int realMilliseconds = 5000);
    // Moves the virtual clock on by `milliseconds`, running every timer that
    // falls due, in order of due time, at its due time.
    void AdvanceTime(std::int64_t milliseconds);
    std::int64_t Now() const;                 // virtual milliseconds since start
    std::vector<PauseRecord> Pauses() const;  // blocking pauses on the UI thread
    void ClearPauses();
    // Timers armed now: (dialog template ID, timer ID, due time).
    struct TimerInfo {
        int templateId;
        std::uintptr_t timerId;
        std::uint32_t elapse;
        std::int64_t due;
    };
    std::vector<TimerInfo> Timers() const;

    // ---- windows ----
    // The live dialog of template `templateId` (the newest), else the newest
    // destroyed one; throws if there was never one.
    DialogView Dialog(int templateId);
    bool HasLiveDialog(int templateId) const;
    // The innermost modal dialog; throws if none is open.
    DialogView Top();

    // ---- message boxes ----
    std::vector<MessageBoxRecord> MessageBoxes() const;
    void ClearMessageBoxes();

    std::uint32_t RegisteredControlClasses() const;
    Backend& GetBackendObject();

    struct Impl;

private:
    friend class DialogView;
    std::shared_ptr<Impl> impl_;
};

}  // namespace headless
}  // namespace dlgkit
