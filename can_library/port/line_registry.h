// The open lines of a port implementation, by handle.
//
// A handle is a number drawn from a counter, never handed out twice. A host
// thread that still holds the handle of a line closed in the meantime (a
// request racing a reconnect) therefore finds nothing, instead of the next
// line the operating system happened to open under the same descriptor.
// Every operation holds its line for as long as it runs; closing takes the
// line out of the table, wakes what is blocked on it and waits until nothing
// holds it, and only then may the operating system's handle be closed.
#pragma once

#include "port/port.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace tqr7300::port {

template <typename Line>
class LineRegistry {
public:
    // A line held by one operation; empty when the handle is not open.
    class Use {
    public:
        Use() = default;
        Use(LineRegistry* registry, SerialHandle handle, Line* line)
            : registry_(registry), handle_(handle), line_(line) {}
        Use(Use&& other) noexcept { *this = std::move(other); }
        Use& operator=(Use&& other) noexcept {
            Release();
            registry_ = std::exchange(other.registry_, nullptr);
            handle_ = other.handle_;
            line_ = std::exchange(other.line_, nullptr);
            return *this;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use() { Release(); }

        explicit operator bool() const { return line_ != nullptr; }
        Line* operator->() const { return line_; }
        Line& operator*() const { return *line_; }

    private:
        void Release() {
            if (registry_ != nullptr) registry_->Release(handle_);
            registry_ = nullptr;
            line_ = nullptr;
        }

        LineRegistry* registry_ = nullptr;
        SerialHandle handle_ = kInvalidSerialHandle;
        Line* line_ = nullptr;
    };

    SerialHandle Add(std::unique_ptr<Line> line) {
        std::lock_guard<std::mutex> guard(mutex_);
        const SerialHandle handle = nextHandle_++;
        entries_.emplace(handle, Entry{std::move(line), 0, false});
        return handle;
    }

    // Holds the line until the Use ends; empty when the handle is not open
    // or its line is being closed.
    Use Acquire(SerialHandle handle) {
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = entries_.find(handle);
        if (found == entries_.end() || found->second.closing) return Use();
        ++found->second.users;
        return Use(this, handle, found->second.line.get());
    }

    // Takes the line out: no operation can start on it any more; `wake` is
    // called once so that blocked operations return; then waits until the
    // last operation let go. Returns the line for its handle to be closed,
    // or nullptr when the handle was not open (or is already being closed).
    template <typename Wake>
    std::unique_ptr<Line> Remove(SerialHandle handle, Wake wake) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto found = entries_.find(handle);
        if (found == entries_.end() || found->second.closing) return nullptr;
        found->second.closing = true;
        Line* line = found->second.line.get();
        lock.unlock();
        wake(*line);
        lock.lock();
        released_.wait(lock, [&] { return entries_.at(handle).users == 0; });
        std::unique_ptr<Line> removed = std::move(entries_.at(handle).line);
        entries_.erase(handle);
        return removed;
    }

    // Whether `matches` holds for any line in the table, also one being closed.
    template <typename Predicate>
    bool Any(Predicate matches) {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& entry : entries_) {
            if (entry.second.line != nullptr && matches(*entry.second.line)) return true;
        }
        return false;
    }

private:
    struct Entry {
        std::unique_ptr<Line> line;
        int users;
        bool closing;
    };

    void Release(SerialHandle handle) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            --entries_.at(handle).users;
        }
        released_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable released_;
    // Starts well clear of small numbers, so a handle is never mistaken for
    // the descriptor it happens to wrap.
    SerialHandle nextHandle_ = 0x10000;
    std::unordered_map<SerialHandle, Entry> entries_;
};

}  // namespace tqr7300::port
