// The interface between the dialog kit's core and a toolkit backend.
//
// The core (CWnd, CDialog, the controls, message maps, timers' rules, the
// cross-thread hand-off, message box captions) calls only this interface; a
// backend (headless, win32, wx) implements it with its toolkit. Window state
// (texts, items, selections, visibility) lives in the backend's windows, as it
// lives in an HWND; the core keeps none of it.
//
// Rules every backend follows (see README.md for the full contract):
// - All calls except PostTask, ShowMessageBox, Pause, Now and TickCount are
//   made on the user-interface (UI) thread: the thread that created the
//   windows.
// - A NativeHandle that is null or belongs to a destroyed window is accepted
//   by every call and gives the neutral result (false, -1, empty text).
// - Events go to the WindowSink given when a dialog was created, always on the
//   UI thread, one at a time, in the order the toolkit delivers them.
//
// This header is safe to include next to <windows.h>: it declares no name that
// <windows.h> defines as a macro.
#pragma once

#include "dialog_kit/dialog_template.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dlgkit {

// A backend's window: an HWND in the win32 backend, a node of the in-memory
// tree in the headless one. The core never looks inside.
struct NativeWindow;
using NativeHandle = NativeWindow*;

// A backend's paint session (BeginPaint .. EndPaint).
struct NativePaint;
using PaintHandle = NativePaint*;

// Rectangles and points in pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
struct PixelPoint {
    int x = 0;
    int y = 0;
};
struct PixelSize {
    int cx = 0;
    int cy = 0;
};

// Local wall-clock time, for time stamps.
struct LocalTime {
    int year = 2000;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// What the core asks a window to do through ShowState.
enum class ShowCommand : std::uint8_t {
    Hide,
    Show,      // show in its current state (SW_SHOW)
    Minimize,  // SW_MINIMIZE
    Restore,   // SW_RESTORE
};

// Which colour query a control makes when it is drawn (the Win32
// WM_CTLCOLOR* kinds, numbered as CTLCOLOR_*).
enum class ColourQuery : std::uint8_t {
    MsgBox = 0,
    Edit = 1,  // editable edit, editable combo's edit field
    ListBox = 2,
    Button = 3,
    Dialog = 4,
    ScrollBar = 5,
    Static = 6,  // labels, group boxes, read-only and disabled edits
};

// Events a backend delivers to a dialog's sink.
enum class EventKind : std::uint8_t {
    Created,         // the dialog and all its controls exist; first event
    InitDialog,      // WM_INITDIALOG; result value nonzero: give default focus
    Command,         // WM_COMMAND from a control: controlId, code (BN_CLICKED 0, ...)
    Notify,          // WM_NOTIFY from a common control: controlId, code (TCN_SELCHANGE -551, ...)
    Timer,           // WM_TIMER: timerId
    SysCommand,      // WM_SYSCOMMAND: sysCommand, lparam; unhandled: backend default
    Paint,           // WM_PAINT; unhandled: backend default painting
    QueryDragIcon,   // WM_QUERYDRAGICON; result value: icon resource ID, 0 for default
    Close,           // WM_CLOSE; the core answers it (a dialog then cancels)
    Destroy,         // WM_DESTROY: the dialog first, then its child dialogs
    FinalDestroy,    // WM_NCDESTROY: child dialogs first; last event of a window
    QueryTextColour  // WM_CTLCOLOR*: the control (controlId, control, colourQuery) is being drawn
};

struct Event {
    EventKind kind = EventKind::Created;
    int controlId = 0;
    int code = 0;
    NativeHandle control = nullptr;
    std::uintptr_t timerId = 0;
    std::uint32_t sysCommand = 0;
    std::intptr_t lparam = 0;
    ColourQuery colourQuery = ColourQuery::Static;
};

struct EventResult {
    bool handled = false;          // false: the backend does its default handling
    std::intptr_t value = 0;       // see EventKind
    bool hasTextColour = false;    // QueryTextColour: draw the text in textColour
    std::uint32_t textColour = 0;  // 0x00BBGGRR
};

// Implemented by the core for every dialog it creates.
class WindowSink {
public:
    virtual EventResult HandleEvent(NativeHandle dialog, const Event& event) = 0;

protected:
    ~WindowSink() = default;
};

// Kinds of system metric the core asks for (SM_CXICON, SM_CYICON).
enum class Metric : std::uint8_t { IconWidth, IconHeight };

class Backend {
public:
    virtual ~Backend() = default;

    // ---- application ---------------------------------------------------
    // Base name of the running executable, without folder and extension.
    virtual std::string ProgramName() = 0;
    // The program's command-line arguments after its name, in UTF-8.
    virtual std::vector<std::string> ProgramArguments() { return {}; }
    // InitCommonControlsEx with these ICC_* classes.
    virtual void RegisterCommonControls(std::uint32_t classes) = 0;

    // ---- dialogs -------------------------------------------------------
    // Creates the dialog and its controls, sends Created then InitDialog to
    // the sink, shows it, disables the owner and runs a modal message loop
    // until EndModalDialog; then re-enables the owner, destroys the dialog
    // (Destroy, FinalDestroy) and returns the result; -1 if it could not be
    // created. Nested calls nest loops.
    virtual int RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) = 0;
    // Makes RunModalDialog return `result` once the current event is handled.
    virtual void EndModalDialog(NativeHandle dialog, int result) = 0;
    // Creates a child dialog (a page) inside `parent`, sends Created then
    // InitDialog, and returns it; visible only with DialogStyle::Visible.
    virtual NativeHandle CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) = 0;
    // Destroys a window with all its children, sending Destroy and
    // FinalDestroy to every dialog's sink on the way.
    virtual void DestroyWindowTree(NativeHandle window) = 0;
    // Dialog units to pixels for this dialog's font (MapDialogRect).
    virtual PixelRect MapDialogUnits(NativeHandle dialog, const PixelRect& units) = 0;

    // ---- any window or control -----------------------------------------
    virtual NativeHandle ControlById(NativeHandle dialog, int id) = 0;  // null if none
    virtual int ControlIdOf(NativeHandle window) = 0;
    virtual ControlKind KindOf(NativeHandle control) = 0;  // Label for a dialog
    virtual bool IsDialog(NativeHandle window) = 0;
    virtual NativeHandle ParentOf(NativeHandle window) = 0;  // null for a top-level window
    virtual bool IsAlive(NativeHandle window) = 0;
    virtual void SetText(NativeHandle window, const std::string& utf8) = 0;
    virtual std::string Text(NativeHandle window) = 0;
    // Returns whether the window was visible before.
    virtual bool ShowState(NativeHandle window, ShowCommand command) = 0;
    // The window's own visibility flag and those of all its ancestors.
    virtual bool IsShown(NativeHandle window) = 0;
    virtual bool IsMinimized(NativeHandle window) = 0;
    // Returns whether the window was disabled before.
    virtual bool SetEnabled(NativeHandle window, bool enabled) = 0;
    virtual bool IsEnabled(NativeHandle window) = 0;
    // Position relative to the parent's client area (screen for top-level).
    virtual void Move(NativeHandle window, const PixelRect& rect, bool repaint) = 0;
    virtual PixelRect WindowRect(NativeHandle window) = 0;     // screen pixels
    virtual PixelRect ClientRect(NativeHandle window) = 0;     // 0,0 based
    virtual PixelPoint ClientOrigin(NativeHandle window) = 0;  // client (0,0) on screen
    virtual void Invalidate(NativeHandle window) = 0;
    virtual void UpdateNow(NativeHandle window) = 0;  // UpdateWindow
    // WM_SETREDRAW: while off, the window's changes (a list box's items) are
    // not shown; turned on again, what changed meanwhile is shown in one
    // repaint. A backend whose windows repaint cheaply may ignore it.
    virtual void SetRedraw(NativeHandle /*window*/, bool /*redraw*/) {}
    virtual void SetIcon(NativeHandle window, int iconId, bool big) = 0;
    virtual void AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                                      const std::string& text) = 0;
    // Default handling of a system command other than SC_CLOSE (which the
    // core turns into a Close event itself): minimise, restore, move, ...
    virtual void DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t lparam) = 0;

    // ---- painting (inside a Paint event) --------------------------------
    virtual PaintHandle BeginPaint(NativeHandle window) = 0;
    virtual void EndPaint(NativeHandle window, PaintHandle paint) = 0;
    virtual void DefaultPaint(NativeHandle window) = 0;  // what the toolkit paints by itself
    virtual void EraseIconBackground(NativeHandle window, PaintHandle paint) = 0;
    virtual void DrawIcon(PaintHandle paint, int x, int y, int iconId) = 0;
    virtual int SystemMetric(Metric metric) = 0;

    // ---- timers ----------------------------------------------------------
    // Starts or restarts (same window and ID) a periodic window timer; the
    // core has already raised elapseMs to at least 10. Timer events arrive
    // only when no other message is waiting, at most one per timer per turn.
    virtual bool StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) = 0;
    virtual bool StopTimer(NativeHandle window, std::uintptr_t timerId) = 0;

    // ---- message boxes, threads, time -----------------------------------
    // Modal message box; returns the IDOK/IDCANCEL/... of the button pressed.
    // Any thread.
    virtual int ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                               std::uint32_t style) = 0;
    // Queues a task for the UI thread: it runs in whichever message loop the
    // UI thread is in (also modal ones), after the messages already queued.
    // Any thread. Tasks still queued when the program ends are dropped.
    virtual void PostTask(std::function<void()> task) = 0;
    // Blocking sleep. On the UI thread nothing else is handled meanwhile:
    // timers and posted tasks wait until it returns. Any thread.
    virtual void Pause(std::uint32_t milliseconds) = 0;
    virtual LocalTime Now() = 0;            // any thread
    virtual std::uint32_t TickCount() = 0;  // milliseconds, any thread

    // ---- edit -----------------------------------------------------------
    virtual void EditSetSelection(NativeHandle edit, int start, int end) = 0;  // -1 end: to the end
    virtual PixelPoint EditSelection(NativeHandle edit) = 0;                   // x start, y end
    virtual void EditReplaceSelection(NativeHandle edit, const std::string& text) = 0;
    virtual int EditLineCount(NativeHandle edit) = 0;
    virtual std::string EditLine(NativeHandle edit, int line) = 0;
    virtual void EditSetReadOnly(NativeHandle edit, bool readOnly) = 0;
    virtual void EditSetLimit(NativeHandle edit, int maxChars) = 0;  // 0: no limit

    // ---- combo box and list box: the item list ----------------------------
    // One set of operations for both kinds (the backend tells them apart by
    // the control); the rules are those of dlgkit::ItemList (item_list.h).
    virtual int ItemAdd(NativeHandle control, const std::string& text) = 0;  // sorted with Style::Sort; index or -1
    virtual int ItemInsert(NativeHandle control, int index,
                           const std::string& text) = 0;          // -1: at the end; never sorted
    virtual int ItemDelete(NativeHandle control, int index) = 0;  // items left or -1
    virtual void ItemReset(NativeHandle control) = 0;             // a combo's edit field is cleared too
    virtual int ItemCount(NativeHandle control) = 0;
    virtual bool ItemText(NativeHandle control, int index, std::string* text) = 0;
    virtual int ItemSelection(NativeHandle control) = 0;  // -1: none
    // Selects an item (a combo shows its text in the edit field); -1 or an
    // index out of range clears the selection (and a combo's edit field) and
    // returns -1.
    virtual int ItemSelect(NativeHandle control, int index) = 0;
    virtual int ItemFindExact(NativeHandle control, int startAfter, const std::string& text) = 0;
    // First visible item of a list box (it never scrolls by itself).
    virtual int ListBoxTopIndex(NativeHandle list) = 0;

    // ---- list view (report) ---------------------------------------------
    // format: 0 left, 1 right, 2 centre (LVCFMT_*); width in pixels, -1 default
    virtual int ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format,
                                   int width) = 0;
    virtual bool ReportSetColumnWidth(NativeHandle list, int column, int width) = 0;
    virtual int ReportColumnWidth(NativeHandle list, int column) = 0;
    virtual int ReportColumnCount(NativeHandle list) = 0;
    virtual int ReportInsertItem(NativeHandle list, int index, const std::string& text) = 0;  // index or -1
    virtual bool ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text) = 0;
    virtual std::string ReportItemText(NativeHandle list, int item, int subItem) = 0;
    virtual bool ReportDeleteItem(NativeHandle list, int item) = 0;
    virtual bool ReportDeleteAll(NativeHandle list) = 0;
    virtual int ReportItemCount(NativeHandle list) = 0;

    // ---- tab control ----------------------------------------------------
    virtual int TabInsert(NativeHandle tab, int index, const std::string& text) = 0;  // index or -1
    virtual int TabCount(NativeHandle tab) = 0;
    virtual int TabSelection(NativeHandle tab) = 0;
    virtual int TabSelect(NativeHandle tab, int index) = 0;  // previous selection; sends no notification
    virtual bool TabItemRect(NativeHandle tab, int index, PixelRect* rect) = 0;  // relative to the tab control
    virtual PixelSize TabSetItemSize(NativeHandle tab, PixelSize size) = 0;      // previous size
    // larger false: window rectangle to display area; true: the reverse.
    virtual void TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect) = 0;

    // ---- IP address control ---------------------------------------------
    virtual void IpSetAddress(NativeHandle ip, std::uint32_t address) = 0;  // first field in the top byte
    virtual int IpAddress(NativeHandle ip, std::uint32_t* address) = 0;     // non-blank fields; blank ones read 0
    virtual void IpClear(NativeHandle ip) = 0;
    virtual bool IpIsBlank(NativeHandle ip) = 0;

    // ---- progress bar ---------------------------------------------------
    virtual void ProgressSetRange(NativeHandle bar, int lower, int upper) = 0;
    virtual PixelPoint ProgressRange(NativeHandle bar) = 0;     // x lower, y upper
    virtual int ProgressSetPos(NativeHandle bar, int pos) = 0;  // previous position; clamped to the range
    virtual int ProgressPos(NativeHandle bar) = 0;
};

// The backend the program runs on. Set once before the first window (by a
// backend's entry point or by the headless test harness).
void SetBackend(Backend* backend);
Backend* GetBackend();

// Runs the program's application object on `backend` (what WinMain or main of
// a backend calls): sets the backend, then AfxWinMain().
int RunProgram(Backend& backend);

}  // namespace dlgkit
