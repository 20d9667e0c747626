// The headless backend: operations on any window (texts, visibility,
// geometry, icons, system menu) and the painting a test can read back.
#include "headless_backend.h"

#include <algorithm>

namespace dlgkit {
namespace headless {

// ---- any window ---------------------------------------------------------------------

void HeadlessBackend::SetText(NativeHandle window, const std::string& utf8) {
    // Text later returns the result of SanitizeUtf8, which need not equal the bytes passed in.
    if (Node* node = Live(window)) {
        node->text = SanitizeUtf8(utf8);
    }
}

std::string HeadlessBackend::Text(NativeHandle window) {
    Node* node = Live(window);
    return node ? node->text : std::string();
}

// Returns the window's own visible flag from before the call, whatever its ancestors' flags are; a
// dead handle gives false too. Show and Hide leave minimized alone, so a window minimized and then
// hidden is still minimized after Show, and only Restore clears the flag here.
bool HeadlessBackend::ShowState(NativeHandle window, ShowCommand command) {
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    const bool wasVisible = node->visible;
    switch (command) {
        case ShowCommand::Hide:
            node->visible = false;
            break;
        case ShowCommand::Show:
            node->visible = true;
            break;
        case ShowCommand::Minimize:
            node->visible = true;
            node->minimized = true;
            break;
        case ShowCommand::Restore:
            node->visible = true;
            node->minimized = false;
            break;
    }
    return wasVisible;
}

// Walks from the window up to its top-level ancestor, and a single hidden node on the way makes
// the result false. A visible button in a hidden dialog is therefore not shown.
bool HeadlessBackend::IsShown(NativeHandle window) {
    for (Node* node = Live(window); node != nullptr; node = node->parent) {
        if (!node->visible) {
            return false;
        }
        if (node->parent == nullptr) {
            return true;
        }
    }
    // Reached only when the handle is not live, because a live chain returns inside the loop at
    // its root.
    return false;
}

bool HeadlessBackend::IsMinimized(NativeHandle window) {
    Node* node = Live(window);
    return node != nullptr && node->minimized;
}

// The result is the previous disabled state, not success: true means the window was disabled
// before. A dead handle also gives false.
bool HeadlessBackend::SetEnabled(NativeHandle window, bool enabled) {
    Node* node = Live(window);
    if (node == nullptr) {
        return false;
    }
    const bool wasDisabled = !node->enabled;
    node->enabled = enabled;
    return wasDisabled;
}

bool HeadlessBackend::IsEnabled(NativeHandle window) {
    Node* node = Live(window);
    return node != nullptr && node->enabled;
}

// Only this node's rectangle changes. Children keep theirs, which are relative to the parent, and
// follow because screen positions are summed on demand.
void HeadlessBackend::Move(NativeHandle window, const PixelRect& rect, bool repaint) {
    if (Node* node = Live(window)) {
        node->rect = rect;
        if (repaint) {
            ++node->invalidateCount;
        }
    }
}

// Recurses to the top-level window, adding each level's position and frame inset. A dialog at left
// 100 with a frame of 3 puts a frameless child at left 10 on screen x 100 + 3 + 10 = 113.
PixelPoint HeadlessBackend::ScreenOrigin(const Node* node) const {
    // Screen position of the node's client area.
    if (node == nullptr) {
        return PixelPoint{};
    }
    if (node->parent == nullptr) {
        return PixelPoint{node->rect.left + node->frame.left, node->rect.top + node->frame.top};
    }
    const PixelPoint parent = ScreenOrigin(node->parent);
    return PixelPoint{parent.x + node->rect.left + node->frame.left, parent.y + node->rect.top + node->frame.top};
}

PixelRect HeadlessBackend::WindowRect(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr) {
        return PixelRect{};
    }
    if (node->parent == nullptr) {
        return node->rect;
    }
    // Starts from the parent's client origin and leaves out the node's own frame, since the outer
    // rectangle includes it.
    const PixelPoint parent = ScreenOrigin(node->parent);
    return PixelRect{parent.x + node->rect.left, parent.y + node->rect.top, parent.x + node->rect.right,
                     parent.y + node->rect.bottom};
}

PixelRect HeadlessBackend::ClientRect(NativeHandle window) {
    Node* node = Live(window);
    if (node == nullptr) {
        return PixelRect{};
    }
    // A width of 200 with insets of 3 on both sides leaves 194. The clamp below yields 0 when the
    // insets exceed the size.
    const int width = node->rect.right - node->rect.left - node->frame.left - node->frame.right;
    const int height = node->rect.bottom - node->rect.top - node->frame.top - node->frame.bottom;
    return PixelRect{0, 0, std::max(0, width), std::max(0, height)};
}

PixelPoint HeadlessBackend::ClientOrigin(NativeHandle window) {
    Node* node = Live(window);
    return node ? ScreenOrigin(node) : PixelPoint{};
}

void HeadlessBackend::Invalidate(NativeHandle window) {
    if (Node* node = Live(window)) {
        ++node->invalidateCount;
    }
}

// Counts the call without resetting invalidateCount, so the two counters stay independent.
void HeadlessBackend::UpdateNow(NativeHandle window) {
    if (Node* node = Live(window)) {
        ++node->updateCount;
    }
}

void HeadlessBackend::SetIcon(NativeHandle window, int iconId, bool big) {
    if (Node* node = Live(window)) {
        (big ? node->bigIcon : node->smallIcon) = iconId;
    }
}

void HeadlessBackend::AppendSystemMenuItem(NativeHandle window, bool separator, std::uint32_t commandId,
                                           const std::string& text) {
    if (Node* node = Live(window)) {
        // A separator is stored with ID 0 and empty text, whatever the caller passed.
        node->systemMenu.push_back(SystemMenuItem{separator, separator ? 0u : commandId, separator ? "" : text});
    }
}

// Changes only the minimized flag, whereas ShowState also makes the window visible when it
// minimizes or restores.
void HeadlessBackend::DefaultSysCommand(NativeHandle window, std::uint32_t command, std::intptr_t) {
    Node* node = Live(window);
    if (node == nullptr) {
        return;
    }
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0xF022 still matches 0xF020.
    switch (command & 0xFFF0u) {
        case 0xF020:  // SC_MINIMIZE
            node->minimized = true;
            break;
        case 0xF120:  // SC_RESTORE
            node->minimized = false;
            break;
        default:
            break;  // moving, sizing, ...: nothing to model
    }
}

// ---- painting -----------------------------------------------------------------------

// A paint session is named by the window's handle.
PaintHandle HeadlessBackend::BeginPaint(NativeHandle window) {
    // DrawIcon casts this value back to a window handle to find the node whose log it writes.
    return reinterpret_cast<PaintHandle>(AsHandle(Live(window)));
}

// BeginPaint allocates nothing, so there is nothing to release.
void HeadlessBackend::EndPaint(NativeHandle, PaintHandle) {}

// Painting appends to paintLog in call order; records without a position or icon carry zeros.
void HeadlessBackend::DefaultPaint(NativeHandle window) {
    if (Node* node = Live(window)) {
        node->paintLog.push_back(PaintRecord{"DefaultPaint", 0, 0, 0});
    }
}

void HeadlessBackend::EraseIconBackground(NativeHandle window, PaintHandle) {
    if (Node* node = Live(window)) {
        node->paintLog.push_back(PaintRecord{"EraseIconBackground", 0, 0, 0});
    }
}

// Receives no window, so the node comes from the paint handle. The icon ID is logged without being
// looked up.
void HeadlessBackend::DrawIcon(PaintHandle paint, int x, int y, int iconId) {
    if (Node* node = Live(reinterpret_cast<NativeHandle>(paint))) {
        node->paintLog.push_back(PaintRecord{"DrawIcon", x, y, iconId});
    }
}

// The same value answers every metric, which keeps computed icon positions independent of the
// machine.
int HeadlessBackend::SystemMetric(Metric) {
    return 32;  // icon width and height
}

}  // namespace headless
}  // namespace dlgkit
