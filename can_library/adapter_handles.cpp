/*
 * Keeps a process-wide table from handle numbers to shared adapter states. Opening connects a new
 * state first and enters it in the table afterwards; closing takes it out first and disconnects it
 * afterwards. The table's mutex covers only the map and the counter, never a connect, a disconnect
 * or a visitor.
 */
#include "adapter_handles.h"

#include "adapter_line.h"
#include "connection.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace tqr7300::can {
namespace {

class AdapterTable {
public:
    TQR7300_CAN_Adapter* Add(std::shared_ptr<LibraryState> state) {
        std::lock_guard<std::mutex> guard(mutex_);
        const uintptr_t number = nextNumber_++;
        adapters_.emplace(number, std::move(state));
        return reinterpret_cast<TQR7300_CAN_Adapter*>(number);
    }

    std::shared_ptr<LibraryState> Find(TQR7300_CAN_Adapter* adapter) {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = adapters_.find(reinterpret_cast<uintptr_t>(adapter));
        return found == adapters_.end() ? nullptr : found->second;
    }

    // Finds and erases under one lock, so when two threads close the same handle, just one gets
    // the state and the other gets null.
    std::shared_ptr<LibraryState> Take(TQR7300_CAN_Adapter* adapter) {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = adapters_.find(reinterpret_cast<uintptr_t>(adapter));
        if (found == adapters_.end()) return nullptr;
        std::shared_ptr<LibraryState> taken = std::move(found->second);
        adapters_.erase(found);
        return taken;
    }

    // Returns a copy of the pointers, so the caller can work on the states without the lock and a
    // concurrent Close cannot upset its loop.
    std::vector<std::shared_ptr<LibraryState>> All() {
        std::lock_guard<std::mutex> guard(mutex_);
        std::vector<std::shared_ptr<LibraryState>> all;
        for (const auto& entry : adapters_) all.push_back(entry.second);
        return all;
    }

private:
    std::mutex mutex_;
    // Starts well clear of small numbers and of null, so that neither a
    // zeroed variable nor a small integer passes for a handle.
    uintptr_t nextNumber_ = 0x7A000;
    std::unordered_map<uintptr_t, std::shared_ptr<LibraryState>> adapters_;
};

AdapterTable& Table() {
    // Never destroyed: the library's unload still walks it.
    static AdapterTable* const table = new AdapterTable;
    return *table;
}

}  // namespace

int32_t OpenAdapter(const char* port, TQR7300_CAN_Adapter** adapter) {
    if (adapter == nullptr) return TQR7300_CAN_ERR_NULL;
    *adapter = nullptr;
    // The limit counts the terminator: 259 characters pass, 260 are refused.
    if (port != nullptr && std::strlen(port) >= kPortNameSize) return TQR7300_CAN_ERR_ARGUMENT;
    auto state = std::make_shared<LibraryState>();
    const int32_t connected = ConnectAdapter(*state, port);
    // A failed connection returns before Add, so it uses up no handle number and *adapter stays
    // null.
    if (connected != TQR7300_CAN_OK) return connected;
    *adapter = Table().Add(std::move(state));
    return TQR7300_CAN_OK;
}

int32_t CloseAdapter(TQR7300_CAN_Adapter* adapter) {
    const std::shared_ptr<LibraryState> state = Table().Take(adapter);
    if (!state) return TQR7300_CAN_ERR_HANDLE;
    // By now no new call can find the handle; calls already running still share the state.
    DisconnectAdapter(*state);
    return TQR7300_CAN_OK;
}

std::shared_ptr<LibraryState> FindAdapter(TQR7300_CAN_Adapter* adapter) {
    return Table().Find(adapter);
}

void ForEachOpenAdapter(const std::function<void(LibraryState&)>& visit) {
    for (const std::shared_ptr<LibraryState>& state : Table().All()) visit(*state);
}

}  // namespace tqr7300::can
