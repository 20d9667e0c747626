/*
 * Keeps a process-wide table of icon pictures by ID and reads single pixels from them. An
 * IconResource lists its own picture when built and takes it out when destroyed, while
 * FindIconResource gives the latest one still listed. One mutex guards the table, and a returned
 * pointer is good only while its IconResource lives.
 */
#include "dialog_kit/icon_resource.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace dlgkit {
namespace {

struct IconRegistry {
    std::mutex mutex;
    std::map<unsigned, std::vector<const IconPicture*>> entries;
};

IconRegistry& Icons() {
    static IconRegistry registry;
    return registry;
}

}  // namespace

bool IconPicture::Pixel(int x, int y, std::uint32_t* rgb) const {
    if (y < 0 || y >= static_cast<int>(rows.size()) || x < 0 || x >= static_cast<int>(rows[y].size())) {
        return false;
    }
    const char code = rows[y][x];
    // The first palette entry for the code wins; a code missing from the palette returns false and
    // leaves *rgb untouched.
    for (const auto& entry : palette) {
        if (entry.first == code) {
            if (rgb != nullptr) {
                *rgb = entry.second;
            }
            return true;
        }
    }
    return false;
}

IconResource::IconResource(unsigned id, IconPicture picture) : id_(id), picture_(std::move(picture)) {
    std::lock_guard<std::mutex> lock(Icons().mutex);
    Icons().entries[id_].push_back(&picture_);
}

IconResource::~IconResource() {
    std::lock_guard<std::mutex> lock(Icons().mutex);
    auto it = Icons().entries.find(id_);
    if (it == Icons().entries.end()) {
        return;
    }
    auto& stack = it->second;
    stack.erase(std::remove(stack.begin(), stack.end(), &picture_), stack.end());
    // Empty stacks must go, because FindIconResource calls back() on whatever it finds.
    if (stack.empty()) {
        Icons().entries.erase(it);
    }
}

const IconPicture* FindIconResource(unsigned id) {
    std::lock_guard<std::mutex> lock(Icons().mutex);
    auto it = Icons().entries.find(id);
    return it == Icons().entries.end() ? nullptr : it->second.back();
}

}  // namespace dlgkit
