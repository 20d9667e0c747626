// The headless backend: in-memory windows, one UI thread with a message
// queue, a virtual clock for timers and pauses, and recorded message boxes.
// Its sources follow the sections below, as the win32 backend's do.
#pragma once

#include "dialog_kit/text_encoding.h"
#include "dialog_kit/window_tree/tree_backend.h"
#include "node.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace dlgkit {
namespace headless {

class HeadlessBackend : public window_tree::TreeBackend<Node> {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // ---- driver side (headless_ui_thread.cpp) ----
    void SetProgramName(const std::string& name);
    void SetProgramArguments(std::vector<std::string> arguments);
    void SetStartTime(const LocalTime& time);
    void SetMessageBoxAnswer(int answer);
    void SetUiThread(std::thread::id id);
    bool OnUiThread() const;
    void MarkUiFinished(int exitCode);
    bool UiFinished() const;
    int ExitCode() const;
    // Waits (real time) until the UI thread is idle or finished.
    bool WaitIdle(int realMilliseconds);
    bool WaitFinished(int realMilliseconds);
    // Moves the clock to `time` if that is later (and wakes the UI thread).
    void SetClockAtLeast(std::int64_t time);
    // Earliest due time of the armed timers, if any.
    std::optional<std::int64_t> NextTimerDue() const;
    std::int64_t Clock() const;
    // Makes every message loop end (harness shutdown).
    void Abort();
    std::vector<MessageBoxRecord> MessageBoxes() const;
    void ClearMessageBoxes();
    std::vector<PauseRecord> Pauses() const;
    void ClearPauses();
    std::vector<Harness::TimerInfo> Timers() const;
    std::uint32_t RegisteredClasses() const;
    // Dialogs by template ID: the newest live one, else the newest.
    Node* FindDialog(int templateId) const;
    Node* TopModal() const;
    // Delivers an event to a dialog node's sink (UI thread).
    using TreeBackend::Deliver;

    // ---- application and dialogs (headless_backend.cpp) ----
    std::string ProgramName() override;
    std::vector<std::string> ProgramArguments() override;
    void RegisterCommonControls(std::uint32_t classes) override;
    int RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) override;
    NativeHandle CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) override;
    // ---- any window and painting (headless_windows.cpp) ----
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
    // ---- timers, message boxes, tasks, time (headless_ui_thread.cpp) ----
    bool StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) override;
    bool StopTimer(NativeHandle window, std::uintptr_t timerId) override;
    int ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                       std::uint32_t style) override;
    void PostTask(std::function<void()> task) override;
    void Pause(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::uint32_t TickCount() override;
    // ---- controls (headless_controls.cpp) ----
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
    struct Timer {
        std::uint32_t elapse = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0;
    };
    using TimerKey = std::pair<Node*, std::uintptr_t>;

    Node* Build(const DialogTemplate& dialog, Node* parent, Node* owner, bool child);
    void Closing(Node* node) override;
    // The item list of a live combo or list box, else null.
    ItemList* ItemsOf(NativeHandle control) const;
    // Runs one queued task or due timer; waits when there is none. False when
    // the loops are to end.
    bool RunOne();
    bool IdleLocked() const;
    const std::pair<const TimerKey, Timer>* DueTimerLocked() const;
    void StopTimersOf(Node* node);
    PixelPoint ScreenOrigin(const Node* node) const;
    // Height of a tab control's row of tabs.
    int TabRowHeight(const Node* tab) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the UI thread waits on it
    std::condition_variable idle_;  // the driver waits on it
    std::deque<std::function<void()>> queue_;
    std::map<TimerKey, Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    std::int64_t clock_ = 0;
    bool uiWaiting_ = false;
    bool uiFinished_ = false;
    bool uiStarted_ = false;
    int exitCode_ = 0;
    bool abort_ = false;
    std::thread::id uiThread_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<PauseRecord> pauses_;
    int messageBoxAnswer_ = 0;
    std::string programName_ = "program";
    std::vector<std::string> programArguments_;
    LocalTime startTime_;
    std::uint32_t registeredClasses_ = 0;

    // Modal dialogs open, innermost last.
    std::vector<Node*> modalStack_;
};

}  // namespace headless
}  // namespace dlgkit
