#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/net/json_reader.h"

namespace qv::game {

// Flat keys and a list or two: far more than the settings need, small enough for any merge.
inline constexpr JsonLimits kSettingsLimits{.maxBytes = 64 * 1024, .maxDepth = 8};

// The build's defaults (config/settings.default.json, compiled in).
const nlohmann::json& defaultSettings();

// Defaults, then settings.json in the data folder (only keys the defaults know, of the same
// type), then the command line's server address. A damaged file is ignored with a log line.
nlohmann::json loadSettings(const std::filesystem::path& dataDir, const std::string& serverFlag);

}  // namespace qv::game
