// The registry of a backend's windows and the queries on their tree: handles
// that are never reused, the dialog and top-level window of any node, the
// order in which a tree is torn down, and the rounding of dialog units.
//
// The registry takes its own lock, so a test driver may look up nodes while
// the user-interface thread adds them; the nodes' fields belong to the UI
// thread.
#pragma once

#include "dialog_kit/window_tree/window_node.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace dlgkit {
namespace window_tree {

template <class Node>
class WindowTree {
public:
    // A new node with a fresh handle.
    Node* Add() {
        auto node = std::make_unique<Node>();
        Node* raw = node.get();
        std::lock_guard<std::mutex> lock(mutex_);
        raw->handle = nextHandle_++;
        nodes_.emplace(raw->handle, std::move(node));
        return raw;
    }

    // The node of a handle, destroyed or not; null for a handle never given.
    Node* Find(NativeHandle handle) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = nodes_.find(reinterpret_cast<std::uintptr_t>(handle));
        return found != nodes_.end() ? found->second.get() : nullptr;
    }

    // The node of a live window, else null.
    Node* Live(NativeHandle handle) const {
        Node* node = Find(handle);
        return (node != nullptr && node->alive) ? node : nullptr;
    }

    // Every node ever made, oldest first (for lookups by template ID).
    std::vector<Node*> All() const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Node*> all;
        all.reserve(nodes_.size());
        for (const auto& entry : nodes_) {
            all.push_back(entry.second.get());
        }
        return all;
    }

    // The live control `id` of a dialog (pages are not controls).
    static Node* ControlById(const Node* dialog, int id) {
        if (dialog == nullptr) {
            return nullptr;
        }
        for (Node* c : dialog->children) {
            if (c->alive && !c->isDialog && c->id == id) {
                return c;
            }
        }
        return nullptr;
    }

    // The dialog whose sink hears about a node (itself for a dialog).
    static Node* DialogOf(Node* node) {
        while (node != nullptr && !node->isDialog) {
            node = node->parent;
        }
        return node;
    }

    // The top-level window a node sits in (itself for a top-level one).
    static Node* TopLevelOf(Node* node) {
        while (node != nullptr && node->parent != nullptr) {
            node = node->parent;
        }
        return node;
    }

    // How many top-level owners stand above a top-level node.
    static int OwnerDepth(const Node* node) {
        int depth = 0;
        for (const Node* o = node != nullptr ? node->owner : nullptr; o != nullptr; o = o->owner) {
            ++depth;
        }
        return depth;
    }

    // A live tree, parents before children, in creation order.
    static std::vector<Node*> Preorder(Node* root) {
        std::vector<Node*> preorder;
        std::vector<Node*> stack{root};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n == nullptr || !n->alive) {
                continue;
            }
            preorder.push_back(n);
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
                stack.push_back(*it);
            }
        }
        return preorder;
    }

    // The live top-level windows `owner` owns (modeless dialogs over it).
    std::vector<Node*> OwnedBy(const Node* owner) const {
        std::vector<Node*> owned;
        for (Node* node : All()) {
            if (node->alive && node->owner == owner && node->parent == nullptr) {
                owned.push_back(node);
            }
        }
        return owned;
    }

    // Dialog units to pixels with the node's base units, rounded half away
    // from zero as Windows' MulDiv rounds.
    static PixelRect MapDialogUnits(const Node* dialog, const PixelRect& units) {
        const int bx = dialog != nullptr ? dialog->baseUnitX : 6;
        const int by = dialog != nullptr ? dialog->baseUnitY : 13;
        return PixelRect{MulDiv(units.left, bx, 4), MulDiv(units.top, by, 8), MulDiv(units.right, bx, 4),
                         MulDiv(units.bottom, by, 8)};
    }

    static int MulDiv(int value, int numerator, int denominator) {
        const long long p = static_cast<long long>(value) * numerator;
        return static_cast<int>(p >= 0 ? (p + denominator / 2) / denominator : -((-p + denominator / 2) / denominator));
    }

private:
    mutable std::mutex mutex_;
    std::map<std::uintptr_t, std::unique_ptr<Node>> nodes_;
    std::uintptr_t nextHandle_ = 0x1000;
};

}  // namespace window_tree
}  // namespace dlgkit
