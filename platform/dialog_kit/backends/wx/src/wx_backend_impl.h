// The wx backend: every NativeHandle names a Node; the Node points at the wx
// window. Handles are serial numbers that are never reused, so a handle kept
// after its window is gone finds no Node and gives the neutral result.
#pragma once

#include "dialog_kit/accessible_names.h"
#include "dialog_kit/backend.h"
#include "dialog_kit/item_list.h"
#include "dialog_kit/wx/wx_backend.h"

#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxDC;
class wxKeyEvent;
class wxPaintEvent;

namespace dlgkit {
namespace wx {

class WxBackend;

// A window timer: its ticks go to the dialog that owns the window.
class KitTimer : public wxTimer {
public:
    KitTimer(WxBackend* backend, std::uintptr_t window, std::uintptr_t id)
        : backend_(backend), window_(window), id_(id) {}
    void Notify() override;

private:
    WxBackend* backend_;
    std::uintptr_t window_;
    std::uintptr_t id_;
};

struct SystemMenuItem {
    bool separator = false;
    std::uint32_t commandId = 0;
    std::string text;
};

struct Node {
    std::uintptr_t handle = 0;
    wxWindow* window = nullptr;  // null once wx has destroyed it
    bool isDialog = false;
    ControlKind kind = ControlKind::Label;
    int id = kNoControlId;
    Style style = Style::NoStyle;
    DialogStyle dialogStyle = DialogStyle::NoStyle;
    Node* parent = nullptr;                 // the dialog of a control; the parent window of a page
    Node* owner = nullptr;                  // top-level dialogs: the owner's top-level dialog
    std::vector<Node*> children;            // controls and pages, in creation order
    dlgkit::AccessibleName accessibleName;  // controls: what a screen reader calls it
    WindowSink* sink = nullptr;
    bool closing = false;  // Destroy delivered
    bool modal = false;
    bool inModalLoop = false;
    bool ended = false;
    int result = -1;
    bool movedByProgram = false;
    int modalChildren = 0;  // modal dialogs open over this top-level one
    // Dialog units of this dialog's font (pixels per 4 horizontal / 8 vertical units).
    int baseUnitX = 6;
    int baseUnitY = 13;
    // Edits: the text as the program set it. GTK shows line ends its own way;
    // while the field still shows this text, reads give it back unchanged.
    std::string programText;
    // Combo and list boxes: the items as the program gave them (a list box
    // line may end in "\r\n", which Windows draws as nothing and GTK as a
    // second line); the control shows them without line ends.
    ItemList items;
    // List boxes while the program has turned redrawing off: item changes
    // reach only `items`, and the toolkit's list catches up in one step when
    // redrawing is turned on again (or something reads the toolkit's list).
    bool redrawOff = false;
    bool itemsPending = false;
    // Report lists: each column's width as the program gave it (GTK knows a
    // column's width only once it is drawn).
    std::vector<int> columnWidths;
    unsigned storeColumns = 0;  // texts per row in the list's store
    // Progress bars: the kit's range and position (a wxGauge counts from 0).
    int lower = 0;
    int upper = 100;
    int pos = 0;
    std::map<std::uintptr_t, std::unique_ptr<KitTimer>> timers;
    std::vector<SystemMenuItem> systemMenu;
    int bigIcon = 0;
    bool minimized = false;
};

class WxBackend : public Backend {
public:
    WxBackend();
    ~WxBackend() override;

    static WxBackend* Running();
    Node* Live(NativeHandle handle) const;
    Node* LiveId(std::uintptr_t handle) const;
    static NativeHandle AsHandle(const Node* node) {
        return node ? reinterpret_cast<NativeHandle>(node->handle) : nullptr;
    }
    // The dialog whose sink hears about this window (itself for a dialog).
    Node* DialogOf(Node* node) const;
    EventResult Deliver(Node* dialog, const Event& event);
    // Tells a dialog just built that it exists and may initialise; returns it,
    // or null when the program destroyed it meanwhile.
    Node* AnnounceNewDialog(Node* node);
    void DeliverCommand(std::uintptr_t control, int code);
    void DeliverNotify(std::uintptr_t control, int code);
    EventResult DeliverFromControl(std::uintptr_t control, EventKind kind, int code);
    void DeliverTimer(std::uintptr_t window, std::uintptr_t timerId);
    // Asks the program for the text colour of each control of a dialog.
    void RefreshTextColours(Node* dialog);
    void RefreshTextColour(Node* control);
    void ChooseSystemMenuItem(Node* dialog, std::uint32_t commandId);
    NativeHandle FindDialogNode(int templateId) const;
    NativeHandle HandleOfWindow(wxWindow* window) const;
    // Programmatic changes to a control raise no notification.
    bool Quiet() const { return quiet_ > 0; }
    struct QuietScope {
        explicit QuietScope(WxBackend* b) : backend(b) { ++backend->quiet_; }
        ~QuietScope() { --backend->quiet_; }
        WxBackend* backend;
    };

    // ---- Backend (wx_backend.cpp) ----
    std::string ProgramName() override;
    std::vector<std::string> ProgramArguments() override;
    void RegisterCommonControls(std::uint32_t classes) override;
    int RunModalDialog(const DialogTemplate& dialog, NativeHandle owner, WindowSink* sink) override;
    void EndModalDialog(NativeHandle dialog, int result) override;
    NativeHandle CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) override;
    void DestroyWindowTree(NativeHandle window) override;
    PixelRect MapDialogUnits(NativeHandle dialog, const PixelRect& units) override;
    bool StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) override;
    bool StopTimer(NativeHandle window, std::uintptr_t timerId) override;
    int ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                       std::uint32_t style) override;
    void PostTask(std::function<void()> task) override;
    void Pause(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::uint32_t TickCount() override;

    // ---- any window (wx_windows.cpp) ----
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

    // ---- controls (wx_controls.cpp) ----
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
    Node* NewNode();
    // Builds a dialog's window and controls (dialog_builder.cpp).
    Node* BuildDialog(const DialogTemplate& dialog, Node* parent, Node* owner, bool child);
    void BuildControl(Node* dialog, const ControlTemplate& control);
    void BindDialogEvents(Node* dialog);
    bool SwitchTabByKey(Node* dialog, const wxKeyEvent& event);
    void ShowSystemMenu(Node* dialog);
    void Forget(Node* node);
    void RetireTimers(Node* node);
    // Hands a top-level window to wx, which deletes it once pending events ran.
    void DestroyLater(wxWindow* window);
    // A list box whose redrawing is off: whether item changes wait for it.
    static bool HoldsItemChanges(const Node* node);
    // Brings the toolkit's list in line with the node's items (wx_controls.cpp).
    void ShowPendingItems(Node* node);

    std::map<std::uintptr_t, std::unique_ptr<Node>> nodes_;  // UI thread only
    // Top-level windows wx has not deleted yet. Their handlers call this
    // backend, so the backend deletes them itself before it goes.
    std::vector<wxWeakRef<wxWindow>> destroyLater_;
    std::uintptr_t nextHandle_ = 0x1000;
    int quiet_ = 0;
    // The paint event being delivered; null once the program began painting.
    wxPaintEvent* currentPaintEvent_ = nullptr;
};

// Small helpers shared by the backend's sources.
wxString ToWx(const std::string& utf8);
std::string FromWx(const wxString& text);

}  // namespace wx
}  // namespace dlgkit
