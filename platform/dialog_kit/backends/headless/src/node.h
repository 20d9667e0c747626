// The headless backend's windows: one node per dialog or control, with the
// state a test reads back beside the tree's own fields.
#pragma once

#include "dialog_kit/headless/harness.h"
#include "dialog_kit/item_list.h"
#include "dialog_kit/window_tree/window_node.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dlgkit {
namespace headless {

struct Node : window_tree::WindowNode<Node> {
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

using window_tree::AsHandle;

}  // namespace headless
}  // namespace dlgkit
