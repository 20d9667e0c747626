/*
 * Looks up forced answers by function name, using queued entries in the order they were added
 * before the standing one.
 */
#include "forcing.h"

namespace tqr7300::devsim {

void ForcingTable::Add(const std::string& function, const Forcing& forcing, int32_t calls) {
    PerFunction& entry = table_[function];
    if (calls > 0) {
        entry.queued.push_back({forcing, calls});
    } else {
        entry.standing = forcing;
    }
}

std::optional<Forcing> ForcingTable::Take(const std::string& function) {
    const auto it = table_.find(function);
    if (it == table_.end()) return std::nullopt;
    PerFunction& entry = it->second;
    if (!entry.queued.empty()) {
        // Copied out first, because pop_front destroys the entry; one queued for 2 calls is
        // dropped on its second Take.
        Forcing forcing = entry.queued.front().forcing;
        if (--entry.queued.front().remaining <= 0) entry.queued.pop_front();
        return forcing;
    }
    return entry.standing;
}

void ForcingTable::Clear(const std::string& function) {
    table_.erase(function);
}

void ForcingTable::ClearAll() {
    table_.clear();
}

}  // namespace tqr7300::devsim
