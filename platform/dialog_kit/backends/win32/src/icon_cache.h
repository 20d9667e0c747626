// HICONs made from the kit's icon pictures (dialog_kit/icon_resource.h), one
// per icon ID and size, made on first use and kept until the cache ends.
#pragma once

#include "dialog_kit/icon_resource.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <utility>

namespace dlgkit {
namespace win32 {

// A colour bitmap with its transparency mask, `size` x `size` pixels, the
// picture scaled to it (nearest pixel). Null when the picture is empty.
HICON MakeIcon(const IconPicture& picture, int size);

class IconCache {
public:
    IconCache() = default;
    ~IconCache();
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    // The icon with this resource ID at this size; null when no icon with
    // the ID is registered. Any thread.
    HICON Get(int iconId, int size);

private:
    std::mutex mutex_;
    std::map<std::pair<int, int>, HICON> icons_;
};

}  // namespace win32
}  // namespace dlgkit
