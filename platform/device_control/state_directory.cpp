/*
 * Finds the folder for the settings file by trying sources in order and taking the first that
 * yields a path. Each platform branch supplies the same helpers, so the lookup below them is
 * shared. An empty path means no folder was found, and it is passed on as an empty file path.
 */
#include "state_directory.h"

#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include <shlobj.h>
#endif

namespace tqr7300::devsim {

namespace {

constexpr const char kFolderName[] = "TQR7300";
constexpr const char kFileName[] = "settings.txt";

#if defined(_WIN32)

std::optional<std::filesystem::path> Environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    // A variable set to nothing counts as unset, so the lookup goes on to the next source.
    if (value == nullptr || *value == L'\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> PlatformBase() {
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)) && folder != nullptr) {
        base = std::filesystem::path(folder);
    }
    // The caller must free the buffer even when the call failed; null is accepted, and base holds
    // its own copy.
    CoTaskMemFree(folder);
    if (!base) base = Environment(L"LOCALAPPDATA");
    return base;
}

std::optional<std::filesystem::path> Override() {
    return Environment(L"TQR7300_STATE_DIR");
}

#else

std::optional<std::filesystem::path> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> PlatformBase() {
    if (auto xdg = Environment("XDG_STATE_HOME")) return xdg;
    if (auto home = Environment("HOME")) return *home / ".local" / "state";
    return std::nullopt;
}

std::optional<std::filesystem::path> Override() {
    return Environment("TQR7300_STATE_DIR");
}

#endif

}  // namespace

std::filesystem::path StateDirectory(const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) return *override;
    if (auto fromEnvironment = Override()) return *fromEnvironment;
    if (auto base = PlatformBase()) return *base / kFolderName;
    return {};
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& directory) {
    // Without this check an empty folder would give the bare relative name, a file in the working
    // directory.
    return directory.empty() ? std::filesystem::path() : directory / kFileName;
}

}  // namespace tqr7300::devsim
