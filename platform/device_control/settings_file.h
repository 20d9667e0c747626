// The settings file: the simulated MCU's flash. A small line-based text
// format, "key=value" between a header line and an "end" line, written
// whole to a temporary file and renamed over the old one. Reading is
// all-or-nothing: a file that is truncated, malformed in any line or holds
// an unknown key or an out-of-range value is ignored as a whole.
#pragma once

#include "device_settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tqr7300::devsim {

std::string SerializeSettings(const DeviceSettings& settings);
// The settings in text, on top of the defaults for keys it does not name;
// nothing when the text is not a complete, valid settings file.
std::optional<DeviceSettings> ParseSettings(const std::string& text);

bool SaveSettingsFile(const std::filesystem::path& file, const DeviceSettings& settings);
std::optional<DeviceSettings> LoadSettingsFile(const std::filesystem::path& file);

}  // namespace tqr7300::devsim
