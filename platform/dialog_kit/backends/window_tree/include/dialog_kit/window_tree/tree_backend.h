// A backend whose windows are a tree of its own nodes (headless, wx): the
// Backend calls that only read or walk the tree, the delivery of events to a
// dialog's sink, the end of a modal loop and the teardown of a tree are done
// here once; a backend adds its toolkit's calls through the hooks below.
#pragma once

#include "dialog_kit/window_tree/window_tree.h"

#include <algorithm>
#include <vector>

namespace dlgkit {
namespace window_tree {

template <class Node>
class TreeBackend : public Backend {
public:
    // The node of a live window, else null.
    Node* Live(NativeHandle handle) const { return tree_.Live(handle); }

    NativeHandle ControlById(NativeHandle dialog, int id) override {
        return AsHandle(Tree::ControlById(Live(dialog), id));
    }
    // A dialog has no control ID (GetDlgCtrlID of a dialog is 0).
    int ControlIdOf(NativeHandle window) override {
        const Node* node = Live(window);
        return (node != nullptr && !node->isDialog) ? node->id : 0;
    }
    ControlKind KindOf(NativeHandle control) override {
        const Node* node = Live(control);
        return node != nullptr ? node->kind : ControlKind::Label;
    }
    bool IsDialog(NativeHandle window) override {
        const Node* node = Live(window);
        return node != nullptr && node->isDialog;
    }
    NativeHandle ParentOf(NativeHandle window) override {
        const Node* node = Live(window);
        return node != nullptr ? AsHandle(node->parent) : nullptr;
    }
    bool IsAlive(NativeHandle window) override { return Live(window) != nullptr; }
    PixelRect MapDialogUnits(NativeHandle dialog, const PixelRect& units) override {
        return Tree::MapDialogUnits(Live(dialog), units);
    }

    void EndModalDialog(NativeHandle dialog, int result) override {
        Node* node = Live(dialog);
        if (node == nullptr || !node->modal || node->ended) {
            return;
        }
        node->ended = true;
        node->result = result;
        ModalEnded(node);
    }

    // Destroy to every dialog parents first, FinalDestroy children first, as
    // Windows sends WM_DESTROY and WM_NCDESTROY; owned top-level windows
    // (modeless dialogs) go before their owner.
    void DestroyWindowTree(NativeHandle window) override {
        Node* root = Live(window);
        if (root == nullptr) {
            return;
        }
        for (Node* owned : tree_.OwnedBy(root)) {
            DestroyWindowTree(AsHandle(owned));
        }
        const std::vector<Node*> preorder = Tree::Preorder(root);
        Event destroy;
        destroy.kind = EventKind::Destroy;
        for (Node* n : preorder) {
            n->closing = true;
            Closing(n);
            if (n->isDialog) {
                Deliver(n, destroy);
            }
        }
        Event finalDestroy;
        finalDestroy.kind = EventKind::FinalDestroy;
        for (auto it = preorder.rbegin(); it != preorder.rend(); ++it) {
            if ((*it)->isDialog) {
                Deliver(*it, finalDestroy);
                (*it)->sink = nullptr;
            }
        }
        if (root->parent != nullptr) {
            auto& siblings = root->parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
        }
        for (Node* n : preorder) {
            n->alive = false;
            if (n->modal && !n->ended) {
                // A modal dialog destroyed without a result ends its loop with -1.
                n->ended = true;
                n->result = -1;
            }
        }
        TreeDestroyed(root, preorder);
    }

protected:
    using Tree = WindowTree<Node>;

    // A live dialog's sink hears the event; anything else gives the neutral result.
    EventResult Deliver(Node* dialog, const Event& event) {
        if (dialog == nullptr || !dialog->isDialog || !dialog->alive || dialog->sink == nullptr) {
            return EventResult{};
        }
        return dialog->sink->HandleEvent(AsHandle(dialog), event);
    }

    // Tells a dialog just built that it exists and may initialise; returns it,
    // or null when the program destroyed it meanwhile.
    Node* Announce(Node* dialog) {
        Event created;
        created.kind = EventKind::Created;
        Deliver(dialog, created);
        Event init;
        init.kind = EventKind::InitDialog;
        Deliver(dialog, init);
        return dialog->alive ? dialog : nullptr;
    }

    // Hooks for the toolkit. EndModalDialog marked the dialog ended.
    virtual void ModalEnded(Node* /*dialog*/) {}
    // The node's window is going: no timers from now on.
    virtual void Closing(Node* /*node*/) {}
    // Every dialog of the tree has had its FinalDestroy and every node of it
    // is dead (it stays in the registry, so stale handles stay harmless).
    virtual void TreeDestroyed(Node* /*root*/, const std::vector<Node*>& /*nodes*/) {}

    Tree tree_;
};

}  // namespace window_tree
}  // namespace dlgkit
