// The Win32 backend of the dialog kit. Every NativeHandle is an HWND; every
// operation maps onto the window function or message of the same meaning.
#pragma once

#include "dialog_kit/backend.h"
#include "icon_cache.h"
#include "task_queue.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dlgkit {
namespace win32 {

// A dialog's DialogState starts in creating_, moves into dialogs_ when WM_INITDIALOG arrives and
// leaves the map at WM_NCDESTROY. In between, DialogProc finds the state by window,
// HandleDialogMessage picks the handler, and the handler turns the message into an Event for the
// dialog's WindowSink. The maps have no lock, so dialogs must be created, used and destroyed on
// one thread. Since DialogProc is static and reaches the object through a process-wide pointer,
// only one backend should exist at a time.
class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    // ---- application and dialogs (win32_backend.cpp) ----
    std::string ProgramName() override;
    std::vector<std::string> ProgramArguments() override;
    // Takes a set of ICC_ flags. Calling it beforehand is optional for dialogs, as both creation
    // methods register what their template still lacks.
    void RegisterCommonControls(std::uint32_t classes) override;
    // Returns the value given to EndModalDialog, or -1 if the dialog was not created or was
    // destroyed without one. The template and the sink must stay valid until it returns.
    int RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) override;
    // Does nothing for a dialog made by CreateChildDialog, for one that has already ended and for
    // a dead handle.
    void EndModalDialog(NativeHandle dialog, int result) override;
    // Returns once the sink has handled its creation events, without waiting for the dialog to
    // close. Null means that creation failed or that the sink destroyed the dialog meanwhile. The
    // sink must outlive the window.
    NativeHandle CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) override;
    // Accepts any window, not just dialogs; a null or dead handle is ignored. A modal dialog has
    // its loop ended first.
    void DestroyWindowTree(NativeHandle window) override;
    // The handle may be a dialog or a window inside one. If no dialog is found the system font's
    // units are used, so a result comes back in every case.
    PixelRect MapDialogUnits(NativeHandle dialog, const PixelRect& units) override;

    // ---- any window (win32_windows.cpp) ----
    NativeHandle ControlById(NativeHandle dialog, int id) override;
    int ControlIdOf(NativeHandle window) override;
    ControlKind KindOf(NativeHandle control) override;
    bool IsDialog(NativeHandle window) override;
    NativeHandle ParentOf(NativeHandle window) override;
    bool IsAlive(NativeHandle window) override;
    void SetText(NativeHandle window, const std::string& utf8) override;
    std::string Text(NativeHandle window) override;
    bool ShowState(NativeHandle window, ShowCommand command) override;
    bool IsShown(NativeHandle window) override;
    bool IsMinimized(NativeHandle window) override;
    bool SetEnabled(NativeHandle window, bool enabled) override;
    bool IsEnabled(NativeHandle window) override;
    void Move(NativeHandle window, const PixelRect& rect, bool repaint) override;
    PixelRect WindowRect(NativeHandle window) override;
    PixelRect ClientRect(NativeHandle window) override;
    PixelPoint ClientOrigin(NativeHandle window) override;
    void Invalidate(NativeHandle window) override;
    void UpdateNow(NativeHandle window) override;
    void SetRedraw(NativeHandle window, bool redraw) override;
    void SetIcon(NativeHandle window, int iconId, bool big) override;
    void AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                              const std::string& text) override;
    void DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t lparam) override;
    PaintHandle BeginPaint(NativeHandle window) override;
    void EndPaint(NativeHandle window, PaintHandle paint) override;
    void DefaultPaint(NativeHandle window) override;
    void EraseIconBackground(NativeHandle window, PaintHandle paint) override;
    void DrawIcon(PaintHandle paint, int x, int y, int iconId) override;
    int SystemMetric(Metric metric) override;
    bool StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) override;
    bool StopTimer(NativeHandle window, std::uintptr_t timerId) override;
    int ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                       std::uint32_t style) override;
    void PostTask(std::function<void()> task) override;
    void Pause(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::uint32_t TickCount() override;

    // ---- controls (win32_controls.cpp) ----
    void EditSetSelection(NativeHandle edit, int start, int end) override;
    PixelPoint EditSelection(NativeHandle edit) override;
    void EditReplaceSelection(NativeHandle edit, const std::string& text) override;
    int EditLineCount(NativeHandle edit) override;
    std::string EditLine(NativeHandle edit, int line) override;
    void EditSetReadOnly(NativeHandle edit, bool readOnly) override;
    void EditSetLimit(NativeHandle edit, int maxChars) override;
    int ItemAdd(NativeHandle control, const std::string& text) override;
    int ItemInsert(NativeHandle control, int index, const std::string& text) override;
    int ItemDelete(NativeHandle control, int index) override;
    void ItemReset(NativeHandle control) override;
    int ItemCount(NativeHandle control) override;
    bool ItemText(NativeHandle control, int index, std::string* text) override;
    int ItemSelection(NativeHandle control) override;
    int ItemSelect(NativeHandle control, int index) override;
    int ItemFindExact(NativeHandle control, int startAfter, const std::string& text) override;
    int ListBoxTopIndex(NativeHandle list) override;
    int ReportInsertColumn(NativeHandle list, int column, const std::string& heading, int format, int width) override;
    bool ReportSetColumnWidth(NativeHandle list, int column, int width) override;
    int ReportColumnWidth(NativeHandle list, int column) override;
    int ReportColumnCount(NativeHandle list) override;
    int ReportInsertItem(NativeHandle list, int index, const std::string& text) override;
    bool ReportSetItemText(NativeHandle list, int item, int subItem, const std::string& text) override;
    std::string ReportItemText(NativeHandle list, int item, int subItem) override;
    bool ReportDeleteItem(NativeHandle list, int item) override;
    bool ReportDeleteAll(NativeHandle list) override;
    int ReportItemCount(NativeHandle list) override;
    int TabInsert(NativeHandle tab, int index, const std::string& text) override;
    int TabCount(NativeHandle tab) override;
    int TabSelection(NativeHandle tab) override;
    int TabSelect(NativeHandle tab, int index) override;
    bool TabItemRect(NativeHandle tab, int index, PixelRect* rect) override;
    PixelSize TabSetItemSize(NativeHandle tab, PixelSize size) override;
    void TabAdjustRect(NativeHandle tab, bool larger, PixelRect* rect) override;
    void IpSetAddress(NativeHandle ip, std::uint32_t address) override;
    int IpAddress(NativeHandle ip, std::uint32_t* address) override;
    void IpClear(NativeHandle ip) override;
    bool IpIsBlank(NativeHandle ip) override;
    void ProgressSetRange(NativeHandle bar, int lower, int upper) override;
    PixelPoint ProgressRange(NativeHandle bar) override;
    int ProgressSetPos(NativeHandle bar, int pos) override;
    int ProgressPos(NativeHandle bar) override;

private:
    // What the backend keeps per dialog it created, from WM_INITDIALOG to
    // WM_NCDESTROY.
    struct DialogState {
        Win32Backend* backend = nullptr;
        const DialogTemplate* layout = nullptr;  // valid during creation only
        // Not owned. Set to null after the FinalDestroy event, from which point Deliver has nobody
        // to call.
        WindowSink* sink = nullptr;
        // Null until InitDialog runs. It keeps its value after the window is destroyed, so it has
        // to be checked with IsWindow after each event that might have closed the dialog.
        HWND window = nullptr;
        // Used to centre the dialog. Null for a child page and for a popup without a live parent,
        // which is then centred in the work area.
        HWND owner = nullptr;
        // Also kept as a window property, raised by 1 so that an ID of 0 differs from a missing
        // property.
        int templateId = 0;
        // Set by RunModalDialog alone. EndModalDialog and DestroyWindowTree depend on it, because
        // EndDialog is meant for dialogs that run a modal loop.
        bool modal = false;
        bool ended = false;  // EndModalDialog was called
        // Means something only together with ended; RunModalDialog reports -1 while ended is
        // false, whatever is stored here.
        int result = -1;
    };

    // Static because Windows calls it without an object. WM_INITDIALOG goes to InitDialog, since
    // the window is not in dialogs_ yet; later messages are looked up there, and unknown windows
    // get FALSE.
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Hands a message to its handler below; the rest go to the dialog manager.
    INT_PTR HandleDialogMessage(const std::shared_ptr<DialogState>& state, UINT message, WPARAM wParam, LPARAM lParam);
    // The raw message as the handlers take it, bundled so that they can share one signature and
    // sit in one table. It lives only as long as the call.
    struct DialogMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    using MessageHandler = INT_PTR (Win32Backend::*)(const std::shared_ptr<DialogState>&, const DialogMessage&);
    // The handlers return what the dialog procedure returns: FALSE leaves the message to the
    // dialog manager, and TRUE keeps it away. OnQueryDragIcon and OnControlColour instead return
    // an icon or a brush when they have one.
    INT_PTR OnCommand(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnNotify(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnTimer(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnSysCommand(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnPaint(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnQueryDragIcon(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    // Returns TRUE whatever the sink answers, so closing the dialog is left entirely to the sink.
    INT_PTR OnClose(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnDestroy(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnFinalDestroy(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    INT_PTR OnControlColour(const std::shared_ptr<DialogState>& state, const DialogMessage& m);
    // Connects a new window to its waiting state, fills its controls and then sends Created and
    // InitDialog, in that order.
    INT_PTR InitDialog(HWND window, DialogState* creating);
    // Fills combo and list boxes with their template items and sets the
    // icons of icon controls.
    void FillControls(HWND window, const DialogTemplate& dialog);
    // The result is kept inside the work area; size, stacking order and activation stay as they
    // are.
    void CenterOverOwner(HWND window, HWND owner);
    std::shared_ptr<DialogState> StateOf(HWND window) const;
    EventResult Deliver(const std::shared_ptr<DialogState>& state, const Event& event);
    // The size follows the system's large or small icon metric, with 32 or 16 pixels if the metric
    // is not available.
    HICON IconFor(int iconId, bool big);

    // Attached to the current thread by the constructor and again before each dialog is created.
    TaskQueue tasks_;
    IconCache icons_;
    std::map<HWND, std::shared_ptr<DialogState>> dialogs_;  // UI thread
    // Dialogs being created, found by the pointer WM_INITDIALOG brings.
    std::vector<std::shared_ptr<DialogState>> creating_;
    // The ICC_ flags registered successfully so far. Each dialog asks only for what is missing:
    // with 0x5 needed and 0x4 registered, 0x1 is requested.
    DWORD registeredClasses_ = 0;
};

// A live window's HWND, or null (null and destroyed handles are neutral).
inline HWND LiveWindow(NativeHandle handle) {
    // Windows reuses handle values, so a live result shows that some window has this handle now,
    // not that it is the one the caller once had. The answer also holds only until that window is
    // next destroyed, so callers fetch it anew for each operation.
    HWND window = reinterpret_cast<HWND>(handle);
    return (window != nullptr && IsWindow(window)) ? window : nullptr;
}

// A plain cast without a check: null stays null, and a destroyed window's handle passes through
// unchanged.
inline NativeHandle AsHandle(HWND window) {
    return reinterpret_cast<NativeHandle>(window);
}

// Window text as UTF-8 (WM_GETTEXT with the W functions).
std::string WindowTextUtf8(HWND window);

}  // namespace win32
}  // namespace dlgkit
