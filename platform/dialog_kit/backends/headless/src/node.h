// The headless backend's windows: one node per dialog or control.
#pragma once

#include "dialog_kit/backend.h"
#include "dialog_kit/item_list.h"
#include "dialog_kit/headless/harness.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dlgkit {
namespace headless {

struct Node {
    // Identity and tree. Nodes live as long as the backend, so a handle of a
    // destroyed window stays safe to look at (alive is then false).
    bool isDialog = false;
    ControlKind kind = ControlKind::Label;
    int id = 0;  // control ID; template ID for a dialog
    Style style = Style::NoStyle;
    DialogStyle dialogStyle = DialogStyle::NoStyle;
    Node* parent = nullptr;  // null for a top-level window
    Node* owner = nullptr;   // top-level: owner window
    std::vector<Node*> children;
    bool alive = true;
    std::uint64_t serial = 0;  // creation order

    // Window state.
    std::string text;
    PixelRect rect;   // relative to the parent's client area; screen for top-level
    PixelRect frame;  // non-client insets of a top-level dialog
    bool visible = true;
    bool enabled = true;
    bool minimized = false;
    int updateCount = 0;
    int invalidateCount = 0;

    // Dialog.
    WindowSink* sink = nullptr;
    bool modal = false;
    bool endRequested = false;
    int modalResult = 0;
    int baseUnitX = 6;  // dialog base units of the font, pixels
    int baseUnitY = 13;
    std::vector<SystemMenuItem> systemMenu;
    int bigIcon = 0;
    int smallIcon = 0;
    std::vector<PaintRecord> paintLog;

    // Combo and list box.
    ItemList items;
    int topIndex = 0;  // list box

    // Edit.
    bool readOnly = false;
    int limit = 0;
    int selStart = 0;
    int selEnd = 0;

    // List view.
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<std::string>> rows;

    // Tab control.
    std::vector<std::string> tabs;
    int tabSelection = -1;
    PixelSize tabItemSize;

    // IP address control.
    std::array<int, 4> ipFields{{0, 0, 0, 0}};
    std::array<bool, 4> ipBlank{{true, true, true, true}};

    // Progress bar.
    int lower = 0;
    int upper = 100;
    int pos = 0;
    // Every position set, with the virtual time it was set at.
    std::vector<std::pair<std::int64_t, int>> posHistory;
};

inline Node* AsNode(NativeHandle handle) {
    return reinterpret_cast<Node*>(handle);
}

inline NativeHandle AsHandle(Node* node) {
    return reinterpret_cast<NativeHandle>(node);
}

}  // namespace headless
}  // namespace dlgkit
