// Where the simulated MCU keeps its "flash": a settings file in the user's
// state directory.
#pragma once

#include <filesystem>
#include <optional>

namespace tqr7300::devsim {

// The folder for the settings file: the override when one is given, else
// $TQR7300_STATE_DIR, else on Windows the local application data folder +
// "\TQR7300", elsewhere $XDG_STATE_HOME/TQR7300 or ~/.local/state/TQR7300.
// Empty when none can be found.
std::filesystem::path StateDirectory(const std::optional<std::filesystem::path>& override);

std::filesystem::path SettingsFilePath(const std::filesystem::path& directory);

}  // namespace tqr7300::devsim
