// The wx backend: every NativeHandle names a Node of the window tree; the Node
// points at the wx window. Handles are serial numbers that are never reused,
// so a handle kept after its window is gone finds a dead Node and gives the
// neutral result.
#pragma once

#include "dialog_kit/accessible_names.h"
#include "dialog_kit/item_list.h"
#include "dialog_kit/window_tree/tree_backend.h"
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

struct Node : window_tree::WindowNode<Node> {
    wxWindow* window = nullptr;             // null once wx has destroyed it
    dlgkit::AccessibleName accessibleName;  // controls: what a screen reader calls it
    bool inModalLoop = false;
    bool movedByProgram = false;
    int modalChildren = 0;  // modal dialogs open over this top-level one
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

class WxBackend : public window_tree::TreeBackend<Node> {
public:
    WxBackend();
    ~WxBackend() override;

    static WxBackend* Running();
    Node* LiveId(std::uintptr_t handle) const { return Live(reinterpret_cast<NativeHandle>(handle)); }
    // The node of a handle, dead or alive (a window's destruction reaches
    // wx after the node's).
    Node* AnyId(std::uintptr_t handle) const { return tree_.Find(reinterpret_cast<NativeHandle>(handle)); }
    // The dialog whose sink hears about this window (itself for a dialog).
    static Node* DialogOf(Node* node) { return Tree::DialogOf(node); }
    using TreeBackend::Deliver;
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
    NativeHandle CreateChildDialog(const DialogTemplate& dialog, NativeHandle parent, WindowSink* sink) override;
    bool StartTimer(NativeHandle window, std::uintptr_t timerId, std::uint32_t elapseMs) override;
    bool StopTimer(NativeHandle window, std::uintptr_t timerId) override;
    int ShowMessageBox(NativeHandle owner, const std::string& text, const std::string& caption,
                       std::uint32_t style) override;
    void PostTask(std::function<void()> task) override;
    void Pause(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::uint32_t TickCount() override;

    // ---- any window (wx_windows.cpp) ----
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
    // Window-tree hooks: a modal loop ends, a window's timers stop, a
    // destroyed tree's toolkit window goes.
    void ModalEnded(Node* dialog) override;
    void Closing(Node* node) override;
    void TreeDestroyed(Node* root, const std::vector<Node*>& nodes) override;
    // Builds a dialog's window and controls (dialog_builder.cpp).
    Node* BuildDialog(const DialogTemplate& dialog, Node* parent, Node* owner, bool child);
    void BuildControl(Node* dialog, const ControlTemplate& control);
    // What a control's maker gets: the dialog's window, the control's place
    // in pixels, its handle and its layout.
    struct NewControl {
        wxWindow* parent;
        wxRect mapped;
        std::uintptr_t handle;
        const ControlTemplate& control;
    };
    using ControlMaker = wxWindow* (WxBackend::*)(const NewControl&);
    static const ControlMaker kControlMakers[];
    wxWindow* MakeLabel(const NewControl& c);
    wxWindow* MakeIcon(const NewControl& c);
    wxWindow* MakeGroupBox(const NewControl& c);
    wxWindow* MakeButton(const NewControl& c);
    wxWindow* MakeEdit(const NewControl& c);
    wxWindow* MakeComboBox(const NewControl& c);
    wxWindow* MakeListBox(const NewControl& c);
    wxWindow* MakeListView(const NewControl& c);
    wxWindow* MakeTab(const NewControl& c);
    wxWindow* MakeIpAddress(const NewControl& c);
    wxWindow* MakeProgress(const NewControl& c);
    void NotifyOnUserChange(wxWindow* window, const wxEventTypeTag<wxCommandEvent>& type, std::uintptr_t handle,
                            int code);
    void ForgetWindowOnDestroy(Node* node);
    void FillFromTemplate(Node* node, const ControlTemplate& control);
    void PlaceControl(wxWindow* window, const ControlTemplate& control, const wxRect& mapped);
    void BindDialogEvents(Node* dialog);
    bool SwitchTabByKey(Node* dialog, const wxKeyEvent& event);
    void ShowSystemMenu(Node* dialog);
    void RetireTimers(Node* node);
    // Hands a top-level window to wx, which deletes it once pending events ran.
    void DestroyLater(wxWindow* window);
    // A list box whose redrawing is off: whether item changes wait for it.
    static bool HoldsItemChanges(const Node* node);
    // Brings the toolkit's list in line with the node's items (wx_controls.cpp).
    void ShowPendingItems(Node* node);

    // Top-level windows wx has not deleted yet. Their handlers call this
    // backend, so the backend deletes them itself before it goes.
    std::vector<wxWeakRef<wxWindow>> destroyLater_;
    int quiet_ = 0;
    // The paint event being delivered; null once the program began painting.
    wxPaintEvent* currentPaintEvent_ = nullptr;
};

// Small helpers shared by the backend's sources.
wxString ToWx(const std::string& utf8);
std::string FromWx(const wxString& text);

}  // namespace wx
}  // namespace dlgkit
