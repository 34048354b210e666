#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace qv::game {

// The build's defaults (config/settings.default.json, compiled in).
const nlohmann::json& defaultSettings();

// Defaults, then settings.json in the data folder (only keys the defaults know, of the same
// type), then the command line's server address. A damaged file is ignored with a log line.
nlohmann::json loadSettings(const std::filesystem::path& dataDir, const std::string& serverFlag);

}  // namespace qv::game
