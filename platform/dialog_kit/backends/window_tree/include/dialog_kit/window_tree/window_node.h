// What a backend keeps per window when its windows are a tree of its own
// (headless, wx): identity, place in the tree and the modal bookkeeping. A
// backend derives its node from WindowNode<Node> and adds its toolkit's state.
#pragma once

#include "dialog_kit/backend.h"

#include <cstdint>
#include <vector>

namespace dlgkit {
namespace window_tree {

template <class Node>
struct WindowNode {
    // A handle is a serial number that is never reused; a destroyed node stays
    // in the tree's keeping, so a pointer or handle kept past the window's end
    // is safe to look at (alive is then false) and gives the neutral result.
    std::uintptr_t handle = 0;
    bool alive = true;
    bool closing = false;  // Destroy delivered: no more timers or notifications
    bool isDialog = false;
    ControlKind kind = ControlKind::Label;
    int id = 0;  // control ID; template ID for a dialog
    Style style = Style::NoStyle;
    DialogStyle dialogStyle = DialogStyle::NoStyle;
    Node* parent = nullptr;       // the dialog of a control, the parent window of a page; null for a top-level one
    Node* owner = nullptr;        // top-level dialogs: the owner's top-level dialog
    std::vector<Node*> children;  // controls and pages, in creation order
    WindowSink* sink = nullptr;   // dialogs: who hears their events
    // Modal dialogs: EndModalDialog asked for the loop to end with `result`.
    bool modal = false;
    bool ended = false;
    int result = -1;
    // Dialog units of this dialog's font (pixels per 4 horizontal / 8 vertical units).
    int baseUnitX = 6;
    int baseUnitY = 13;
};

template <class Node>
NativeHandle AsHandle(const WindowNode<Node>* node) {
    return node != nullptr ? reinterpret_cast<NativeHandle>(node->handle) : nullptr;
}

}  // namespace window_tree
}  // namespace dlgkit
