// Registry of the program's dialog templates and strings, by ID.
#include "dialog_kit/dialog_template.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace dlgkit {
namespace {

// Later registrations of an ID hide earlier ones until they end.
template <class T>
struct Registry {
    std::mutex mutex;
    std::map<unsigned, std::vector<const T*>> entries;

    void Add(unsigned id, const T* item) {
        std::lock_guard<std::mutex> lock(mutex);
        entries[id].push_back(item);
    }
    // Takes out the item wherever it sits in the stack, so registrations may end in any order.
    // With A then B under one ID, removing A leaves B found, and removing B brings A back.
    void Remove(unsigned id, const T* item) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = entries.find(id);
        if (it == entries.end()) {
            return;
        }
        auto& stack = it->second;
        stack.erase(std::remove(stack.begin(), stack.end(), item), stack.end());
        // Find calls back() on the stack it meets, so an empty one must not stay in the map.
        if (stack.empty()) {
            entries.erase(it);
        }
    }
    const T* Find(unsigned id) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = entries.find(id);
        return it == entries.end() ? nullptr : it->second.back();
    }
};

// Built on first use, which lets global resource objects in other files register during start-up.
// It is complete before such an object's constructor ends, so it is also destroyed after that
// object.
Registry<DialogTemplate>& Dialogs() {
    static Registry<DialogTemplate> registry;
    return registry;
}

Registry<std::string>& Strings() {
    static Registry<std::string> registry;
    return registry;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
    return Dialogs().Find(static_cast<unsigned>(id));
}

bool FindStringResource(unsigned id, std::string* text) {
    // The lock is released before the copy below, so the StringResource has to outlive this call.
    const std::string* found = Strings().Find(id);
    if (found == nullptr) {
        return false;
    }
    if (text != nullptr) {
        *text = *found;
    }
    return true;
}

// The registry keeps the address of the member dialog_, and the destructor looks it up by
// dialog_.id again, so that id must not change in between.
DialogResource::DialogResource(DialogTemplate dialog) : dialog_(std::move(dialog)) {
    Dialogs().Add(static_cast<unsigned>(dialog_.id), &dialog_);
}

DialogResource::~DialogResource() {
    Dialogs().Remove(static_cast<unsigned>(dialog_.id), &dialog_);
}

StringResource::StringResource(unsigned id, std::string text) : id_(id), text_(std::move(text)) {
    Strings().Add(id_, &text_);
}

StringResource::~StringResource() {
    Strings().Remove(id_, &text_);
}

}  // namespace dlgkit
